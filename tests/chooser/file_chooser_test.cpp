// The file chooser on the scripted console over real directories: what it shows, the
// keys, the two modes, and the start-up and sheet ways in, including an empty list.
#include "chooser/file_chooser.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

#include "app/start_up.h"
#include "console/code_page_437.h"
#include "console/faulty_file_calls.h"
#include "console/scripted_backend.h"
#include "sample_game.h"
#include "sheet/sheet_loop.h"
#include "state/program_end.h"
#include "state/save_service.h"
#include "support/shown_keys.h"
#include "support/temp_dir.h"

namespace chooser {
namespace {

namespace fs = std::filesystem;
using console::ScriptedBackend;
namespace scan = console::scan;

// Real files in temporary directories are put before the chooser, scripted keys pick among them,
// and the tests check the screen, the pick and the editor state. The chooser is entered directly
// with a prepared list, through start-up, or through the sheet's F command. Keys are queued
// beforehand; once they run out, the next wait throws InputClosed, which tests use to stop at a
// screen that is waiting. The end of the program arrives as a ProgramEnd exception with an exit
// code and a message. The fixtures change the process's current directory and must change it back.
TEST(FormatFileName, AlignsNamesOnThePoint) {
  struct Case {
    const char* name;
    const char* shown;
  };
  // The result has 12 characters: eight for the name, the point, and three for the rest. Outer
  // blanks go, letters become capitals, and longer parts are cut. The split is at the first point,
  // so "a.b.c" keeps "B.C" after it.
  const Case cases[] = {
      {"GAME1.DBS", "GAME1   .DBS"},
      {"README", "README  .   "},
      {"  camp3.dbs ", "CAMP3   .DBS"},
      {"LONGSAVENAME.DBSX", "LONGSAVE.DBS"},
      {"a.b.c", "A       .B.C"},
      {"GAME.", "GAME    .   "},
      {"", "        .   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.name + "\"");
    EXPECT_EQ(formatFileName(c.name), c.shown);
  }
}

// Each case runs in a directory of its own, which is the current directory.
class ChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Remembered before the move, since the old directory cannot be asked for afterwards.
    previous = fs::current_path();
    fs::current_path(temp.path());
  }
  // TearDown runs before the members are destroyed, so the process has left the directory before
  // temp goes.
  void TearDown() override { fs::current_path(previous); }

  // Each as long as a party, so that a file picked at start-up loads.
  void make(std::initializer_list<const char*> files) {
    for (const char* file : files) std::ofstream(file) << std::string(584 * 4, 'x');
  }
  // Lists the directory anew on each call and keeps the list in names, which the chooser may
  // replace when Tab changes the mode. To go on from the list as the last run left it, a test
  // calls chooseSaveFile itself.
  std::optional<int> choose(int start = 1, WhenEmpty whenEmpty = WhenEmpty::kEndProgram) {
    names = buildSaveFileList(state);
    return chooseSaveFile(con, state, names, start, whenEmpty);
  }
  // The row text of list row o (1-19), columns 66 to 77.
  std::string listRow(int o) { return shown().rowText(1 + o, 66, 77); }
  const console::Screen& shown() { return keys.shown(); }
  // The list row (1-19) drawn in the highlight colours, 0 when none is.
  int highlightedRow() {
    // The search does not stop at the first hit, so a highlight that was not taken off its old row
    // is reported. It looks at the first column of each name for 9 on 7, the usual 7 on 9
    // reversed.
    int found = 0;
    for (int o = 1; o <= 19; ++o) {
      const console::Cell& cell = shown().cell(1 + o, 66);
      if (cell.fg == 9 && cell.bg == 7) {
        EXPECT_EQ(found, 0) << "two rows highlighted";
        found = o;
      }
    }
    return found;
  }
  // The screen row of the position mark, 2 to 20, or 0 when there is none. Unlike highlightedRow()
  // this is not a list row: list row o is screen row 1 + o.
  int markRow() {
    for (int row = 2; row <= 20; ++row) {
      if (shown().cell(row, 79).ch == 240) return row;
    }
    return 0;
  }

  test_support::TempDir temp{"chooser"};
  fs::path previous;
  // Before the state, which may hold a file opened through them: they outlive it however
  // a test ends.
  test_support::FaultyFileCalls faultyCalls;
  app::EditorState state;
  SaveFileNames names;
  // Declared before the console that is built on it, because members are initialised in the order
  // of their declaration.
  ScriptedBackend keys;
  console::Console con{keys};
};

TEST_F(ChooserTest, ShowsTheListInItsFrameWithTheMaskOnTheTopEdge) {
  // Two of the four are listed in this mode: README has another ending and SCENARIO.DBS is one of
  // the names kept out. The order ignores case, so camp3 comes before GAME1.
  make({"GAME1.DBS", "camp3.dbs", "SCENARIO.DBS", "README"});
  keys.press(console::ordinaryKey(27));
  EXPECT_EQ(choose(), std::nullopt);
  EXPECT_EQ(cp437::toUtf8(shown().rowText(1, 65, 79)), "╔════*.dbs═══╦╕");
  EXPECT_EQ(cp437::toUtf8(shown().rowText(2, 65, 79)), "║CAMP3   .DBS║│");
  EXPECT_EQ(cp437::toUtf8(shown().rowText(3, 65, 79)), "║GAME1   .DBS║│");
  EXPECT_EQ(markRow(), 11);  // 1 x 19 / 2 is 9.5: to the even 10
  EXPECT_EQ(cp437::toUtf8(shown().rowText(4, 65, 79)), "║            ║│");
  EXPECT_EQ(cp437::toUtf8(shown().rowText(21, 65, 79)), "╚════════════╩╛");
  EXPECT_EQ(highlightedRow(), 1);
  EXPECT_EQ(shown().rowText(2, 1, 64), std::string(64, ' ')) << "nothing drawn left of the window";
  // The drawing has to put the normal colours back, or whatever is printed next would appear in
  // those of the highlight.
  EXPECT_EQ(con.screen().foreground(), 7);
  EXPECT_EQ(con.screen().background(), 9);
}

TEST_F(ChooserTest, TabSwitchesBetweenTheModesWithTheHighlightBackOnTop) {
  make({"GAME1.DBS", "GAME2.DBS", "SCENARIO.DBS", "README"});
  // Down first, so that the highlight is off the top row and its return there can be seen.
  keys.pressExtended(scan::kDown).press(console::ordinaryKey(9));
  EXPECT_THROW(choose(), console::InputClosed);
  EXPECT_EQ(state.chooserView.fileMask, "*.*");
  // The new mask is two characters shorter than "*.dbs", so two edge characters have to cover what
  // is left of the old one.
  EXPECT_EQ(shown().rowText(1, 65, 79).substr(5, 5), "*.*\xCD\xCD") << "the longer mask's end overdrawn by the edge";
  EXPECT_EQ(listRow(1), "GAME1   .DBS");
  EXPECT_EQ(listRow(3), "README  .   ");
  EXPECT_EQ(listRow(4), "SCENARIO.DBS");
  EXPECT_EQ(highlightedRow(), 1);
  // Tab has replaced the caller's own list, so positions returned later refer to these four names.
  EXPECT_EQ(names.size(), 4u);

  keys.press(console::ordinaryKey(9));
  // Called without choose(), so it starts from the four-name list and the mask the first run left;
  // Tab then brings the list back to two names.
  EXPECT_THROW(chooseSaveFile(con, state, names, 1, WhenEmpty::kEndProgram), console::InputClosed);
  EXPECT_EQ(state.chooserView.fileMask, "*.dbs");
  // README stood on this row, and the shorter list must blank it.
  EXPECT_EQ(listRow(3), std::string(12, ' '));
  EXPECT_EQ(names.size(), 2u);
}

// Listed as 1UP, ALPHA, BETA, BRAVO, CHARLIE.
TEST_F(ChooserTest, ALetterOrDigitGoesToTheNextNameStartingWithIt) {
  make({"ALPHA.DBS", "BETA.DBS", "BRAVO.DBS", "CHARLIE.DBS", "1UP.DBS"});
  struct Case {
    const char* what;
    int start;
    const char* typed;
    int picked;
  };
  // Positions count from 1. The search starts below the highlight, goes round the end and tries
  // the highlighted name last: "b" from 4 gives 3, "c" from 5 stays on 5, and "bb" from 1 goes to
  // 3 and then 4.
  const Case cases[] = {
      {"the next name with the letter", 2, "b", 3},
      {"either case, past the highlight", 3, "B", 4},
      {"round from the last such name", 4, "b", 3},
      {"round past the end of the list", 5, "a", 2},
      {"a digit", 3, "1", 1},
      {"a letter no name starts with", 3, "z", 3},
      {"only the highlighted name starts with it", 5, "c", 5},
      {"one after another", 1, "bb", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The Enter turns the place where the letters left the highlight into the returned position.
    keys.type(c.typed).press(console::ordinaryKey(13));
    EXPECT_EQ(choose(c.start), c.picked);
    EXPECT_EQ(highlightedRow(), c.picked);
  }
}

TEST_F(ChooserTest, EnterPicksTheHighlightedNameEscPicksNothingOtherKeysNothing) {
  make({"A.DBS", "B.DBS", "C.DBS"});
  struct Case {
    const char* what;
    std::vector<console::Keystroke> keys;
    std::optional<int> picked;
  };
  // With three names, End goes to 3 and Up to 2. In the fourth case the cursor is still on 1 when
  // Down comes, so the three keys before it moved nothing.
  const Case cases[] = {
      {"Enter at once", {console::ordinaryKey(13)}, 1},
      {"Down twice", {console::extendedKey(scan::kDown), console::extendedKey(scan::kDown), console::ordinaryKey(13)}, 3},
      {"End then Up", {console::extendedKey(scan::kEnd), console::extendedKey(scan::kUp), console::ordinaryKey(13)}, 2},
      {"letters no name starts with, and F2, ignored",
       {console::ordinaryKey('x'), console::ordinaryKey('Q'), console::extendedKey(scan::kF1 + 1),
        console::extendedKey(scan::kDown), console::ordinaryKey(13)},
       2},
      {"Esc after a move", {console::extendedKey(scan::kDown), console::ordinaryKey(27)}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& key : c.keys) keys.press(key);
    EXPECT_EQ(choose(), c.picked);
    // A key left over would be read by the next case and shift its result.
    EXPECT_TRUE(keys.exhausted());
  }
}

TEST_F(ChooserTest, PagesOfNineteenWithTheCursorKeys) {
  // The zero in front of single digits makes alphabetical order the same as numerical order. One
  // byte is enough, since these files are listed but not loaded.
  for (int i = 1; i <= 45; ++i) std::ofstream('F' + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".DBS") << "x";
  keys.pressExtended(scan::kPgDn);
  EXPECT_THROW(choose(), console::InputClosed);
  // PgDn goes from 1 to 1 + 19 = 20, the top of the second page.
  EXPECT_EQ(listRow(1), "F20     .DBS");
  EXPECT_EQ(highlightedRow(), 1);
  EXPECT_EQ(markRow(), 9);  // 20 x 19 / 45 = 8.44

  keys.pressExtended(scan::kPgDn);
  // Starting from 20, PgDn reaches 39. The last page holds 39 to 45, seven rows, and the twelve
  // below must be blanked.
  EXPECT_THROW(chooseSaveFile(con, state, names, 20, WhenEmpty::kEndProgram), console::InputClosed);
  EXPECT_EQ(listRow(1), "F39     .DBS");
  EXPECT_EQ(listRow(7), "F45     .DBS");
  EXPECT_EQ(listRow(8), std::string(12, ' '));
  EXPECT_EQ(listRow(19), std::string(12, ' '));

  // End goes to 45, and PgDn there has no further page and must stay.
  keys.pressExtended(scan::kEnd).pressExtended(scan::kPgDn).press(console::ordinaryKey(13));
  EXPECT_EQ(chooseSaveFile(con, state, names, 1, WhenEmpty::kEndProgram), 45);
  // 45 x 19 / 45 is 19, the lowest place of the mark, on screen row 20.
  EXPECT_EQ(markRow(), 20);
}

TEST_F(ChooserTest, ALongNameIsCutOnScreenAndPickedWhole) {
  make({"my long save name.dbs"});
  keys.press(console::ordinaryKey(13));
  const auto picked = choose();
  ASSERT_EQ(picked, 1);
  // The first eight characters are "MY LONG " with its blank, so the blank before the point
  // belongs to the name and is not padding.
  EXPECT_EQ(listRow(1), "MY LONG .DBS");
  // The picked position counts from 1 and the list from 0, so position 1 is names[0].
  EXPECT_EQ(names[0].diskName, "my long save name.dbs");
  keys.press(console::ordinaryKey(13));
  chooseAtStartUp(con, state);
  EXPECT_EQ(state.savedGame.namedPath().filename(), "my long save name.dbs");
}

// Names on disk are UTF-8 bytes, and any byte but "/" may stand in one; the screen gets
// code-page-437 characters only, a control byte as "?".
TEST_F(ChooserTest, NamesAreShownInTheScreensCharacterSet) {
  // The first name begins with a UTF-8 letter, the second with two bytes that cannot occur in
  // UTF-8, and the third holds the escape byte, which with "[2J" would clear a real terminal if it
  // were sent as it stands.
  make({"\xC3\x84rger.dbs", "\xFF\xFE.dbs", "A\x1B[2J.dbs"});
  keys.press(console::ordinaryKey(27));
  choose();
  EXPECT_EQ(cp437::toUtf8(listRow(1)), "A?[2J   .DBS");
  EXPECT_EQ(cp437::toUtf8(listRow(2)), "ÄRGER   .DBS");
  EXPECT_EQ(cp437::toUtf8(listRow(3)), "??      .DBS") << "bytes that are no UTF-8";
}

TEST_F(ChooserTest, AModeSwitchThatFindsNothingAtStartUpEndsWithNoFiles) {
  make({"SCENARIO.DBS", "notes.txt"});
  // In this mode both files are listed, so the chooser opens normally. Tab then goes to "*.dbs",
  // where one name is kept out and the other has the wrong ending, and the list becomes empty.
  state.chooserView.fileMask = "*.*";
  keys.press(console::ordinaryKey(9));
  try {
    choose();
    ADD_FAILURE() << "the program did not end";
  } catch (const app::ProgramEnd& end) {
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_EQ(end.message, "No files");
  }
  EXPECT_EQ(con.screen().rowText(21, 1, 8), "No files") << "under the list, not inside the frame";
}

// Start-up without a name on the command line.
class StartUpChooserTest : public ChooserTest {
 protected:
  // Turns the end of the program into a value that can be checked, or nullopt when run returned
  // normally. Other exceptions pass through and fail the test.
  std::optional<app::ProgramEnd> endOf(std::function<void()> run) {
    try {
      run();
    } catch (const app::ProgramEnd& end) {
      return end;
    }
    return std::nullopt;
  }
};

TEST_F(StartUpChooserTest, TheExplanatoryTextStandsBesideTheList) {
  make({"GAME1.DBS"});
  keys.press(console::ordinaryKey(13));
  chooseAtStartUp(con, state);
  EXPECT_EQ(state.savedGame.saveFileName, "GAME1.DBS");
  const char* const expected[] = {
      "Choose Save Game File:",    "Tab Switches *.* <> *.dbs", "While in *.dbs mode, certain",
      ".dbs files are excluded to", "escape confusion and to ",  "protect the innocent...",
      "Using *.* is sorta slow, ",  "I will be working on that", "in the next release or",
      "whatever.......        :)",
  };
  for (int row = 1; row <= 10; ++row) {
    SCOPED_TRACE(row);
    const std::string text = expected[row - 1];
    // The text starts in column 30, and the columns to its left must stay blank. The screen read
    // is the one that waited for Enter, so the text is still on it.
    EXPECT_EQ(shown().rowText(row, 1, 29), std::string(29, ' '));
    EXPECT_EQ(shown().rowText(row, 30, 29 + static_cast<int>(text.size())), text);
  }
}

// The explanatory text names Tab, and the key table agrees: a row for each key named,
// and no label on a row whose key no text names.
TEST_F(StartUpChooserTest, TheExplanatoryTextShowsTheKeysOfTheKeyTable) {
  make({"GAME1.DBS"});
  keys.press(console::ordinaryKey(13));
  chooseAtStartUp(con, state);
  const test_support::ShownKeys keysShown =
      test_support::keysOnRows(shown(), 1, console::kRows, test_support::keyWords);
  // Asserted, because the next line reads the first entry and must not do so on an empty list.
  ASSERT_EQ(keysShown.size(), 1u);
  EXPECT_EQ(keysShown[0].label, "Tab");
  test_support::expectTableMatchesScreen(chooserKeys(), keysShown);
}

// Listed and shown in upper case as DOS would, opened by the real name: of two files
// whose names differ only in case, the one picked is the one loaded.
TEST_F(StartUpChooserTest, PicksTheRealNameOnDisk) {
  struct Case {
    const char* what;
    int downs;
    const char* diskName;
    int game;  // whose records the file holds
  };
  // The capital letters sort first, so one Down reaches the second file. The files hold different
  // games, so the loaded records tell which was opened. This needs a file system where names
  // differing in case are different files.
  const Case cases[] = {
      {"the upper-case file", 0, "CAMP3.DBS", 0},
      {"the lower-case file", 1, "camp3.dbs", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const test_support::TempDir caseDir("chooser");
    // The two files get a directory of their own, away from those of the other case.
    fs::current_path(caseDir.path());
    const auto upper = sample::saveGameBytes(0);
    const auto lower = sample::saveGameBytes(2);
    std::ofstream("CAMP3.DBS", std::ios::binary).write(reinterpret_cast<const char*>(upper.data()), upper.size());
    std::ofstream("camp3.dbs", std::ios::binary).write(reinterpret_cast<const char*>(lower.data()), lower.size());
    app::EditorState fresh;
    for (int i = 0; i < c.downs; ++i) keys.pressExtended(scan::kDown);
    keys.press(console::ordinaryKey(13));
    chooseAtStartUp(con, fresh);
    // The same in both cases: the name shown does not tell the files apart. The path on the next
    // line does.
    EXPECT_EQ(fresh.savedGame.saveFileName, "CAMP3.DBS");
    EXPECT_EQ(fresh.savedGame.namedPath().filename(), c.diskName);
    app::loadCharacters(fresh);
    // Characters count from 1 and the records from 0, so the first record is character 1.
    EXPECT_EQ(fresh.party.records[0], sample::character(c.game, 1));
    // Left before caseDir is destroyed at the end of the round, so that the process does not stay
    // in a directory that goes away.
    fs::current_path(temp.path());
  }
}

TEST_F(StartUpChooserTest, EscClearsTheScreenAndEndsTouchingNothing) {
  make({"GAME1.DBS"});
  const auto before = fs::last_write_time("GAME1.DBS");
  keys.press(console::ordinaryKey(27));
  const auto end = endOf([&] { chooseAtStartUp(con, state); });
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->exitCode, 0);
  EXPECT_EQ(end->message, "");
  // con.screen() is the screen as it is now, after the end; keys.shown() would still give the one
  // that was waiting for Esc, with the list on it.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(con.screen().rowText(row), std::string(80, ' ')) << row;
  EXPECT_EQ(fs::last_write_time("GAME1.DBS"), before);
  EXPECT_TRUE(state.savedGame.saveFileName.empty());
}

TEST_F(StartUpChooserTest, NothingToChooseEndsWithNoFiles) {
  struct Case {
    const char* what;
    std::initializer_list<const char*> files;
  };
  const Case cases[] = {
      {"an empty directory", {}},
      {"only the game's own files", {"SCENARIO.DBS", "msg.dbs", "PCFILE.DBS", "ItemOthr.DB"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const test_support::TempDir caseDir("chooser");
    fs::current_path(caseDir.path());
    make(c.files);
    // The console is shared by the cases, so the first one's "No files" would otherwise satisfy
    // the second one's check.
    con.clearScreen();
    const auto end = endOf([&] { chooseAtStartUp(con, state); });
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->exitCode, 0);
    EXPECT_EQ(end->message, "No files");
    // The explanatory text takes rows 1 to 10, so row 11 is the first free one.
    EXPECT_EQ(con.screen().rowText(11, 1, 8), "No files") << "below the explanatory text";
    fs::current_path(temp.path());
  }
}

// The whole start-up without a name: the chooser, then the sheet of the picked file.
TEST_F(StartUpChooserTest, StartUpWithoutANameRunsTheChooserThenTheSheet) {
  sample::writeSampleGame(".");
  // The list is CAMP3.DBS, GAME1.DBS, QUEST2.DBS, so one Down reaches GAME1.DBS.
  keys.pressExtended(scan::kDown).press(console::ordinaryKey(13));
  EXPECT_THROW(app::startUp(con, state), console::InputClosed);  // the sheet, waiting
  EXPECT_EQ(state.party.currentIndex, 1);
  EXPECT_EQ(state.party.records[0], sample::character(0, 1));
  EXPECT_EQ(shown().rowText(1, 25, 44), "Saved Game:GAME1.DBS");
}

// A picked file that cannot be loaded says why on the bottom rows, and the list is up
// again with the highlight on it, for Esc or another pick.
TEST_F(StartUpChooserTest, APickedFileThatCannotBeLoadedSaysWhyAndListsAgain) {
  sample::writeSampleGame(".");
  std::ofstream("AAA.DBS") << "too short for a party";
  // The list: AAA.DBS, CAMP3.DBS, GAME1.DBS, QUEST2.DBS.
  faultyCalls.refusedName = "QUEST2.DBS";
  // Writing and reading are both refused, so neither way of opening the file can succeed.
  faultyCalls.refuseWritingWith = EACCES;
  faultyCalls.refuseReadingWith = EACCES;
  struct Case {
    const char* what;
    int position;
    console::Keystroke toAnother;  // from the refused name to one that loads
    const char* reason;
    int loadedGame;
  };
  // From position 1, Down goes to CAMP3.DBS, which holds game 2; from 4, Up goes to GAME1.DBS,
  // which holds game 0. One step is enough only if the list comes back with the highlight on the
  // refused name.
  const Case cases[] = {
      {"too short", 1, console::extendedKey(scan::kDown), "Not loaded: \"AAA.DBS\" is too short", 2},
      {"unreadable", 4, console::extendedKey(scan::kUp), "Not loaded: cannot open \"QUEST2.DBS\"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool pickAnother : {true, false}) {
      SCOPED_TRACE(pickAnother ? "another picked" : "Esc");
      // The new state knows nothing of the faulty calls, so they have to be set again after it
      // replaces the old one.
      state = app::EditorState{};
      state.fileCalls = &faultyCalls;
      // Assigned in place: con goes on using this same object, now without keys or screens from
      // the round before.
      keys = ScriptedBackend{};
      con.clearScreen();
      // The highlight starts on 1, so position - 1 steps reach the name.
      for (int i = 1; i < c.position; ++i) keys.pressExtended(scan::kDown);
      keys.press(console::ordinaryKey(13));
      if (pickAnother) {
        keys.press(c.toAnother).press(console::ordinaryKey(13));
        EXPECT_THROW(app::startUp(con, state), console::InputClosed);  // the sheet, waiting
        EXPECT_EQ(state.party.records[0], sample::character(c.loadedGame, 1));
        EXPECT_EQ(state.party.currentIndex, 1);
      } else {
        // The Enter queued above is refused, and this Esc is answered by the list that comes up
        // again.
        keys.press(console::ordinaryKey(27));
        const auto end = endOf([&] { chooseAtStartUp(con, state); });
        ASSERT_TRUE(end.has_value());
        EXPECT_EQ(end->exitCode, 0);
        // Neither the refused file nor an earlier one may be left open.
        EXPECT_FALSE(state.savedGame.saveFile.has_value());
        // The screen as Esc found it: the reason under the list, the refused name lit.
        const console::Screen& atEsc = keys.shown();
        EXPECT_TRUE(atEsc.rowText(23).starts_with(c.reason)) << atEsc.rowText(23);
        // The highlight has to be on the refused name again and not back at the top.
        EXPECT_EQ(atEsc.cell(1 + c.position, 66).fg, 9);
        EXPECT_EQ(atEsc.cell(1 + c.position, 66).bg, 7);
      }
    }
  }
}

// The sheet's F command, on a loaded sample game.
class SheetChooserTest : public ChooserTest {
 protected:
  void SetUp() override {
    // First, because it moves into the temporary directory, where the sample files are then
    // written.
    ChooserTest::SetUp();
    sample::writeSampleGame(".");
    state.savedGame.saveFileName = "GAME1.DBS";
    app::loadCharacters(state);
    // Not 1, because a load sets the index to 1: a 3 afterwards means that nothing was loaded.
    state.party.currentIndex = 3;
  }
  void pressF() { runSheetCommand('F'); }
  // One sheet command, as the sheet dispatches the upper-cased character.
  void runSheetCommand(std::uint8_t command) {
    sheet::SheetContext context{con, state};
    console::dispatch(sheet::sheetCommands(), console::KeyCode{command}, context);
  }
};

TEST_F(SheetChooserTest, FPicksAnotherFileAndLoadsItFromTheTop) {
  // CAMP3.DBS, GAME1.DBS, QUEST2.DBS: the third.
  keys.pressExtended(scan::kDown).pressExtended(scan::kDown).press(console::ordinaryKey(13));
  pressF();
  EXPECT_EQ(state.savedGame.saveFileName, "QUEST2.DBS");
  EXPECT_EQ(state.party.currentIndex, 1);
  EXPECT_EQ(state.party.records[0], sample::character(1, 1));
  // The first and the last record are both compared, so a party that was replaced just in part
  // would be noticed.
  EXPECT_EQ(state.party.records[3], sample::character(1, 4));
  EXPECT_TRUE(state.notice.empty());
}

TEST_F(SheetChooserTest, EscAfterFKeepsFileRecordsAndCharacter) {
  // Flipping all the bits is sure to change the byte whatever it holds, so a reload from the file
  // could not go unnoticed.
  state.party.records[2].bytes[0] ^= 0xFF;  // an unsaved edit
  const data::PartyRecords before = state.party.records;
  keys.pressExtended(scan::kDown).press(console::ordinaryKey(27));
  pressF();
  EXPECT_EQ(state.savedGame.saveFileName, "GAME1.DBS");
  EXPECT_EQ(state.party.currentIndex, 3);
  EXPECT_EQ(state.party.records, before);
}

// Where the program would end and lose the unsaved edits, F goes back to the sheet.
TEST_F(SheetChooserTest, NothingToChooseFromTheSheetKeepsTheEdits) {
  struct Case {
    const char* what;
    const char* savePath;
    const char* mask;
    std::vector<console::Keystroke> keys;
    const char* maskAfter;
  };
  // Relative to the test's own directory, as are the save paths in the cases.
  fs::create_directories("EMPTY");
  fs::create_directories("ONLYDATA");
  std::ofstream("ONLYDATA/SCENARIO.DBS") << "x";
  std::ofstream("ONLYDATA/notes.txt") << "x";
  const Case cases[] = {
      {"an empty save directory", "EMPTY", "*.dbs", {}, "*.dbs"},
      {"a save path that is no directory", "NOWHERE", "*.*", {}, "*.*"},
      {"Tab to a mode that lists nothing", "ONLYDATA", "*.*", {console::ordinaryKey(9)}, "*.*"},
  };
  // In the Tab case the list under "*.*" has names, but "*.dbs" lists nothing here. The mask must
  // go back to "*.*", or the next F would open on the empty mode.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state.party.records[2].bytes[0] ^= 0xFF;  // an unsaved edit
    const data::PartyRecords before = state.party.records;
    state.savedGame.savePath = c.savePath;
    state.chooserView.fileMask = c.mask;
    for (const auto& key : c.keys) keys.press(key);
    // The same empty list ends the program at start-up with an exception; from the sheet none may
    // come out, and a notice takes its place.
    EXPECT_NO_THROW(pressF());
    EXPECT_TRUE(keys.exhausted());
    EXPECT_EQ(state.notice, "No files");
    EXPECT_EQ(state.chooserView.fileMask, c.maskAfter) << "the next F must still reach a mode with files";
    EXPECT_EQ(state.savedGame.saveFileName, "GAME1.DBS");
    EXPECT_EQ(state.party.currentIndex, 3);
    EXPECT_EQ(state.party.records, before);
    // Cleared so that the next case has to set the notice itself.
    state.notice.clear();
  }
}

// # and F would replace the records: with unsaved edits they ask first, and only Y
// loads; without edits nothing is asked.
TEST_F(SheetChooserTest, ALoadOverUnsavedEditsAsksFirst) {
  struct Case {
    const char* what;
    char command;
    bool edited;
    const char* answer;  // typed after the command's own keys; "" when no question comes
    bool loads;
  };
  const Case cases[] = {
      {"# without edits", '#', false, "", true},   {"# edited, N", '#', true, "n", false},
      {"# edited, Esc", '#', true, "\x1b", false}, {"# edited, Y", '#', true, "Y", true},
      {"F without edits", 'F', false, "", true},   {"F edited, N", 'F', true, "N", false},
      {"F edited, y", 'F', true, "y", true},
  };
  // It names the open file, whose edits are at stake, also when F is about to load another one.
  const std::string question = "Unsaved changes to GAME1.DBS will be lost. Load anyway? (Y/N)";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new state and a new load for each case, so neither an edit nor a file picked by the case
    // before carries over.
    state = app::EditorState{};
    state.savedGame.saveFileName = "GAME1.DBS";
    app::loadCharacters(state);
    state.party.currentIndex = 3;
    if (c.edited) state.party.records[2].bytes[24] ^= 0xFF;
    const data::PartyRecords before = state.party.records;
    keys = ScriptedBackend{};
    // The two commands take different keys before any question: # reads a typed line, F needs a
    // pick from the list.
    if (c.command == '#') {
      keys.typeLine("4");
    } else {
      keys.pressExtended(scan::kDown).pressExtended(scan::kDown).press(console::ordinaryKey(13));  // QUEST2.DBS
    }
    // Where no question is expected nothing is typed, so an unexpected one would find no key and
    // end the test with InputClosed.
    keys.type(c.answer);
    runSheetCommand(static_cast<std::uint8_t>(c.command));
    EXPECT_TRUE(keys.exhausted());
    EXPECT_EQ(keys.shown().rowText(23).starts_with(question), *c.answer != '\0') << keys.shown().rowText(23);
    // Only F that really loads changes to the other game. # keeps GAME1.DBS, so its records are
    // those of game 0 whether it loads or not.
    const int game = c.loads && c.command == 'F' ? 1 : 0;
    EXPECT_EQ(state.savedGame.saveFileName, game == 1 ? "QUEST2.DBS" : "GAME1.DBS");
    EXPECT_EQ(state.party.currentIndex, c.loads ? 1 : 3);
    // After a load the edited record equals the sample again, also when # has read the same file
    // anew; after a refusal it still holds the edit.
    EXPECT_EQ(state.party.records[2], c.loads ? sample::character(game, 3) : before[2]);
    // The cases that do not load are all edited ones, so unsaved changes remain in exactly those.
    EXPECT_EQ(app::hasUnsavedChanges(state), !c.loads);
  }
}

TEST_F(SheetChooserTest, AFileThatCannotBeLoadedKeepsTheOpenOne) {
  std::ofstream("AAA.DBS") << "too short for a party";
  const data::PartyRecords before = state.party.records;
  // AAA.DBS sorts before the sample files, so it is under the highlight at once.
  keys.press(console::ordinaryKey(13));
  pressF();
  EXPECT_EQ(state.savedGame.saveFileName, "GAME1.DBS");
  EXPECT_EQ(state.party.currentIndex, 3);
  EXPECT_EQ(state.party.records, before);
  // The open file stays as it was, so the notice is where the user learns which file failed.
  EXPECT_NE(state.notice.find("AAA.DBS"), std::string::npos) << state.notice;
}

TEST_F(SheetChooserTest, TheChooserIsDrawnOverTheSheet) {
  EXPECT_THROW(sheet::runSheet(con, state), console::InputClosed);  // the sheet, waiting
  // A copy, because shown() gives a different screen once the second run has drawn.
  const console::Screen sheetAlone = keys.shown();
  keys.type("F");
  EXPECT_THROW(sheet::runSheet(con, state), console::InputClosed);  // the chooser, waiting
  for (int row = 1; row <= 25; ++row) {
    SCOPED_TRACE(row);
    // The chooser's window covers rows 1 to 21 from column 65 on, so those rows are compared up to
    // 64 and the rows below it in full.
    const int last = row <= 21 ? 64 : 80;
    EXPECT_EQ(shown().rowText(row, 1, last), sheetAlone.rowText(row, 1, last));
  }
  EXPECT_EQ(listRow(1), "CAMP3   .DBS");
  EXPECT_EQ(highlightedRow(), 1);
}

}  // namespace
}  // namespace chooser
