// The copies kept before the first save of each run, from the terminal: S and X name
// the copy, which holds the file as loaded; two sessions with the game saving between
// them keep both files; --no-backup keeps none; a copy that cannot be made stops the
// save; --backups lists them; the chooser lists no folder and .BAK only among all files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/save_backup.h"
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

// Rows 23 to 25, where a save stopped for want of a copy says why, read as one text:
// a message broken at a blank reads as it was written.
std::string bottomRows(const TerminalSession& session) {
  return session.trimmedRow(23) + " " + session.trimmedRow(24) + " " + session.trimmedRow(25);
}

std::vector<data::BackupCopy> copiesOf(const fs::path& game) { return data::backupsOf(game); }

TEST(Backup, ExitNamesTheCopyWhichHoldsTheFileAsLoaded) {
  struct Case {
    const char* typed;
    const char* file;
  };
  // CAMP3.DBS opens camp3.dbs, whose copy follows the name on the disk.
  const Case cases[] = {{"GAME1.DBS", "GAME1.DBS"}, {"CAMP3.DBS", "camp3.dbs"}};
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
    const auto copies = copiesOf(file);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].path.filename().string().rfind(std::string(c.file) + ".", 0), 0u);
    EXPECT_TRUE(aRowReads(session, "Saved, Now Exiting (backup: V7BACKUP/" + copies[0].path.filename().string() + ")"))
        << session.dump();
    EXPECT_EQ(readFileBytes(copies[0].path), original);
    EXPECT_NE(readFileBytes(file), original);
  }
}

// Run from the folder above the game's, S and X name the copy as it is reached from
// there, and so does --backups: a cp of the name given puts the copy back.
TEST(Backup, FromAnotherDirectoryTheCopyIsNamedAsReachableFromThere) {
  SampleGame game;
  const fs::path from = game.dir().parent_path();
  const std::string folder = game.dir().filename().string();
  const fs::path file = game.gameFile(0);
  const auto original = readFileBytes(file);
  TerminalSession session(editorOptions(from, {folder + "/GAME1.DBS"}));
  editAndOpenTheMenu(session);
  session.send("S");
  ASSERT_TRUE(session.waitForRow(5, "Saved, Hit a key")) << session.dump();
  const auto copies = copiesOf(file);
  ASSERT_EQ(copies.size(), 1u);
  const std::string named = folder + "/V7BACKUP/" + copies[0].path.filename().string();
  EXPECT_EQ(session.trimmedRow(6), "(backup: " + named + ")") << session.dump();
  EXPECT_EQ(readFileBytes(from / named), original);
  session.send(" ");
  ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();
  session.send("\x1b");
  ASSERT_TRUE(session.waitForRow(1, std::string(kSaveMenu[0]))) << session.dump();
  session.send("X");
  ASSERT_TRUE(session.waitForExit().has_value()) << session.dump();
  EXPECT_TRUE(aRowReads(session, "Saved, Now Exiting (backup: " + named + ")")) << session.dump();

  const CommandRun listed = runCommandLine(from, "--backups " + folder + "/GAME1.DBS");
  EXPECT_EQ(listed.status, 0);
  const std::string second = listed.out.substr(listed.out.find('\n') + 1);
  EXPECT_EQ(second.rfind(named + "  ", 0), 0u) << listed.out;
}

// Edit and save; the game then saves (bytes before the records change); edit and save
// again: the second save goes through, and both the file before the first edit and the
// file as the second session found it are kept.
TEST(Backup, TwoSessionsWithTheGameSavingBetweenKeepBothFiles) {
  SampleGame game;
  const fs::path file = game.gameFile(0);
  const auto original = readFileBytes(file);
  {
    TerminalSession first(editorOptions(game.dir(), {"GAME1.DBS"}));
    editAndOpenTheMenu(first);
    first.send("S");
    ASSERT_TRUE(first.waitForRow(5, "Saved, Hit a key")) << first.dump();
    const auto copies = copiesOf(file);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(first.trimmedRow(6), "(backup: V7BACKUP/" + copies[0].path.filename().string() + ")") << first.dump();
    first.send(" ");
    ASSERT_TRUE(waitForSheet(first, 1)) << first.dump();
    first.send("\x1b");
    ASSERT_TRUE(first.waitForRow(1, std::string(kSaveMenu[0]))) << first.dump();
    first.send("Q");
    ASSERT_TRUE(first.waitForExit().has_value()) << first.dump();
  }
  auto played = readFileBytes(file);
  played[100] ^= 0xFF;  // the game's own save, before the party
  writeFileBytes(file, played);

  TerminalSession second(editorOptions(game.dir(), {"GAME1.DBS"}));
  editAndOpenTheMenu(second);
  second.send("X");
  const auto status = second.waitForExit();
  ASSERT_TRUE(status.has_value()) << second.dump();
  EXPECT_EQ(status->code, 0);
  EXPECT_FALSE(second.screenContains("Not saved")) << second.dump();
  const auto copies = copiesOf(file);
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(readFileBytes(copies[0].path), original);
  EXPECT_EQ(readFileBytes(copies[1].path), played);
  EXPECT_TRUE(aRowReads(second, "Saved, Now Exiting (backup: V7BACKUP/" + copies[1].path.filename().string() + ")"))
      << second.dump();
}

TEST(Backup, NoBackupSavesWithoutOne) {
  SampleGame game;
  TerminalSession session(editorOptions(game.dir(), {"--no-backup", "GAME1.DBS"}));
  editAndOpenTheMenu(session);
  session.send("X");
  ASSERT_TRUE(session.waitForExit().has_value()) << session.dump();
  EXPECT_TRUE(aRowReads(session, "Saved, Now Exiting")) << session.dump();
  EXPECT_FALSE(fs::exists(game.dir() / "V7BACKUP"));
  for (const auto& entry : fs::directory_iterator(game.dir())) {
    EXPECT_NE(entry.path().extension(), ".BAK") << entry.path();
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
  }
}

// Neither S nor X writes the game while no copy can be made (here a file stands where
// the folder goes); the edits stay, and both files are as they were.
TEST(Backup, NoSaveWhileNoCopyCanBeMade) {
  SampleGame game;
  const fs::path file = game.gameFile(0);
  const auto original = readFileBytes(file);
  const std::vector<unsigned char> other(4000, 0x5A);
  writeFileBytes(game.dir() / "V7BACKUP", other);
  TerminalSession session(editorOptions(game.dir(), {"GAME1.DBS"}));
  editAndOpenTheMenu(session);
  for (const char* key : {"S", "X"}) {
    SCOPED_TRACE(key);
    session.send(key);
    ASSERT_TRUE(session.waitFor([&] { return bottomRows(session).find("Hit a key") != std::string::npos; }))
        << session.dump();
    const std::string bottom = bottomRows(session);
    EXPECT_EQ(bottom.find("Not saved: no backup, cannot create \""), 0u) << session.dump();
    EXPECT_NE(bottom.find("V7BACKUP/.v7edit-"), std::string::npos) << session.dump();
    EXPECT_NE(bottom.find("Not a directory"), std::string::npos) << session.dump();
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
  EXPECT_EQ(readFileBytes(game.dir() / "V7BACKUP"), other);
}

// A shell's file-size limit cuts the copy short: no copy, no save, no half copy.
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
  EXPECT_TRUE(copiesOf(file).empty());
  for (const auto& entry : fs::directory_iterator(game.dir() / "V7BACKUP")) ADD_FAILURE() << "left " << entry.path();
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

// After a save the folder of copies stands beside the games; the chooser lists no
// folder, and a .BAK file (of an older version) only among all files.
TEST(Backup, TheChooserListsNoFolderAndBakOnlyAmongAllFiles) {
  SampleGame game;
  writeFileBytes(game.dir() / "GAME1.BAK", readFileBytes(game.gameFile(0)));
  TerminalSession session(editorOptions(game.dir(), {"GAME1.DBS"}));
  editAndOpenTheMenu(session);
  session.send("S");
  ASSERT_TRUE(session.waitForRow(5, "Saved, Hit a key")) << session.dump();
  ASSERT_TRUE(fs::is_directory(game.dir() / "V7BACKUP"));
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

// --backups of a game that is not there fails, with the reason, whether or not copies
// of that name are kept (those are listed: they are what a lost game is put back from).
TEST(Backup, TheBackupsCommandOfAGameThatIsNotThereFails) {
  SampleGame game;
  fs::create_directory(game.dir() / "V7BACKUP");
  writeFileBytes(game.dir() / "V7BACKUP/GONE.DBS.20261221-003015", readFileBytes(game.gameFile(0)));
  struct Case {
    const char* game;
    int status;
    const char* listStarts;
    const char* error;  // in what goes to stderr; empty: nothing goes there
  };
  const Case cases[] = {
      {"GAME1.DBS", 0, "No copies of GAME1.DBS in V7BACKUP.\n", ""},
      {"NOPE.DBS", 1, "No copies of NOPE.DBS in V7BACKUP.\n", "\"NOPE.DBS\": No such file or directory"},
      {"GONE.DBS", 1, "Copies of GONE.DBS in V7BACKUP, oldest first:\nV7BACKUP/GONE.DBS.20261221-003015  ",
       "\"GONE.DBS\": No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game);
    const CommandRun run = runCommandLine(game.dir(), std::string("--backups ") + c.game);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out.rfind(c.listStarts, 0), 0u) << run.out;
    if (*c.error == '\0') {
      EXPECT_EQ(run.err, "");
    } else {
      EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    }
  }
}

// --backups lists the copies oldest first, with their time, size and how far their
// party is from the game now, and the other bytes that differ, in columns that a "-2"
// copy's longer name keeps in line; copying one back restores the game.
TEST(Backup, TheBackupsCommandListsTheCopiesAndOneCopiedBackRestoresTheGame) {
  SampleGame game;
  const fs::path file = game.gameFile(0);
  const auto original = readFileBytes(file);
  EXPECT_EQ(runCommandLine(game.dir(), "--backups GAME1.DBS").out, "No copies of GAME1.DBS in V7BACKUP.\n");
  const fs::path folder = game.dir() / "V7BACKUP";
  fs::create_directory(folder);
  writeFileBytes(folder / "GAME1.DBS.20261221-003015", original);
  auto edited = original;
  edited[recordOffset(edited.size(), 2) + 24] ^= 1;  // hit points of character 2
  edited[recordOffset(edited.size(), 2) + 368] ^= 1;  // and its strength
  writeFileBytes(folder / "GAME1.DBS.20261221-003015-2", edited);
  writeFileBytes(folder / "GAME1.DBS.20261220-235959", std::vector<unsigned char>(100, 0));
  writeFileBytes(folder / "QUEST2.DBS.20261221-003015", original);
  auto outside = original;
  outside[0] ^= 1;  // bytes the editor never writes
  outside[recordOffset(outside.size(), 1) - 1] ^= 1;  // the last before the party
  writeFileBytes(folder / "GAME1.DBS.20261221-003016", outside);

  const CommandRun listed = runCommandLine(game.dir(), "--backups game1.dbs");
  EXPECT_EQ(listed.status, 0);
  ASSERT_EQ(original.size(), 5336u);
  EXPECT_EQ(listed.out,
            "Copies of GAME1.DBS in V7BACKUP, oldest first:\n"
            "V7BACKUP/GAME1.DBS.20261220-235959    2026-12-20 23:59:59   100 bytes  not compared: "
            "\"V7BACKUP/GAME1.DBS.20261220-235959\" is too short: 100 bytes, 4 characters need 2336\n"
            "V7BACKUP/GAME1.DBS.20261221-003015    2026-12-21 00:30:15  5336 bytes  same party\n"
            "V7BACKUP/GAME1.DBS.20261221-003015-2  2026-12-21 00:30:15  5336 bytes  2 fields differ\n"
            "V7BACKUP/GAME1.DBS.20261221-003016    2026-12-21 00:30:16  5336 bytes  same party, 2 other bytes differ\n"
            "To put one back: v7edit --restore [--dry-run] game1.dbs [COPY] (without COPY, the newest)\n")
      << listed.out;

  // As the README says: copy it back over the game.
  fs::copy_file(folder / "GAME1.DBS.20261221-003015-2", file, fs::copy_options::overwrite_existing);
  EXPECT_EQ(runCommandLine(game.dir(), "--diff V7BACKUP/GAME1.DBS.20261221-003015-2 GAME1.DBS").status, 0);
}

}  // namespace
}  // namespace e2e
