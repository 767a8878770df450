// The sheet command loop on a sample game: the party commands, the save/exit menu and
// what reaches the file, run on scripted keys until they run out or the program ends.
#include "sheet/sheet_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "console/scripted_backend.h"
#include "data/save_backup.h"
#include "sample_game.h"
#include "state/program_end.h"
#include "state/save_service.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace sheet {
namespace {

namespace fs = std::filesystem;
using console::ScriptedBackend;

// A sample game in a directory of its own, loaded as the editor would at start-up.
class SheetLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sample::writeSampleGame(dir);
    state.savedGame.saveFileName = (dir / "GAME1.DBS").string();
    app::loadCharacters(state);
    original = fileBytes();
  }

  std::vector<std::uint8_t> fileBytes() { return test_support::readFileBytes(dir / "GAME1.DBS"); }
  // Runs the loop on the scripted keys until they run out.
  void run() { EXPECT_THROW(runSheet(con, state), console::InputClosed); }
  // Runs the loop until the program ends; gives the end.
  app::ProgramEnd runToEnd() {
    try {
      runSheet(con, state);
    } catch (const app::ProgramEnd& end) {
      return end;
    }
    ADD_FAILURE() << "the program did not end";
    return {};
  }
  std::string shownRow(int r) { return keys.shown().rowText(r); }

  const test_support::TempDir temp{"loop"};  // short: messages naming files fit a row
  const fs::path dir = temp.path();
  std::vector<std::uint8_t> original;
  app::EditorState state;
  ScriptedBackend keys;
  console::Console con{keys};
};

TEST_F(SheetLoopTest, PlusAndMinusStopAtTheEndsOfTheParty) {
  keys.type("---++++++-");
  run();
  EXPECT_EQ(state.party.currentIndex, 3);
  EXPECT_EQ(shownRow(1).substr(0, 6), "[3/4] ");
}

TEST_F(SheetLoopTest, BackslashRestoresPointsOfTheCurrentCharacterOnly) {
  keys.type("+++\\");  // the fourth character has more hit points than its maximum
  const data::CharacterRecord before = state.party.records[3];
  run();
  const data::CharacterRecord& after = state.party.records[3];
  EXPECT_EQ(after.hitPoints(), before.maxHitPoints());
  for (int r = 0; r < data::kRealmCount; ++r) {
    const auto realm = static_cast<data::Realm>(r);
    EXPECT_EQ(after.currentSpellPoints(realm), before.maxSpellPoints(realm));
  }
  data::CharacterRecord expected = before;
  expected.restorePoints();
  EXPECT_EQ(after, expected) << "nothing but the current points changes";
  EXPECT_EQ(state.party.records[0], sample::character(0, 1));
}

// The mark of unsaved changes comes with the first edit and goes with the save.
TEST_F(SheetLoopTest, TheUnsavedMarkLastsUntilTheSave) {
  const std::string title = "Saved Game:" + state.savedGame.saveFileName;
  keys.type("H").typeLine("123");
  run();
  EXPECT_EQ(shownRow(1).substr(24, title.size() + 1), title + "*");
  keys = ScriptedBackend{};
  keys.type("\x1bS ");  // save, then any key back to the sheet
  run();
  EXPECT_NE(fileBytes(), original);
  EXPECT_EQ(shownRow(1).substr(24, title.size() + 1), title + " ");
}

TEST_F(SheetLoopTest, PartySizeCommand) {
  struct Case { const char* name; const char* typed; int size; bool reloaded; };
  const Case cases[] = {
      {"zero keeps all", "0", 4, false},
      {"empty line keeps all", "", 4, false},
      {"above the table", "5", 4, false},
      {"negative", "-1", 4, false},
      {"same size reloads", "4", 4, true},
      {"smaller party", "2", 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    state.party.partySize = 4;
    app::loadCharacters(state);
    data::CharacterRecord edited = state.party.records[0];
    edited.setByte(data::offset::kHitPoints, edited.byte(data::offset::kHitPoints) ^ 0x5A);
    state.party.records[0] = edited;  // an unsaved edit
    state.party.currentIndex = 2;
    ScriptedBackend script;
    console::Console console(script);
    script.type("#").typeLine(c.typed).type("y");  // Y: lose the edit
    EXPECT_THROW(runSheet(console, state), console::InputClosed);
    EXPECT_EQ(state.party.partySize, c.size);
    // Reloaded, record 1 is the first of the last c.size records of the file.
    data::CharacterRecord firstOfParty;
    std::copy_n(original.end() - 584 * c.size, 584, firstOfParty.bytes.begin());
    EXPECT_EQ(state.party.records[0], c.reloaded ? firstOfParty : edited);
    EXPECT_EQ(state.party.currentIndex, c.reloaded ? 1 : 2);
    EXPECT_EQ(state.savedGame.recordsOffset(), static_cast<std::int64_t>(original.size()) - 584 * c.size);
  }
}

TEST_F(SheetLoopTest, PartySizeTheFileCannotHoldKeepsEverythingAndSaysSo) {
  std::vector<std::uint8_t> shortGame(1500, 7);
  std::ofstream(dir / "SHORT.DBS", std::ios::binary).write(reinterpret_cast<char*>(shortGame.data()), 1500);
  state.savedGame.saveFileName = (dir / "SHORT.DBS").string();
  state.party.partySize = 2;
  app::loadCharacters(state);
  state.party.records[1].setByte(0, 'Q');
  keys.type("+#").typeLine("3").type("y");  // Y: lose the edit
  run();
  EXPECT_EQ(state.party.partySize, 2);
  EXPECT_EQ(state.party.currentIndex, 2);
  EXPECT_EQ(state.party.records[1].byte(0), 'Q');
  // The notice is longer than a row: it starts on row 24.
  EXPECT_NE((shownRow(24) + shownRow(25)).find("SHORT.DBS"), std::string::npos) << shownRow(24) << shownRow(25);
}

// The sheet's loop run in dir, the game loaded from there by its short name, so that
// the title line has room for a path and a save path lies within the current directory.
class SheetLoopInItsDirectory : public SheetLoopTest {
 protected:
  void SetUp() override {
    SheetLoopTest::SetUp();
    fs::current_path(dir);
    state.savedGame.saveFileName = "GAME1.DBS";
    app::loadCharacters(state);
  }
  void TearDown() override { fs::current_path(previous); }

  const fs::path previous = fs::current_path();
};

TEST_F(SheetLoopInItsDirectory, NewPathShowsAtOnceButSavesGoToTheOpenFile) {
  // The bottom row says where saves go whenever the path changes, and only then.
  struct Step {
    const char* keys;
    const char* path;
    const char* bottomRow;
  };
  const Step steps[] = {
      {"Nelsewhere\r", "elsewhere", "Saves still go to GAME1.DBS until # or F loads from elsewhere"},
      {"Nother\x1b", "elsewhere", ""},  // Esc keeps the path
      {"Nelsewhere\r", "elsewhere", ""},
      {"N\r", "", "Saves still go to GAME1.DBS until # or F loads from the current directory"},
      {"Nelsewhere\r", "elsewhere", "Saves still go to GAME1.DBS until # or F loads from elsewhere"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.keys);
    keys.type(step.keys);
    run();
    EXPECT_EQ(state.savedGame.savePath, step.path);
    std::string bottom = shownRow(25);
    bottom.erase(bottom.find_last_not_of(' ') + 1);
    EXPECT_EQ(bottom, step.bottomRow);
  }
  EXPECT_EQ(shownRow(1).substr(49, 14), "Path:elsewhere");

  keys.type("H").typeLine("77").type("\x1bS");
  run();
  const auto after = fileBytes();
  EXPECT_EQ(after[state.savedGame.recordsOffset() + data::offset::kHitPoints], 77);
}

// A game loaded from the save path names its copy from the current directory too, so
// that the name given can be used as it stands.
TEST_F(SheetLoopInItsDirectory, ACopyOfAGameLoadedFromTheSavePathIsNamedFromHere) {
  fs::create_directory(dir / "SAVES");
  fs::copy_file(dir / "GAME1.DBS", dir / "SAVES" / "GAME1.DBS");
  keys.type("NSAVES\r#4\rH300\r\x1bX");
  const app::ProgramEnd end = runToEnd();
  const auto copies = data::backupsOf(dir / "SAVES" / "GAME1.DBS");
  ASSERT_EQ(copies.size(), 1u);
  const std::string named = "SAVES/V7BACKUP/" + copies[0].path.filename().string();
  EXPECT_EQ(end.message, "Saved, Now Exiting (backup: " + named + ")");
  EXPECT_TRUE(fs::is_regular_file(named)) << "reached from the current directory";
  EXPECT_EQ(fileBytes(), original) << "the game of the current directory untouched";
}

// A save path that names no directory the party can be loaded from is told by its
// reason: a folder that is missing is not one outside the current directory.
TEST_F(SheetLoopInItsDirectory, APathThatCannotBeLoadedFromSaysWhy) {
  struct Case {
    const char* path;
    const char* reason;
  };
  const Case cases[] = {
      {"NOSUCH", "Party size kept: cannot open \"NOSUCH/GAME1.DBS\": No such file or directory"},
      {"GAME1.DBS", "Party size kept: cannot open \"GAME1.DBS/GAME1.DBS\": Not a directory"},
      {"..", "Party size kept: cannot open \"../GAME1.DBS\": outside the current directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    keys.type("N").typeLine(c.path).type("#").typeLine("4");
    run();
    EXPECT_EQ(shownRow(25).substr(0, std::string(c.reason).size()), c.reason) << shownRow(25);
    EXPECT_EQ(state.savedGame.saveFile->path(), "GAME1.DBS") << "the game loaded before stays open";
  }
}

TEST_F(SheetLoopTest, SaveMenuChoices) {
  {
    SCOPED_TRACE("Esc Esc returns without saving");
    keys.type("H").typeLine("55").type("\x1b\x1b");
    run();
    EXPECT_EQ(fileBytes(), original);
    EXPECT_EQ(state.party.records[0].hitPoints(), 55);
  }
  {
    SCOPED_TRACE("q quits without saving");
    ScriptedBackend script;
    console::Console console(script);
    script.type("\x1bq");
    try {
      runSheet(console, state);
      ADD_FAILURE();
    } catch (const app::ProgramEnd& end) {
      EXPECT_EQ(end.exitCode, 0);
      EXPECT_EQ(end.message, "Quitting, No Save");
      EXPECT_EQ(console.screen().rowText(5, 1, 17), "Quitting, No Save");
    }
    EXPECT_EQ(fileBytes(), original);
  }
}

TEST_F(SheetLoopTest, SavingAnUnchangedPartyLeavesTheFileAsItWas) {
  keys.type("\x1bS");
  run();
  EXPECT_EQ(shownRow(5).substr(0, 16), "Saved, Hit a key");
  EXPECT_EQ(fileBytes(), original);
}

TEST_F(SheetLoopTest, SaveAndExitWritesOnlyTheEditedBytes) {
  keys.type("+H").typeLine("300").type("\x1bx");
  const app::ProgramEnd end = runToEnd();
  const auto copies = data::backupsOf(dir / "GAME1.DBS");
  ASSERT_EQ(copies.size(), 1u);
  // The game was named by its full path, and so is its copy.
  EXPECT_EQ(end.message,
            "Saved, Now Exiting (backup: " + dir.string() + "/V7BACKUP/" + copies[0].path.filename().string() + ")");
  EXPECT_EQ(test_support::readFileBytes(copies[0].path), original);
  const auto after = fileBytes();
  ASSERT_EQ(after.size(), original.size());
  const std::size_t hp = state.savedGame.recordsOffset() + 584 + data::offset::kHitPoints;
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (i == hp || i == hp + 1 || i == hp + 2 || i == hp + 3) continue;
    ASSERT_EQ(after[i], original[i]) << "byte " << i;
  }
  EXPECT_EQ(after[hp] | (after[hp + 1] << 8), 300);
  EXPECT_EQ(after[hp + 2] | (after[hp + 3] << 8), 300);
}

TEST_F(SheetLoopTest, AFailedSaveIsReportedAndExitDoesNotEnd) {
  std::ofstream(dir / "GAME1.DBS", std::ios::binary | std::ios::app) << "grown";
  const auto before = fileBytes();
  keys.type("H").typeLine("9").type("\x1bXN");  // N: do not write over the grown file
  run();  // ends at "Hit a key": X did not end the program
  EXPECT_EQ(fileBytes(), before);
  EXPECT_NE(con.screen().rowText(5).find("Not saved"), std::string::npos);
}

TEST_F(SheetLoopTest, ExtendedKeysArriveAsTwoCommandCharacters) {
  // Up is scan code 72, "H": the hit-point prompt. PgDn is 81, "Q": no command.
  keys.pressExtended(console::scan::kPgDn).pressExtended(console::scan::kUp).typeLine("42");
  run();
  EXPECT_EQ(state.party.records[0].hitPoints(), 42);
}

// A terminal that is gone by the time "Saved, Hit a key" is to be shown.
class GoneAtSaved : public ScriptedBackend {
 public:
  void present(const console::Screen& screen) override {
    ScriptedBackend::present(screen);
    if (screen.rowText(5).starts_with("Saved, Hit a key")) throw console::InputClosed();
  }
};

// The line left when the terminal closes says what was saved and what was lost: the game
// saved just before (its "Saved" never shown), or the edits made since its save, or that
// nothing was saved.
TEST_F(SheetLoopTest, TheTerminalClosingSaysWhatWasSavedAndWhatWasLost) {
  struct Case {
    const char* name;
    bool goneAtSaved;
    const char* keys;
    std::string line;
  };
  const std::string game = "\"" + (dir / "GAME1.DBS").string() + "\"";
  const Case cases[] = {
      {"gone as the save is told", true, "H300\r\x1bS", game + " was saved, and nothing was lost."},
      {"gone after an edit made since the save", false, "H300\r\x1bS H301\r",
       game + " was saved, but the edits made since were lost."},
      {"gone after a save and a key", false, "H300\r\x1bS ", game + " was saved, and nothing was lost."},
      {"gone before any save", false, "H300\r", "nothing was saved on the way out."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app::EditorState run;
    run.savedGame.saveFileName = (dir / "GAME1.DBS").string();
    app::loadCharacters(run);
    GoneAtSaved gone;
    ScriptedBackend open;
    ScriptedBackend& backend = c.goneAtSaved ? gone : open;
    backend.type(c.keys);
    console::Console console(backend);
    EXPECT_THROW(runSheet(console, run), console::InputClosed);
    EXPECT_EQ(app::savedOnTheWayOut(run), c.line);
  }
}

// A name with a control character: the final message shows it escaped, as the other
// names in final messages are, not as a character the code page turns into "?".
TEST(SaveAndExit, NamesTheCopyWithControlCharactersEscaped) {
  const test_support::TempDir temp{"esc"};
  const fs::path game = temp.path() / "GAME\x1b" "1.DBS";
  test_support::writeFileBytes(game, test_support::patternedBytes(3000, 3));
  app::EditorState state;
  state.savedGame.saveFileName = game.string();
  app::loadCharacters(state);
  ScriptedBackend keys;
  console::Console con{keys};
  keys.type("\x1bX");
  try {
    runSheet(con, state);
    ADD_FAILURE() << "the program did not end";
  } catch (const app::ProgramEnd& end) {
    const std::string start = "Saved, Now Exiting (backup: " + temp.path().string() + "/V7BACKUP/GAME\\x1B1.DBS.";
    EXPECT_EQ(end.message.find(start), 0u) << end.message;
    EXPECT_EQ(end.message.find('?'), std::string::npos) << end.message;
  }
}

}  // namespace
}  // namespace sheet
