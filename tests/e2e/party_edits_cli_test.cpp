// The commands that write a saved game from the shell, in the real binary: --apply with
// the edits on standard input, --copy-character, and the command lines they refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "data/save_backup.h"
#include "support/editor_run.h"

namespace e2e {
namespace {

TEST(PartyEditsCommand, AppliesEditsFromStandardInput) {
  SampleGame game;
  const auto before = readFileBytes(game.gameFile(0));
  const std::string edits = R"({"characters": [{"index": 3, "hitPoints": {"current": 77}}]})";

  const CommandRun dry = runCommandLine(game.dir(), "--apply --dry-run - GAME1.DBS", edits);
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(dry.out, "Character 3: Hit points: 12345/12345 -> 77/12345\n");
  EXPECT_EQ(readFileBytes(game.gameFile(0)), before);

  const CommandRun applied = runCommandLine(game.dir(), "--apply - game1.dbs", edits);
  EXPECT_EQ(applied.status, 0) << applied.err;
  EXPECT_NE(applied.out.find("(backup: "), std::string::npos) << applied.out;
  const auto copies = data::backupsOf(game.gameFile(0));
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(readFileBytes(copies[0].path), before);
  const CommandRun diff = runCommandLine(game.dir(), "--diff V7BACKUP/" + copies[0].path.filename().string() + " GAME1.DBS");
  EXPECT_EQ(diff.out, dry.out);

  const CommandRun refused = runCommandLine(game.dir(), "--apply - GAME1.DBS",
                                     R"({"characters": [{"index": 3, "hitPoints": {"current": 40000}}]})");
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("characters[0].hitPoints.current: 40000 is outside 1 to 32767"),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(refused.out, "");
}

// What once ended the program on a signal or filled the memory exits with the status
// a script reads: 1 for a document that cannot be read, 2 for one that does not fit.
TEST(PartyEditsCommand, DocumentsThatCannotBeUsedExitWithTheirStatus) {
  SampleGame game;
  const auto before = readFileBytes(game.gameFile(0));
  struct Case {
    const char* what;
    std::string args;
    std::string input;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"a number too large for a double", "--apply - GAME1.DBS",
       R"({"characters": [{"index": 1, "hitPoints": {"current": 1e999}}]})", 2, "1e999 is outside"},
      {"100000 arrays in one another", "--apply - GAME1.DBS",
       std::string(100000, '[') + std::string(100000, ']'), 2, "nested more than 16 deep"},
      {"a key given twice", "--apply - GAME1.DBS", R"({"characters": [{"index": 1, "index": 2}]})", 2,
       "the key \"index\" is given twice"},
      {"a device without end", "--apply /dev/zero GAME1.DBS", "", 2, "larger than 16 MiB"},
      {"a directory", "--apply . GAME1.DBS", "", 1, "cannot read \".\": Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CommandRun run = runCommandLine(game.dir(), c.args, c.input);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(readFileBytes(game.gameFile(0)), before);
    EXPECT_FALSE(std::filesystem::exists(game.dir() / "V7BACKUP"));
  }
}

// The whole record reaches scripts: the report with its bytes goes back unchanged, and
// a byte set by its offset is the one byte that changes in the file.
TEST(PartyEditsCommand, TheReportGoesBackUnchangedAndSetsBytesByOffset) {
  SampleGame game;
  const auto before = readFileBytes(game.gameFile(0));
  const CommandRun report = runCommandLine(game.dir(), "--print --json GAME1.DBS");
  ASSERT_EQ(report.status, 0) << report.err;
  ASSERT_NE(report.out.find("\"bytes\": \""), std::string::npos) << report.out;
  const CommandRun unchanged = runCommandLine(game.dir(), "--apply - GAME1.DBS", report.out);
  EXPECT_EQ(unchanged.status, 0) << unchanged.err;
  EXPECT_EQ(unchanged.out, "Nothing to change in \"GAME1.DBS\"\n");
  EXPECT_EQ(readFileBytes(game.gameFile(0)), before);

  const CommandRun edited = runCommandLine(game.dir(), "--apply --no-backup - GAME1.DBS",
                                           R"({"characters": [{"index": 2, "bytes": {"450": 171}}]})");
  EXPECT_EQ(edited.status, 0) << edited.err;
  auto wanted = before;
  wanted[before.size() - kRecordSize * (kPartySize - 1) + 450] = 171;
  EXPECT_EQ(readFileBytes(game.gameFile(0)), wanted);
}

TEST(PartyEditsCommand, CopiesACharacterBetweenGames) {
  SampleGame game;
  const CommandRun copied = runCommandLine(game.dir(), "--copy-character QUEST2.DBS 1 GAME1.DBS 4");
  EXPECT_EQ(copied.status, 0) << copied.err;
  const auto copies = data::backupsOf(game.gameFile(0));
  ASSERT_EQ(copies.size(), 1u);
  const CommandRun diff = runCommandLine(game.dir(), "--diff V7BACKUP/" + copies[0].path.filename().string() + " GAME1.DBS");
  EXPECT_EQ(diff.status, 1);
  EXPECT_EQ(diff.out.rfind("Character 4: Name: Kesk -> ", 0), 0u) << diff.out;
  EXPECT_EQ(runCommandLine(game.dir(), "--copy-character --party 2 QUEST2.DBS 1 GAME1.DBS 3").status, 2);
}

// A document that changes nothing is said to, by the dry run as by the write, and the
// write leaves the file alone.
TEST(PartyEditsCommand, NothingToChangeIsSaidWithOrWithoutADryRun) {
  SampleGame game;
  const auto before = readFileBytes(game.gameFile(0));
  const std::string unchanged = R"({"characters": [{"index": 3, "hitPoints": {"current": 12345}}]})";
  for (const char* args : {"--apply --dry-run - GAME1.DBS", "--apply - GAME1.DBS"}) {
    SCOPED_TRACE(args);
    const CommandRun run = runCommandLine(game.dir(), args, unchanged);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Nothing to change in \"GAME1.DBS\"\n");
    EXPECT_EQ(run.err, "");
  }
  EXPECT_EQ(readFileBytes(game.gameFile(0)), before);
  EXPECT_FALSE(std::filesystem::exists(game.dir() / "V7BACKUP"));
}

// A document printed from another saved game is applied all the same, with a warning;
// one printed from the game itself, or with no file named, says nothing.
TEST(PartyEditsCommand, ADocumentOfAnotherGameIsAppliedWithAWarning) {
  SampleGame game;
  const auto document = [](const std::string& file) {
    return R"({"file": ")" + file + R"(", "characters": [{"index": 2, "hitPoints": {"current": 9}}]})";
  };
  const CommandRun applied = runCommandLine(game.dir(), "--apply --no-backup - GAME1.DBS", document("QUEST2.DBS"));
  EXPECT_EQ(applied.status, 0) << applied.err;
  EXPECT_EQ(applied.err,
            "v7edit: the document was printed from \"QUEST2.DBS\"; applying it to \"GAME1.DBS\" all the same\n");
  EXPECT_NE(runCommandLine(game.dir(), "--print GAME1.DBS").out.find("Hit points: 9/"), std::string::npos)
      << "applied all the same";

  struct Case {
    const char* from;
    const char* target;
  };
  for (const Case& c : {Case{"GAME1.DBS", "GAME1.DBS"}, Case{"GAME1.DBS", "game1.dbs"}, Case{"GAME1.DBS", "./GAME1.DBS"},
                        Case{"saves/game1.dbs", "GAME1.DBS"}}) {
    SCOPED_TRACE(std::string(c.from) + " into " + c.target);
    const CommandRun same = runCommandLine(game.dir(), std::string("--apply --dry-run - ") + c.target, document(c.from));
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.err, "");
  }
  const CommandRun noFile = runCommandLine(game.dir(), "--apply --dry-run - GAME1.DBS", R"({"characters": []})");
  EXPECT_EQ(noFile.err, "");
}

TEST(PartyEditsCommand, RefusesCommandLinesThatDoNotFit) {
  SampleGame game;
  const auto before = readFileBytes(game.gameFile(0));
  for (const char* args : {"--apply GAME1.DBS", "--apply - GAME1.DBS QUEST2.DBS", "--dry-run GAME1.DBS",
                           "--apply --print - GAME1.DBS", "--copy-character QUEST2.DBS 1 GAME1.DBS"}) {
    SCOPED_TRACE(args);
    const CommandRun run = runCommandLine(game.dir(), args, "{}");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("Try 'v7edit --help'"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
  }
  EXPECT_EQ(readFileBytes(game.gameFile(0)), before);
}

}  // namespace
}  // namespace e2e
