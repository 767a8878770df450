// The backup before the first save: its name, its bytes, the faults that stop it (and
// with it the save), and a backup already there that may or may not be replaced.
#include "data/save_backup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/faulty_file_calls.h"
#include "data/save_file.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace data {
namespace {

namespace fs = std::filesystem;
using test_support::patternedBytes;
using test_support::Bytes;
using test_support::readFileBytes;
using test_support::writeFileBytes;

constexpr std::size_t kLeadingBytes = 3000;
constexpr std::size_t kPartyBytes = 4 * 584;

TEST(BackupName, IsTheSavedGamesNameWithBakInItsCase) {
  struct Case {
    const char* savedGame;
    const char* backup;
  };
  const Case cases[] = {
      {"GAME1.DBS", "GAME1.BAK"},
      {"camp3.dbs", "camp3.bak"},
      {"Save.Dbs", "Save.Bak"},
      {"game1.DBS", "game1.BAK"},
      {"GAME1.dbs", "GAME1.bak"},
      {"gAmE.dBs", "gAmE.BAK"},
      {"GAME1", "GAME1.BAK"},
      {"quest", "quest.bak"},
      {"TRAILING.", "TRAILING.BAK"},
      {"dir/sub/GAME1.DBS", "dir/sub/GAME1.BAK"},
      {"two.dots.dbs", "two.dots.bak"},
      {"OLD.BAK", "OLD.BAK.BAK"},
      {"old.bak", "old.bak.bak"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.savedGame);
    EXPECT_EQ(backupPathFor(c.savedGame), fs::path(c.backup));
  }
}

// A saved game of 3000 bytes before four records, loaded with a backup due, and one
// edit in memory.
class Backup {
 public:
  Backup() { writeFileBytes(game, original); }

  SaveFile load() {
    SaveFile file = SaveFile::load(game, 4, records, calls);
    file.backUpBeforeFirstSave(backup);
    records[1].setWord(offset::kHitPoints, 321);
    return file;
  }
  Bytes edited() const {
    Bytes bytes = original;
    for (int i = 0; i < 4; ++i) std::copy(records[i].bytes.begin(), records[i].bytes.end(), bytes.begin() + kLeadingBytes + 584 * i);
    return bytes;
  }
  // The names in the directory, hidden ones too.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(temp.path())) found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  }

  test_support::TempDir temp{"bak"};
  const fs::path game = temp.path() / "GAME1.DBS";
  const fs::path backup = temp.path() / "GAME1.BAK";
  const Bytes original = patternedBytes(kLeadingBytes + kPartyBytes, 3);
  test_support::FaultyFileCalls calls;
  PartyRecords records{};
};

// Made once, before the first write: a second save with more edits leaves it as it was.
TEST(BackupBytes, AreTheFileAsLoadedAndStaySoThroughLaterSaves) {
  Backup b;
  fs::permissions(b.game, fs::perms::owner_read | fs::perms::owner_write);
  SaveFile file = b.load();
  EXPECT_TRUE(file.backupMade().empty());
  ASSERT_TRUE(file.save(b.records).saved);
  EXPECT_EQ(file.backupMade(), b.backup);
  EXPECT_EQ(readFileBytes(b.backup), b.original);
  EXPECT_EQ(readFileBytes(b.game), b.edited());

  b.records[2].setWord(offset::kHitPoints, 17);
  ASSERT_TRUE(file.save(b.records).saved);
  EXPECT_EQ(readFileBytes(b.backup), b.original);
  EXPECT_EQ(readFileBytes(b.game), b.edited());
  EXPECT_EQ(b.names(), (std::vector<std::string>{"GAME1.BAK", "GAME1.DBS"})) << "no temporary file left";
  EXPECT_EQ(fs::status(b.backup).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
      << "a private game gets a private backup";
}

// A file put in the game's place after the load and written over with the user's
// consent: the backup keeps what that write takes away.
TEST(BackupBytes, AreTheFileWrittenOverWhenTheUserAgreedToThat) {
  Backup b;
  SaveFile file = b.load();
  const Bytes other = patternedBytes(4000, 91);
  writeFileBytes(b.temp.path() / "new.tmp", other);
  fs::rename(b.temp.path() / "new.tmp", b.game);
  ASSERT_TRUE(file.saveOver(b.records).saved);
  EXPECT_EQ(readFileBytes(b.backup), other);
}

TEST(BackupBytes, ASavedGameLargerThanOnePieceOfTheCopyIsCopiedWhole) {
  Backup b;
  const Bytes large = patternedBytes(200'000 + kPartyBytes, 5);
  writeFileBytes(b.game, large);
  SaveFile file = b.load();
  ASSERT_TRUE(file.save(b.records).saved);
  EXPECT_EQ(readFileBytes(b.backup), large);
}

// Each fault of the copy stops the save before the saved game is touched, says why,
// and leaves no temporary file; once the fault is gone the next save makes the backup.
TEST(BackupFaults, StopTheSaveAndLeaveTheSavedGameAsItWas) {
  struct Case {
    const char* name;
    std::function<void(test_support::FaultyFileCalls&)> fault;
    std::vector<std::string> says;
    bool backupInPlace;  // the fault came after the rename
  };
  const Case cases[] = {
      {"the temporary file cannot be created",
       [](auto& c) {
         c.refuseWritingWith = EACCES;
         c.refusedName = ".GAME1.BAK.tmp";
       },
       {"cannot create \"", ".GAME1.BAK.tmp\": Permission denied"}, false},
      {"the disk is full", [](auto& c) { c.writeFaults = {{0, ENOSPC}}; },
       {"cannot write \"", "No space left on device"}, false},
      {"a write comes up short and the next fails", [](auto& c) { c.writeFaults = {{1000, 0}, {0, EFBIG}}; },
       {"cannot write", "File too large"}, false},
      {"the copy cannot be flushed", [](auto& c) { c.fsyncErrors = {EIO}; },
       {"cannot flush \"", ".GAME1.BAK.tmp\": Input/output error"}, false},
      {"the rename is refused", [](auto& c) { c.renameErrors = {EACCES}; },
       {"cannot rename the copy to \"", "GAME1.BAK\": Permission denied"}, false},
      {"the directory cannot be flushed", [](auto& c) { c.fsyncErrors = {0, EIO}; },
       {"cannot flush the directory \"", "Input/output error"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Backup b;
    SaveFile file = b.load();
    c.fault(b.calls);
    const SaveOutcome outcome = file.save(b.records);
    EXPECT_FALSE(outcome.saved);
    EXPECT_TRUE(outcome.backupFailed);
    EXPECT_EQ(outcome.file, FileState::kUntouched);
    for (const std::string& text : c.says) EXPECT_NE(outcome.problem.find(text), std::string::npos) << outcome.problem;
    EXPECT_EQ(readFileBytes(b.game), b.original);
    EXPECT_TRUE(file.backupMade().empty());
    if (c.backupInPlace) {
      EXPECT_EQ(readFileBytes(b.backup), b.original);
    } else {
      EXPECT_FALSE(fs::exists(b.backup));
    }
    EXPECT_FALSE(fs::exists(b.temp.path() / ".GAME1.BAK.tmp"));

    b.calls = test_support::FaultyFileCalls{};
    ASSERT_TRUE(file.save(b.records).saved);
    EXPECT_EQ(readFileBytes(b.backup), b.original);
    EXPECT_EQ(readFileBytes(b.game), b.edited());
  }
}

// Only a copy of the same game is replaced: the same length, and the same bytes before
// the last four records, which are all a save of any party size can have changed.
TEST(ExistingBackup, IsReplacedOnlyByACopyOfTheSameGame) {
  struct Case {
    const char* name;
    std::function<void(const Backup&)> before;
    int partySize;
    bool replaced;
    const char* says;  // when kept
  };
  const auto withByteFlipped = [](Bytes bytes, std::size_t at) {
    bytes[at] ^= 0xFF;
    return bytes;
  };
  const Case cases[] = {
      {"an earlier copy with other records", [&](const Backup& b) { writeFileBytes(b.backup, withByteFlipped(b.original, kLeadingBytes + 10)); },
       4, true, ""},
      {"other bytes in records a party of 1 leaves alone",
       [&](const Backup& b) { writeFileBytes(b.backup, withByteFlipped(b.original, kLeadingBytes + 10)); }, 1, true, ""},
      {"the same records, another byte before them",
       [&](const Backup& b) { writeFileBytes(b.backup, withByteFlipped(b.original, kLeadingBytes - 1)); }, 4, false,
       "is not a copy of this saved game; it was kept"},
      {"another length", [](const Backup& b) { writeFileBytes(b.backup, patternedBytes(kLeadingBytes + kPartyBytes + 1, 3)); }, 4,
       false, "is not a copy of this saved game"},
      {"an empty file", [](const Backup& b) { writeFileBytes(b.backup, {}); }, 4, false,
       "is not a copy of this saved game"},
      {"a directory", [](const Backup& b) { fs::create_directory(b.backup); }, 4, false, "is not a regular file"},
      {"a temporary file left by a killed run",
       [](const Backup& b) { writeFileBytes(b.temp.path() / ".GAME1.BAK.tmp", patternedBytes(10, 1)); }, 4, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Backup b;
    c.before(b);
    const bool aFile = fs::is_regular_file(b.backup);
    const Bytes before = aFile ? readFileBytes(b.backup) : Bytes{};
    SaveFile file = SaveFile::load(b.game, c.partySize, b.records, b.calls);
    file.backUpBeforeFirstSave(b.backup);
    b.records[0].setWord(offset::kHitPoints, 321);
    const SaveOutcome outcome = file.save(b.records);

    EXPECT_EQ(outcome.saved, c.replaced) << outcome.problem;
    if (c.replaced) {
      EXPECT_EQ(readFileBytes(b.backup), b.original);
      EXPECT_NE(readFileBytes(b.game), b.original);
    } else {
      EXPECT_TRUE(outcome.backupFailed);
      EXPECT_NE(outcome.problem.find(c.says), std::string::npos) << outcome.problem;
      EXPECT_NE(outcome.problem.find("GAME1.BAK\""), std::string::npos) << outcome.problem;
      EXPECT_EQ(readFileBytes(b.game), b.original);
      if (aFile) {
        EXPECT_EQ(readFileBytes(b.backup), before);
      }
    }
    EXPECT_FALSE(fs::exists(b.temp.path() / ".GAME1.BAK.tmp"));
  }
}

// The backup is no part of a save from a read-only file, which is refused as before.
TEST(BackupFaults, AReadOnlySavedGameIsNotCopied) {
  Backup b;
  b.calls.refuseWritingWith = EACCES;
  b.calls.refusedName = "GAME1.DBS";
  SaveFile file = b.load();
  const SaveOutcome outcome = file.save(b.records);
  EXPECT_FALSE(outcome.saved);
  EXPECT_FALSE(outcome.backupFailed);
  EXPECT_NE(outcome.problem.find("is read-only"), std::string::npos) << outcome.problem;
  EXPECT_FALSE(fs::exists(b.backup));
}

}  // namespace
}  // namespace data
