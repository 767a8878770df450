// The file chooser in the real terminal: started without a name in the sample game's
// directory, switched between its modes, a save picked onto the sheet, and the sheet's
// F command, left with Esc or used to load another saved game.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "sample_game.h"
#include "support/editor_run.h"

namespace e2e {
namespace {

constexpr int kTextColumn = 66;  // the list rows' first column
constexpr int kTextLast = 77;

// The chooser's list rows 1, 2, ... as the names' display forms, then blank rows.
bool listShows(const TerminalSession& session, const std::vector<std::string>& names, int blankRows = 1) {
  for (std::size_t o = 0; o < names.size() + static_cast<std::size_t>(blankRows); ++o) {
    const std::string expected = o < names.size() ? names[o] : std::string(12, ' ');
    if (session.rowText(2 + static_cast<int>(o), kTextColumn, kTextLast) != expected) return false;
  }
  return true;
}

bool maskShown(const TerminalSession& session, const std::string& mask) {
  return session.rowText(1, 70, 69 + static_cast<int>(mask.size())) == mask &&
         session.rowText(1, 70 + static_cast<int>(mask.size()), 70 + static_cast<int>(mask.size())) == "═";
}

const std::vector<std::string> kSavedGames = {"CAMP3   .DBS", "GAME1   .DBS", "QUEST2  .DBS"};
const std::vector<std::string> kAllFiles = {"CAMP3   .DBS", "GAME1   .DBS", "ITEMOTHR.DB ",
                                            "MSG     .DBS", "NEWGAME .DBS", "ORIG    .DBS",
                                            "PCFILE  .DBS", "QUEST2  .DBS", "SCENARIO.DBS"};

std::vector<std::string> allRows(const TerminalSession& session) {
  std::vector<std::string> rows;
  for (int row = 1; row <= session.rows(); ++row) rows.push_back(session.rowText(row));
  return rows;
}

bool sheetOf(TerminalSession& session, const std::string& fileName, int game) {
  const std::string head = "[1/4] " + sample::character(game, 1).name();
  const std::string title = "Saved Game:" + fileName;
  return session.waitFor([&] {
    return session.rowText(1).starts_with(head) &&
           session.rowText(1, 25, 24 + static_cast<int>(title.size())) == title &&
           session.trimmedRow(24) == kSheetCommands2;
  });
}

TEST(Chooser, StartsWithoutANameAndLeadsToTheSheetAndBack) {
  SampleGame game;
  const auto original = readFileBytes(game.gameFile(0));
  TerminalSession session(editorOptions(game.dir(), {}));

  // The explanatory text beside the list, the mask on the top edge, the first name lit.
  ASSERT_TRUE(session.waitFor([&] { return listShows(session, kSavedGames); })) << session.dump();
  const std::array<const char*, 10> intro = {
      "Choose Save Game File:",     "Tab Switches *.* <> *.dbs", "While in *.dbs mode, certain",
      ".dbs files are excluded to", "escape confusion and to",   "protect the innocent...",
      "Using *.* is sorta slow,",   "I will be working on that", "in the next release or",
      "whatever.......        :)"};
  for (int row = 1; row <= 10; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(session.rowText(row, 30, 29 + static_cast<int>(std::string(intro[row - 1]).size())), intro[row - 1]);
  }
  EXPECT_TRUE(maskShown(session, "*.dbs")) << session.dump();
  EXPECT_EQ(session.cell(2, kTextColumn).fg, 9);
  EXPECT_EQ(session.cell(2, kTextColumn).bg, shownBackground(7));
  EXPECT_EQ(session.cell(3, kTextColumn).fg, 7);
  EXPECT_EQ(session.cell(3, kTextColumn).bg, shownBackground(9));

  // Tab lists every file, Tab again only the saved games; the highlight back on top.
  session.pressKey(VTERM_KEY_DOWN);
  ASSERT_TRUE(session.waitFor([&] { return session.cell(3, kTextColumn).fg == 9; })) << session.dump();
  session.send("\t");
  ASSERT_TRUE(session.waitFor([&] { return maskShown(session, "*.*") && listShows(session, kAllFiles); }))
      << session.dump();
  EXPECT_EQ(session.cell(2, kTextColumn).fg, 9);
  session.send("\t");
  ASSERT_TRUE(session.waitFor([&] { return maskShown(session, "*.dbs") && listShows(session, kSavedGames, 8); }))
      << session.dump();

  // Enter on the second name: the sheet of GAME1.DBS.
  session.pressKey(VTERM_KEY_DOWN);
  ASSERT_TRUE(session.waitFor([&] { return session.cell(3, kTextColumn).fg == 9; })) << session.dump();
  session.send("\r");
  ASSERT_TRUE(sheetOf(session, "GAME1.DBS", 0)) << session.dump();
  const std::vector<std::string> sheet = allRows(session);
  std::vector<std::string> sheetCells;
  for (int row = 1; row <= 25; ++row) sheetCells.push_back(session.rowText(row, 1, row <= 21 ? 64 : 80));

  // F draws the chooser over the sheet; Esc gives back the same sheet.
  session.send("F");
  ASSERT_TRUE(session.waitFor([&] { return listShows(session, kSavedGames); })) << session.dump();
  for (int row = 1; row <= 25; ++row) {
    SCOPED_TRACE(row);
    const int last = row <= 21 ? 64 : 80;  // the window takes columns 65 to 79 of rows 1 to 21
    EXPECT_EQ(session.rowText(row, 1, last), sheetCells[static_cast<std::size_t>(row - 1)]);
  }
  session.send("\x1b");
  ASSERT_TRUE(session.waitFor([&] { return allRows(session) == sheet; })) << session.dump();

  // F and the third name: the sheet of QUEST2.DBS, from its first character.
  session.send("F");
  ASSERT_TRUE(session.waitFor([&] { return listShows(session, kSavedGames); })) << session.dump();
  session.pressKey(VTERM_KEY_END);
  ASSERT_TRUE(session.waitFor([&] { return session.cell(4, kTextColumn).fg == 9; })) << session.dump();
  session.send("\r");
  ASSERT_TRUE(sheetOf(session, "QUEST2.DBS", 1)) << session.dump();
  EXPECT_EQ(readFileBytes(game.gameFile(0)), original);
}

// Without a name, a command line of blanks counts as none; Esc picks nothing and the
// program ends with status 0 on a cleared screen, no file touched.
TEST(Chooser, EscAtStartUpEndsWithNothingTouched) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
  };
  const Case cases[] = {{"no argument", {}}, {"blanks only", {"   "}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SampleGame game;
    const auto original = readFileBytes(game.gameFile(0));
    const auto extra = readFileBytes(game.dir() / std::string(sample::kExtraDbFile));
    TerminalSession session(editorOptions(game.dir(), c.args));
    ASSERT_TRUE(session.waitFor([&] { return listShows(session, kSavedGames); })) << session.dump();
    session.send("\x1b");
    const auto status = session.waitForExit();
    ASSERT_TRUE(status.has_value()) << session.dump();
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 0);
    EXPECT_EQ(nonBlankRows(session), 0) << session.dump();
    EXPECT_FALSE(session.altScreen());
    EXPECT_EQ(readFileBytes(game.gameFile(0)), original);
    EXPECT_EQ(readFileBytes(game.dir() / std::string(sample::kExtraDbFile)), extra);
  }
}

// A file name is no way to send the terminal commands: an escape sequence in one shows
// as text ("?" for the escape) and leaves the screen alone.
TEST(Chooser, ControlBytesInNamesNeverReachTheTerminal) {
  SampleGame game;
  writeFileBytes(game.dir() / "A\x1b[2J.DBS", {});
  TerminalSession session(editorOptions(game.dir(), {}));
  std::vector<std::string> names = kSavedGames;
  names.insert(names.begin(), "A?[2J   .DBS");
  ASSERT_TRUE(session.waitFor([&] { return listShows(session, names); })) << session.dump();
  EXPECT_EQ(session.rowText(1, 30, 51), "Choose Save Game File:") << session.dump();
  session.send("\x1b");
  ASSERT_TRUE(session.waitForExit().has_value()) << session.dump();
}

// At start-up there is nothing to lose: a directory without saved games ends the program.
TEST(Chooser, NoSavedGamesAtStartUpEndsWithNoFiles) {
  SampleGame game;
  for (std::string_view name : sample::kGameFiles) std::filesystem::remove(game.dir() / std::string(name));
  TerminalSession session(editorOptions(game.dir(), {}));
  const auto status = session.waitForExit();
  ASSERT_TRUE(status.has_value()) << session.dump();
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);
  EXPECT_TRUE(session.screenContains("No files")) << session.dump();
}

// From the sheet an empty list only says so: the edits made so far stay, unsaved.
TEST(Chooser, NoFilesFromTheSheetKeepsTheEdits) {
  SampleGame game;
  std::filesystem::create_directory(game.dir() / "EMPTY");
  const auto original = readFileBytes(game.gameFile(0));
  TerminalSession session(editorOptions(game.dir(), {"GAME1.DBS"}));
  ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();
  ASSERT_TRUE(typeHitPoints(session, 5));
  session.send("N");
  ASSERT_TRUE(session.waitForText("Enter New Save Path:?")) << session.dump();
  session.send("EMPTY\r");
  ASSERT_TRUE(session.waitForText("Path:EMPTY")) << session.dump();

  session.send("F");
  ASSERT_TRUE(session.waitForRow(25, "No files")) << session.dump();
  EXPECT_TRUE(session.running());
  EXPECT_EQ(session.rowText(3, 39, 44), "     5");
  EXPECT_EQ(session.trimmedRow(24), kSheetCommands2);
  EXPECT_EQ(readFileBytes(game.gameFile(0)), original);
}

}  // namespace
}  // namespace e2e
