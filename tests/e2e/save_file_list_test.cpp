// The save-file list and the save path in the real terminal: look-alike names listed
// apart and the picked one opened, no listing or load outside the current directory,
// every name past the 500th reachable, and a hand-edited ItemOthr.DB told at start-up.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "sample_game.h"
#include "support/editor_run.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kTextColumn = 66;  // the chooser's list rows' first column
constexpr int kTextLast = 77;

bool listShows(const TerminalSession& session, const std::vector<std::string>& names) {
  for (std::size_t o = 0; o < names.size(); ++o) {
    if (session.rowText(2 + static_cast<int>(o), kTextColumn, kTextLast) != names[o]) return false;
  }
  return true;
}

// Moves the highlight down to list row `row` (1 at the top) and presses Enter.
void pickRow(TerminalSession& session, int row) {
  for (int r = 1; r < row; ++r) session.pressKey(VTERM_KEY_DOWN);
  ASSERT_TRUE(session.waitFor([&] { return session.cell(1 + row, kTextColumn).fg == 9; })) << session.dump();
  session.send("\r");
}

bool sheetOf(TerminalSession& session, const std::string& title, int game) {
  const std::string head = "[1/4] " + sample::character(game, 1).name();
  const std::string shown = "Saved Game:" + title;
  return session.waitFor([&] {
    return session.rowText(1).starts_with(head) &&
           session.rowText(1, 25, 24 + static_cast<int>(shown.size())) == shown &&
           session.trimmedRow(24) == kSheetCommands2;
  });
}

void writeGame(const fs::path& file, int game) { writeFileBytes(file, sample::saveGameBytes(game)); }

TEST(SaveFileListInTheTerminal, LookAlikeNamesAreListedApartAndThePickedOneOpens) {
  SampleGame game;
  writeGame(game.dir() / "campaign_alpha.dbs", 0);
  writeGame(game.dir() / "campaign_beta.dbs", 1);
  writeGame(game.dir() / "game1.dbs", 2);  // beside the sample's GAME1.DBS, game 0
  TerminalSession session(editorOptions(game.dir(), {}));
  const std::vector<std::string> listed = {"CAMP3   .DBS", "CAMPAI~1.DBS", "CAMPAI~2.DBS",
                                           "GAME1   .DBS", "GAME1~1 .DBS", "QUEST2  .DBS"};
  ASSERT_TRUE(session.waitFor([&] { return listShows(session, listed); })) << session.dump();

  // The second long name opens campaign_beta.dbs, shown by its name: it has no case twin.
  pickRow(session, 3);
  ASSERT_TRUE(sheetOf(session, "CAMPAIGN_BETA.DBS", 1)) << session.dump();

  // F lists the same; the numbered GAME1 is game1.dbs, named as it is on disk.
  session.send("F");
  ASSERT_TRUE(session.waitFor([&] { return listShows(session, listed); })) << session.dump();
  pickRow(session, 5);
  ASSERT_TRUE(sheetOf(session, "game1.dbs", 2)) << session.dump();
  session.send("F");
  ASSERT_TRUE(session.waitFor([&] { return listShows(session, listed); })) << session.dump();
  pickRow(session, 4);
  ASSERT_TRUE(sheetOf(session, "GAME1.DBS", 0)) << session.dump();
  EXPECT_TRUE(quitWithoutSaving(session));
}

// Run in a directory below the sample game, which is then outside: a save path that leads
// there, by "..", by a link or from the root, lists nothing and loads nothing.
TEST(SaveFileListInTheTerminal, ASavePathOutsideListsAndOpensNothing) {
  SampleGame game;
  const fs::path play = game.dir() / "play";
  fs::create_directory(play);
  writeGame(play / "GAME1.DBS", 1);  // the outer GAME1.DBS holds game 0
  fs::create_directory(play / "sub");
  fs::create_directory_symlink("..", play / "outlink");
  const auto outer = readFileBytes(game.gameFile(0));
  TerminalSession session(editorOptions(play, {"GAME1.DBS"}));
  ASSERT_TRUE(sheetOf(session, "GAME1.DBS", 1)) << session.dump();

  // In *.* mode any file there would be listed.
  session.send("F");
  ASSERT_TRUE(session.waitFor([&] { return listShows(session, {"GAME1   .DBS"}); })) << session.dump();
  session.send("\t");
  ASSERT_TRUE(session.waitForText("*.*")) << session.dump();
  session.send("\x1b");
  ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();

  for (const char* path : {"..", "sub/../..", "sub\\..\\..", "../../../../etc", "outlink", "/etc"}) {
    SCOPED_TRACE(path);
    session.send("N");
    ASSERT_TRUE(session.waitForText("Enter New Save Path:?")) << session.dump();
    session.send(std::string(path) + "\r");
    ASSERT_TRUE(session.waitForText(std::string("Path:") + path)) << session.dump();
    session.send("F");
    ASSERT_TRUE(session.waitForRow(25, "No files")) << session.dump();
    EXPECT_TRUE(sheetOf(session, "GAME1.DBS", 1)) << session.dump();
  }

  // # reloads from the save path: not from the GAME1.DBS outside.
  session.send("N");
  ASSERT_TRUE(session.waitForText("Enter New Save Path:?")) << session.dump();
  session.send("..\r");
  ASSERT_TRUE(session.waitForText("Path:..")) << session.dump();
  session.send("#");
  ASSERT_TRUE(session.waitForText("Enter New Number of Characters?")) << session.dump();
  session.send("4\r");
  ASSERT_TRUE(session.waitFor([&] { return session.screenContains("Party size kept"); })) << session.dump();
  EXPECT_TRUE(sheetOf(session, "GAME1.DBS", 1)) << session.dump();
  EXPECT_TRUE(session.screenContains("\"../GAME1.DBS\": outside the current directory")) << session.dump();
  EXPECT_TRUE(quitWithoutSaving(session));
  EXPECT_EQ(readFileBytes(game.gameFile(0)), outer);
}

// The DOS program kept 500 names; every name is listed, and the last of 524 opens.
TEST(SaveFileListInTheTerminal, GamesPastTheFiveHundredthNameCanBeChosen) {
  SampleGame game;
  for (int i = 0; i < 520; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "G%03d.DBS", i);
    writeFileBytes(game.dir() / name, {});
  }
  writeGame(game.dir() / "ZZLAST.DBS", 1);
  TerminalSession session(editorOptions(game.dir(), {}));
  ASSERT_TRUE(session.waitFor([&] { return listShows(session, {"CAMP3   .DBS", "G000    .DBS"}); }))
      << session.dump();
  session.pressKey(VTERM_KEY_END);
  // 524 names: the last page, 28 of 19 rows, holds positions 514 to 524.
  ASSERT_TRUE(session.waitFor([&] {
    return session.rowText(12, kTextColumn, kTextLast) == "ZZLAST  .DBS" && session.cell(12, kTextColumn).fg == 9;
  })) << session.dump();
  EXPECT_EQ(session.rowText(2, kTextColumn, kTextLast), "G512    .DBS");
  session.send("\r");
  ASSERT_TRUE(sheetOf(session, "ZZLAST.DBS", 1)) << session.dump();
  EXPECT_TRUE(quitWithoutSaving(session));
}

// A record with a field missing and one with a field too many: the records around them
// load, and the bottom row says what was skipped and where.
TEST(SaveFileListInTheTerminal, AHandEditedExtraDatabaseIsToldAtStartUp) {
  SampleGame game;
  const std::string text =
      "\"First\", 12 , 12 , 0 , 30 , 0 , 1 , 3 , 1 , 128 , 0 , 0 , 0 , 2 \r\n"
      "\"Short\", 13 , 13 , 0 , 30 , 0 , 1 , 3 , 1 , 128 , 0 , 0 , 0 \r\n"
      "\"Long\", 14 , 14 , 0 , 30 , 0 , 1 , 3 , 1 , 128 , 0 , 0 , 0 , 2 , 7 \r\n"
      "\"Last\", 15 , 15 , 0 , 30 , 0 , 1 , 3 , 1 , 128 , 0 , 0 , 0 , 2 \r\n";
  writeFileBytes(game.dir() / std::string(sample::kExtraDbFile), {text.begin(), text.end()});
  TerminalSession session(editorOptions(game.dir(), {"GAME1.DBS"}));
  ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();
  EXPECT_TRUE(session.waitFor([&] {
    return session.trimmedRow(25).find("ItemOthr.DB: 2 records skipped, the first at line 2") != std::string::npos;
  })) << session.dump();
  EXPECT_TRUE(quitWithoutSaving(session));
}

}  // namespace
}  // namespace e2e
