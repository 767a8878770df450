// --restore on the sample game: which copy goes back (the newest, or the one named by
// its name or a path to it), what is refused with the game left as it was, the exit
// statuses, and a dry run that names the copy and the fields it would change.
#include "app/backup_restore.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "console/faulty_file_calls.h"
#include "data/save_backup.h"
#include "sample_game.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using test_support::Bytes;
using test_support::readFileBytes;
using test_support::writeFileBytes;

// 2026-12-21 00:30:15 UTC.
constexpr std::time_t kTime = 1797813015;
// Offset 3608: the party starts at 3000, one 584-byte record takes it to the second character at
// 3584, and the hit points lie 24 bytes into that record. A change in the size of a record or of
// what precedes the party moves it.
constexpr int kHitPointsOfCharacter2 = 3000 + 584 + 24;  // in GAME1.DBS

// Each test gets its own folder with the sample game and two copies in V7BACKUP that differ from
// it in known ways: the older one changes a field of the party, the newer one a byte outside it.
// The contents tell which copy was put back.
class RestoreTest : public ::testing::Test {
 protected:
  RestoreTest() {
    sample::writeSampleGame(dir.path());
    fs::create_directory(dir / "V7BACKUP");
    // A word with its low byte first: 77 then 0 reads as 77, the figure the dry run has to print.
    older[kHitPointsOfCharacter2] = 77;
    older[kHitPointsOfCharacter2 + 1] = 0;
    // Flipping all the bits makes the byte differ whatever value the sample game holds there.
    newer[10] ^= 0xFF;  // outside the party
    writeFileBytes(olderCopy, older);
    writeFileBytes(newerCopy, newer);
  }

  // The two streams are kept apart, so that a test can tell that a refusal went to err and left
  // out empty.
  struct Run {
    int status;
    std::string out;
    std::string err;
  };
  // Runs the command for a party of four at a fixed time. kTime is later than the stamps in both
  // copies' names, so a backup made by the run comes last in backupsOf(). A test that needs a
  // failing file passes its own calls.
  Run restore(const std::string& game, std::optional<std::string> copy, bool dryRun = false,
              console::FileCalls& calls = console::systemFileCalls()) {
    std::ostringstream out, err;
    const int status = restoreBackupCommand(game, copy, PartyWriteOptions{4, true, dryRun}, out, err, calls, kTime);
    return {status, out.str(), err.str()};
  }
  std::string gamePath() const { return (dir / "GAME1.DBS").string(); }
  std::size_t copyCount() const { return data::backupsOf(dir / "GAME1.DBS").size(); }

  // The order of these members matters: they are initialised from top to bottom before the
  // constructor's body runs. The paths are built from dir, and older and newer start as copies of
  // original.
  test_support::TempDir dir{"restore"};
  const Bytes original = sample::saveGameBytes(0);
  Bytes older = original;
  Bytes newer = original;
  const fs::path olderCopy = dir / "V7BACKUP/GAME1.DBS.20261220-120000";
  // Both names carry the same second, so only the -2 at the end makes this one the newer.
  const fs::path newerCopy = dir / "V7BACKUP/GAME1.DBS.20261220-120000-2";
};

TEST_F(RestoreTest, PutsBackTheNewestCopyOrTheOneNamed) {
  struct Case {
    const char* name;
    std::optional<std::string> copy;
    bool older;
  };
  // The last column says whose bytes must end up in the game: true for the older copy, false for
  // the newer. Naming the older one shows that COPY overrides the choice of the newest.
  const Case cases[] = {
      {"without COPY, the newest", std::nullopt, false},
      {"its file name", "GAME1.DBS.20261220-120000", true},
      {"as --backups names it, from the game's folder", "V7BACKUP/GAME1.DBS.20261220-120000", true},
      {"a DOS path", "V7BACKUP\\GAME1.DBS.20261220-120000-2", false},
      {"its whole path", (dir / "V7BACKUP/GAME1.DBS.20261220-120000").string(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before left a copy's bytes in the game, so it is put back to the original.
    // Otherwise the backup compared below would hold the wrong bytes.
    writeFileBytes(dir / "GAME1.DBS", original);
    const Run run = restore(gamePath(), c.copy);
    EXPECT_EQ(run.status, kExitDone) << run.err;
    EXPECT_EQ(readFileBytes(dir / "GAME1.DBS"), c.older ? older : newer);
    const auto copies = data::backupsOf(dir / "GAME1.DBS");
    // The two copies from the fixture and the one this run made. The check has to stop the test,
    // as back() on an empty list is undefined.
    ASSERT_EQ(copies.size(), 3u);  // the game as it stood, kept
    EXPECT_EQ(readFileBytes(copies.back().path), original);
    EXPECT_EQ(run.out, "Put back \"" + (c.older ? olderCopy : newerCopy).string() + "\" over \"" + gamePath() +
                           "\" (backup of the file as it stood: \"" + copies.back().path.string() + "\")\n");
    // Without this the next case would find four copies instead of three.
    fs::remove(copies.back().path);
  }
}

TEST_F(RestoreTest, RefusalsAndFaultsLeaveTheGameAsItWas) {
  // The decoys hold the same bytes as a real copy and do exist, so what refuses them is their name
  // or their folder. The copy of SCENARIO.DBS is there so that its case is not refused merely for
  // having no copy.
  fs::create_directory(dir / "other");
  writeFileBytes(dir / "other/GAME1.DBS.20261220-120000", older);
  writeFileBytes(dir / "V7BACKUP/QUEST2.DBS.20261220-120000", older);
  writeFileBytes(dir / "V7BACKUP/SCENARIO.DBS.20261220-120000", older);
  test_support::FaultyFileCalls failingWrite;
  // The fault is set on the name part .restore, not on GAME1.DBS, and the game must still hold its
  // old bytes after the failed write.
  failingWrite.failCall(test_support::FaultyFileCalls::Call::kPwrite, EIO, ".restore");
  struct Case {
    const char* name;
    std::string game;
    std::optional<std::string> copy;
    // A reference, so failingWrite has to outlive the table; it is declared before it.
    console::FileCalls& calls;
    int status;
    std::string says;
  };
  const std::string scenario = (dir / "SCENARIO.DBS").string();
  // A COPY that does not belong to the game is a bad request; a game that cannot take a copy, or a
  // failed write, is file trouble.
  const Case cases[] = {
      {"another game's copy", gamePath(), "QUEST2.DBS.20261220-120000", console::systemFileCalls(), kExitBadRequest,
       "\"QUEST2.DBS.20261220-120000\" is not one of the copies of GAME1.DBS in V7BACKUP"},
      {"the game itself", gamePath(), gamePath(), console::systemFileCalls(), kExitBadRequest,
       "is not one of the copies of GAME1.DBS"},
      {"a copy's name outside V7BACKUP", gamePath(), (dir / "other/GAME1.DBS.20261220-120000").string(),
       console::systemFileCalls(), kExitBadRequest, "is not one of the copies of GAME1.DBS"},
      {"no such copy", gamePath(), "GAME1.DBS.20261220-120001", console::systemFileCalls(), kExitBadRequest,
       "is not one of the copies"},
      {"a data file of the game", scenario, std::nullopt, console::systemFileCalls(), kExitFileTrouble,
       "\"" + scenario + "\" is a data file of the game, not a saved game: nothing was put back"},
      {"a write that fails", gamePath(), std::nullopt, failingWrite, kExitFileTrouble,
       "not put back: cannot write"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Read anew for each case, because one of them names SCENARIO.DBS instead of the saved game.
    const Bytes before = readFileBytes(c.game);
    const Run run = restore(c.game, c.copy, false, c.calls);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(readFileBytes(c.game), before);
  }
  // With no COPY given and no copies to choose from, the status is file trouble, not a bad
  // request. The message repeats the file name in the case it was given.
  const Run none = restore((dir / "camp3.dbs").string(), std::nullopt);
  EXPECT_EQ(none.status, kExitFileTrouble);
  EXPECT_EQ(none.err, "v7edit: no copies of camp3.dbs in V7BACKUP: nothing to put back\n");
}

TEST_F(RestoreTest, ADryRunNamesTheCopyAndTheFieldsItWouldChangeAndWritesNothing) {
  // The expected line is built from the sample's own record. Only the current hit points change,
  // so the same maximum stands on both sides of the arrow.
  const data::CharacterRecord second = sample::character(0, 2);
  const std::string maximum = std::to_string(second.maxHitPoints());
  struct Case {
    const char* name;
    std::optional<std::string> copy;
    std::string out;
  };
  const Case cases[] = {
      {"a field of the party", "GAME1.DBS.20261220-120000",
       "Would put back \"" + olderCopy.string() + "\" over \"" + gamePath() + "\"\nCharacter 2: Hit points: " +
           std::to_string(second.hitPoints()) + "/" + maximum + " -> 77/" + maximum + "\n"},
      {"a byte outside the party", std::nullopt,
       "Would put back \"" + newerCopy.string() + "\" over \"" + gamePath() +
           "\"\nThe party is the same; other bytes of the file differ\n"},
  };
  // The game needs no reset between these cases, since a dry run must leave both the file and the
  // number of copies as they were.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Run run = restore(gamePath(), c.copy, true);
    EXPECT_EQ(run.status, kExitDone) << run.err;
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(readFileBytes(dir / "GAME1.DBS"), original);
    EXPECT_EQ(copyCount(), 2u);
  }
  // The game now equals the newest copy. The real run must then behave like the dry one: status
  // done, the same message, and no third copy made.
  writeFileBytes(dir / "GAME1.DBS", newer);
  for (const bool dryRun : {true, false}) {
    SCOPED_TRACE(dryRun ? "dry run, the game holding the copy" : "the game holding the copy");
    const Run same = restore(gamePath(), std::nullopt, dryRun);
    EXPECT_EQ(same.status, kExitDone);
    EXPECT_EQ(same.out, "Nothing to change: \"" + gamePath() + "\" already holds the bytes of \"" +
                            newerCopy.string() + "\"\n");
    EXPECT_EQ(copyCount(), 2u);
  }
}

}  // namespace
}  // namespace app
