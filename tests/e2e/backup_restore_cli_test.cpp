// --restore from the shell, in the real binary: a save through --apply keeps the game's
// copy, --restore --dry-run names it and the field it would change, --restore puts it
// back (the edited file kept first), and the command lines it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/save_backup.h"
#include "support/editor_run.h"

namespace e2e {
namespace {

// Drives the real binary in a sample game folder and judges it by exit status, printed text and
// the bytes left on disk. The first test is a chain, where each command works on the files the one
// before left, so its order matters. The second runs a table of refused command lines against one
// folder.
TEST(RestoreCommand, PutsBackTheCopyASaveKept) {
  SampleGame game;
  const auto original = readFileBytes(game.gameFile(0));
  const std::string edits = R"({"characters": [{"index": 3, "hitPoints": {"current": 77}}]})";
  ASSERT_EQ(runCommandLine(game.dir(), "--apply - GAME1.DBS", edits).status, 0);
  const auto edited = readFileBytes(game.gameFile(0));
  const auto kept = data::backupsOf(game.gameFile(0));
  // Has to stop the test on failure, since kept[0] is read next.
  ASSERT_EQ(kept.size(), 1u);
  const std::string copy = "V7BACKUP/" + kept[0].path.filename().string();

  const CommandRun listed = runCommandLine(game.dir(), "--backups GAME1.DBS");
  EXPECT_NE(listed.out.find("To put one back: v7edit --restore [--dry-run] GAME1.DBS [COPY]"), std::string::npos)
      << listed.out;

  // No COPY is given, so the one copy kept by the save is taken.
  const CommandRun dry = runCommandLine(game.dir(), "--restore --dry-run GAME1.DBS");
  EXPECT_EQ(dry.status, 0) << dry.err;
  // The field reads from the game as it stands to the copy: the edit set 77, and restoring brings
  // back 12345.
  EXPECT_EQ(dry.out, "Would put back \"" + copy + "\" over \"GAME1.DBS\"\n"
                     "Character 3: Hit points: 77/12345 -> 12345/12345\n");
  EXPECT_EQ(readFileBytes(game.gameFile(0)), edited);

  // The name is typed in lower case, yet the output below must give it as on the disk.
  const CommandRun restored = runCommandLine(game.dir(), "--restore game1.dbs " + copy);
  EXPECT_EQ(restored.status, 0) << restored.err;
  EXPECT_EQ(restored.err, "");
  EXPECT_EQ(readFileBytes(game.gameFile(0)), original);
  const auto copies = data::backupsOf(game.gameFile(0));
  // Restoring keeps a copy too, so one becomes two, the older first.
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(readFileBytes(copies[0].path), original);  // the copy stays
  EXPECT_EQ(readFileBytes(copies[1].path), edited);    // the file as it stood
  EXPECT_EQ(restored.out, "Put back \"" + copy + "\" over \"GAME1.DBS\" (backup of the file as it stood: \"V7BACKUP/" +
                              copies[1].path.filename().string() + "\")\n");
}

TEST(RestoreCommand, RefusedCommandLinesWriteNothing) {
  SampleGame game;
  const auto original = readFileBytes(game.gameFile(0));
  std::filesystem::create_directory(game.dir() / "V7BACKUP");
  // The copy holds another game's bytes, so a restore that wrongly went through would show in the
  // comparison with the original.
  writeFileBytes(game.dir() / "V7BACKUP/GAME1.DBS.20261220-120000", readFileBytes(game.gameFile(1)));
  struct Case {
    const char* args;
    int status;
    const char* says;
  };
  // Status 2 goes with arguments that don't fit together, 1 with a well-formed request that can't
  // be met.
  const Case cases[] = {
      {"--restore", 2, "--restore needs a SAVEFILE and at most one COPY"},
      {"--restore GAME1.DBS A B", 2, "--restore needs a SAVEFILE and at most one COPY"},
      {"--restore --no-backup GAME1.DBS", 2, "--no-backup does not go with it"},
      {"--restore --print GAME1.DBS", 2, "do not go together"},
      {"--restore camp3.dbs", 1, "no copies of camp3.dbs in V7BACKUP: nothing to put back"},
      {"--restore GAME1.DBS QUEST2.DBS", 2, "\"QUEST2.DBS\" is not one of the copies of GAME1.DBS"},
      {"--restore SCENARIO.DBS", 1, "is a data file of the game, not a saved game"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const CommandRun run = runCommandLine(game.dir(), c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(readFileBytes(game.gameFile(0)), original);
  }
}

}  // namespace
}  // namespace e2e
