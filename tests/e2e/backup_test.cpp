// The backup before the first save, from the terminal: X names it and it holds the file
// as loaded; --no-backup makes none; a backup of another game or a file-size limit
// stops the save; the chooser lists the backup only among all files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/editor_run.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Some row reads exactly the text, trailing blanks dropped.
bool aRowReads(const TerminalSession& session, const std::string& text) {
  for (int row = 1; row <= session.rows(); ++row) {
    if (session.trimmedRow(row) == text) return true;
  }
  return false;
}

// The rows 23 to 25, where a save stopped for want of a backup says why.
std::string bottomRows(const TerminalSession& session) {
  return session.rowText(23) + session.rowText(24) + session.rowText(25);
}

TEST(Backup, ExitNamesTheBackupWhichHoldsTheFileAsLoaded) {
  struct Case {
    const char* typed;
    const char* file;
    const char* backup;
  };
  // CAMP3.DBS opens camp3.dbs, whose backup follows the name on the disk.
  const Case cases[] = {{"GAME1.DBS", "GAME1.DBS", "GAME1.BAK"}, {"CAMP3.DBS", "camp3.dbs", "camp3.bak"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    SampleGame game;
    const fs::path file = game.dir() / c.file;
    const auto original = readFileBytes(file);
    TerminalSession session(editorOptions(game.dir(), {c.typed}));
    editAndOpenTheMenu(session);
    session.send("X");
    const auto status = session.waitForExit();
    ASSERT_TRUE(status.has_value()) << session.dump();
    EXPECT_EQ(status->code, 0);
    EXPECT_TRUE(aRowReads(session, std::string("Saved, Now Exiting (backup: ") + c.backup + ")")) << session.dump();
    EXPECT_EQ(readFileBytes(game.dir() / c.backup), original);
    EXPECT_NE(readFileBytes(file), original);
  }
}

TEST(Backup, NoBackupSavesWithoutOne) {
  SampleGame game;
  TerminalSession session(editorOptions(game.dir(), {"--no-backup", "GAME1.DBS"}));
  editAndOpenTheMenu(session);
  session.send("X");
  ASSERT_TRUE(session.waitForExit().has_value()) << session.dump();
  EXPECT_TRUE(aRowReads(session, "Saved, Now Exiting")) << session.dump();
  EXPECT_FALSE(fs::exists(game.dir() / "GAME1.BAK"));
  for (const auto& entry : fs::directory_iterator(game.dir())) {
    EXPECT_NE(entry.path().extension(), ".BAK") << entry.path();
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
  }
}

// Neither S nor X writes the game while the backup would go over another game's; the
// edits stay, and both files are as they were.
TEST(Backup, ABackupOfAnotherGameIsNotWrittenOver) {
  SampleGame game;
  const fs::path file = game.gameFile(0);
  const auto original = readFileBytes(file);
  const std::vector<unsigned char> other(4000, 0x5A);
  writeFileBytes(game.dir() / "GAME1.BAK", other);
  TerminalSession session(editorOptions(game.dir(), {"GAME1.DBS"}));
  editAndOpenTheMenu(session);
  for (const char* key : {"S", "X"}) {
    SCOPED_TRACE(key);
    session.send(key);
    ASSERT_TRUE(session.waitFor([&] { return bottomRows(session).find("Hit a key") != std::string::npos; }))
        << session.dump();
    const std::string bottom = bottomRows(session);
    EXPECT_EQ(bottom.find("Not saved: no backup, \""), 0u) << session.dump();
    EXPECT_NE(bottom.find("GAME1.BAK\" is not a copy of this saved game; it was kept"), std::string::npos)
        << session.dump();
    EXPECT_NE(bottom.find("Nothing was written; your edits are still here."), std::string::npos) << session.dump();
    EXPECT_FALSE(session.screenContains("Saved,")) << session.dump();
    session.send(" ");
    ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();
    EXPECT_TRUE(session.running());
    EXPECT_EQ(session.rowText(3, 25, 51), "[H]it Points:    123/   123") << "the edit is still there";
    session.send("\x1b");
    ASSERT_TRUE(session.waitForRow(1, std::string(kSaveMenu[0]))) << session.dump();
  }
  EXPECT_EQ(readFileBytes(file), original);
  EXPECT_EQ(readFileBytes(game.dir() / "GAME1.BAK"), other);
}

// A shell's file-size limit cuts the copy short: no backup, no save, no half copy.
TEST(Backup, AFileSizeLimitStopsTheBackupAndTheSave) {
  SampleGame game;
  const fs::path file = game.gameFile(0);
  const auto original = readFileBytes(file);
  SessionOptions options = editorOptions(game.dir(), {});
  options.argv = {"/bin/sh", "-c", "ulimit -f 2 && exec \"$0\" \"$@\"", V7EDIT_BINARY, "GAME1.DBS"};
  TerminalSession session(options);
  editAndOpenTheMenu(session);
  session.send("X");
  ASSERT_TRUE(session.waitFor([&] { return bottomRows(session).find("Hit a key") != std::string::npos; }))
      << session.dump();
  EXPECT_NE(bottomRows(session).find("Not saved: no backup, cannot write"), std::string::npos) << session.dump();
  EXPECT_NE(bottomRows(session).find("File too large"), std::string::npos) << session.dump();
  EXPECT_EQ(readFileBytes(file), original);
  EXPECT_FALSE(fs::exists(game.dir() / "GAME1.BAK"));
  EXPECT_FALSE(fs::exists(game.dir() / ".GAME1.BAK.tmp"));
  session.send(" ");
  EXPECT_TRUE(waitForSheet(session, 1)) << session.dump();
  EXPECT_TRUE(session.running());
}

// The chooser's list rows from the top, as the names' display forms.
bool listShows(const TerminalSession& session, const std::vector<std::string>& names) {
  for (std::size_t o = 0; o < names.size(); ++o) {
    if (session.rowText(2 + static_cast<int>(o), 66, 77) != names[o]) return false;
  }
  return session.rowText(2 + static_cast<int>(names.size()), 66, 77) == std::string(12, ' ');
}

TEST(Backup, TheChooserListsItAmongAllFilesOnly) {
  SampleGame game;
  TerminalSession session(editorOptions(game.dir(), {"GAME1.DBS"}));
  editAndOpenTheMenu(session);
  session.send("S");
  ASSERT_TRUE(session.waitForRow(5, "Saved, Hit a key")) << session.dump();
  ASSERT_TRUE(fs::exists(game.dir() / "GAME1.BAK"));
  session.send(" ");
  ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();

  session.send("F");
  ASSERT_TRUE(session.waitFor([&] { return listShows(session, {"CAMP3   .DBS", "GAME1   .DBS", "QUEST2  .DBS"}); }))
      << session.dump();
  session.send("\t");
  ASSERT_TRUE(session.waitFor([&] {
    return listShows(session, {"CAMP3   .DBS", "GAME1   .BAK", "GAME1   .DBS", "ITEMOTHR.DB ", "MSG     .DBS",
                               "NEWGAME .DBS", "ORIG    .DBS", "PCFILE  .DBS", "QUEST2  .DBS", "SCENARIO.DBS"});
  })) << session.dump();
  session.send("\x1b");
  EXPECT_TRUE(waitForSheet(session, 1)) << session.dump();
}

}  // namespace
}  // namespace e2e
