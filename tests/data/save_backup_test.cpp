// The copies kept before the first save of a run: their names in V7BACKUP, their bytes,
// holes kept, earlier copies never replaced, and the faults that stop the copy (and with
// it the save).
#include "data/save_backup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
using test_support::readFileBytes;
using test_support::Bytes;
using test_support::readFileBytes;
using test_support::writeFileBytes;
using Call = test_support::FaultyFileCalls::Call;

constexpr std::size_t kLeadingBytes = 3000;
constexpr std::size_t kPartyBytes = 4 * 584;
// 2026-12-21 00:30:15 UTC.
constexpr std::time_t kTime = 1797813015;

TEST(BackupName, IsTheGamesNameAndTheTimeAndFitsAFileName) {
  struct Case {
    const char* name;
    std::string game;
    int sequence;
    std::string copy;
  };
  const std::string e = "\xC3\xA9";  // é, two bytes
  const Case cases[] = {
      {"the first of its second", "GAME1.DBS", 1, "GAME1.DBS.20261221-003015"},
      {"a later one of the same second", "GAME1.DBS", 2, "GAME1.DBS.20261221-003015-2"},
      {"case and blanks kept", "my save.dbs", 12, "my save.dbs.20261221-003015-12"},
      {"255 bytes cut to fit", std::string(255, 'a'), 1, std::string(239, 'a') + ".20261221-003015"},
      {"251 bytes and a number", std::string(251, 'b'), 3, std::string(237, 'b') + ".20261221-003015-3"},
      {"never inside a character", std::string(238, 'c') + e + "z", 1, std::string(238, 'c') + ".20261221-003015"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string copy = backupNameFor(c.game, "20261221-003015", c.sequence);
    EXPECT_EQ(copy, c.copy);
    EXPECT_LE(copy.size(), 255u);
  }
  EXPECT_EQ(backupFolderFor("dir/sub/GAME1.DBS"), fs::path("dir/sub/V7BACKUP"));
  EXPECT_EQ(backupFolderFor("GAME1.DBS").filename(), "V7BACKUP");
}

TEST(BackupName, CarriesTheLocalTimeToTheSecond) {
  const char* const was = std::getenv("TZ");
  const std::optional<std::string> saved = was ? std::optional<std::string>(was) : std::nullopt;
  ::setenv("TZ", "UTC0", 1);
  ::tzset();
  EXPECT_EQ(backupStampOf(kTime), "20261221-003015");
  ::setenv("TZ", "CET-1", 1);
  ::tzset();
  EXPECT_EQ(backupStampOf(kTime), "20261221-013015");
  if (saved) {
    ::setenv("TZ", saved->c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
}

// A saved game of 3000 bytes before four records, with one edit in memory.
class Backup {
 public:
  Backup() { writeFileBytes(game, original); }

  SaveFile load(const fs::path& path, int partySize = 4) {
    SaveFile file = SaveFile::load(path, partySize, records, calls);
    file.keepBackups(true);
    records[1].setWord(offset::kHitPoints, 321);
    return file;
  }
  SaveFile load() { return load(game); }
  Bytes edited(const Bytes& before) const {
    Bytes bytes = before;
    const std::size_t at = bytes.size() - kPartyBytes;
    for (int i = 0; i < 4; ++i) std::copy(records[i].bytes.begin(), records[i].bytes.end(), bytes.begin() + at + 584 * i);
    return bytes;
  }
  Bytes edited() const { return edited(original); }
  // The names in the folder, hidden ones too, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    if (!fs::exists(folder)) return found;
    for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  }
  // The copies as the editor lists them, by file name.
  std::vector<std::string> copies() const {
    std::vector<std::string> found;
    for (const BackupCopy& copy : backupsOf(game)) found.push_back(copy.path.filename().string());
    return found;
  }
  std::string copyName(int sequence = 1) const { return backupNameFor("GAME1.DBS", backupStampOf(kTime), sequence); }

  test_support::TempDir temp{"bak"};
  const fs::path game = temp.path() / "GAME1.DBS";
  const fs::path folder = temp.path() / "V7BACKUP";
  const Bytes original = patternedBytes(kLeadingBytes + kPartyBytes, 3);
  test_support::FaultyFileCalls calls;
  PartyRecords records{};
};

// Made once, before the first write: a second save with more edits leaves it as it was.
TEST(BackupBytes, AreTheFileAsLoadedAndStaySoThroughLaterSaves) {
  Backup b;
  fs::permissions(b.game, fs::perms::owner_read | fs::perms::owner_write);
  SaveFile file = b.load();
  const SaveOutcome first = file.saveOverLoadedFile(b.records);
  ASSERT_TRUE(first.saved) << first.problem;
  ASSERT_EQ(b.copies().size(), 1u);
  const fs::path copy = b.folder / b.copies()[0];
  EXPECT_EQ(first.backup, copy);
  EXPECT_EQ(readFileBytes(copy), b.original);
  EXPECT_EQ(readFileBytes(b.game), b.edited());

  b.records[2].setWord(offset::kHitPoints, 17);
  const SaveOutcome second = file.saveOverLoadedFile(b.records);
  ASSERT_TRUE(second.saved);
  EXPECT_TRUE(second.backup.empty()) << "no copy due";
  EXPECT_EQ(readFileBytes(copy), b.original);
  EXPECT_EQ(readFileBytes(b.game), b.edited());
  EXPECT_EQ(b.names(), std::vector<std::string>{copy.filename().string()}) << "no temporary file left";
  EXPECT_EQ(fs::status(copy).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
      << "a private game gets a private copy";
  EXPECT_EQ(fs::status(b.folder).permissions() & fs::perms::all, fs::perms::owner_all) << "and a private folder";
}

// A file put in the game's place after the load and written over with the user's
// consent: a copy keeps what that write takes away.
TEST(BackupBytes, AreTheFileWrittenOverWhenTheUserAgreedToThat) {
  Backup b;
  SaveFile file = b.load();
  const Bytes other = patternedBytes(4000, 91);
  writeFileBytes(b.temp.path() / "new.tmp", other);
  fs::rename(b.temp.path() / "new.tmp", b.game);
  const SaveOutcome outcome = file.saveOverFileNowAtPath(b.records);
  ASSERT_TRUE(outcome.saved) << outcome.problem;
  EXPECT_EQ(readFileBytes(outcome.backup), other);
  EXPECT_EQ(readFileBytes(b.game), b.edited(other));
}

TEST(BackupBytes, ASavedGameLargerThanOnePieceOfTheCopyIsCopiedWhole) {
  Backup b;
  const Bytes large = patternedBytes(200'000 + kPartyBytes, 5);
  writeFileBytes(b.game, large);
  SaveFile file = b.load();
  const SaveOutcome outcome = file.saveOverLoadedFile(b.records);
  ASSERT_TRUE(outcome.saved);
  EXPECT_EQ(readFileBytes(outcome.backup), large);
}

// Edit, save, play the game (which writes before the records), edit again: each run's
// copy stays, the first one holding the file as it was before any edit.
TEST(BackupBytes, EachRunKeepsACopyOfItsOwnAndNoneIsReplaced) {
  Backup b;
  {
    SaveFile run1 = b.load();
    ASSERT_TRUE(run1.saveOverLoadedFile(b.records).saved);
  }
  Bytes played = readFileBytes(b.game);
  played[10] ^= 0xFF;  // the game saved between the runs
  writeFileBytes(b.game, played);
  {
    SaveFile run2 = b.load();
    b.records[0].setWord(offset::kHitPoints, 55);
    const SaveOutcome outcome = run2.saveOverLoadedFile(b.records);
    ASSERT_TRUE(outcome.saved) << outcome.problem;
  }
  const std::vector<BackupCopy> copies = backupsOf(b.game);
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(readFileBytes(copies[0].path), b.original);
  EXPECT_EQ(readFileBytes(copies[1].path), played);
  EXPECT_EQ(readFileBytes(b.game), b.edited(played));
}

TEST(KeptBackups, AreNotWrittenAgainWhenTheNewestCopyHoldsTheSameBytes) {
  Backup b;
  SaveFile file = SaveFile::load(b.game, 4, b.records, b.calls);
  const console::BinaryFile& source = console::BinaryFile::openExisting(b.game);
  const KeptBackup first = keepBackup(source, kTime);
  EXPECT_TRUE(first.written);
  EXPECT_EQ(first.copy, b.folder / b.copyName());
  const KeptBackup again = keepBackup(source, kTime + 60);
  EXPECT_FALSE(again.written);
  EXPECT_EQ(again.copy, first.copy);
  EXPECT_EQ(b.copies(), std::vector<std::string>{b.copyName()});

  // Other bytes in the same second get the next number; an older copy that equals the
  // file is no reason to skip, only the newest is.
  writeFileBytes(b.game, patternedBytes(kLeadingBytes + kPartyBytes, 8));
  const KeptBackup changed = keepBackup(console::BinaryFile::openExisting(b.game), kTime);
  EXPECT_EQ(changed.copy, b.folder / b.copyName(2));
  writeFileBytes(b.game, b.original);
  const KeptBackup back = keepBackup(console::BinaryFile::openExisting(b.game), kTime);
  EXPECT_TRUE(back.written);
  EXPECT_EQ(b.copies(), (std::vector<std::string>{b.copyName(), b.copyName(2), b.copyName(3)}));
  EXPECT_EQ(readFileBytes(b.folder / b.copyName()), b.original) << "never replaced";
}

// What stands in the folder before the copy: none of it stops the save, none of it is
// changed, and the new copy holds the file as loaded.
TEST(KeptBackups, EarlierEntriesAreNeverReplacedNorAReasonToRefuse) {
  struct Case {
    const char* name;
    std::function<void(Backup&)> before;
    int sequence;  // of the copy made
  };
  const Case cases[] = {
      {"an earlier copy of other bytes",
       [](Backup& b) { writeFileBytes(b.folder / backupNameFor("GAME1.DBS", "20200101-000000", 1), patternedBytes(10, 1)); }, 1},
      {"a copy of the same second by another run",
       [](Backup& b) { writeFileBytes(b.folder / b.copyName(), patternedBytes(10, 1)); }, 2},
      {"a folder of the copy's name", [](Backup& b) { fs::create_directory(b.folder / b.copyName()); }, 2},
      {"a newest copy that cannot be read",
       [](Backup& b) {
         writeFileBytes(b.folder / b.copyName(), b.original);
         b.calls.refuseReadingWith = EACCES;
         b.calls.refuseWritingWith = EACCES;
         b.calls.refusedName = b.copyName();
       },
       2},
      {"a copy of another game", [](Backup& b) { writeFileBytes(b.folder / "GAME2.DBS.20261221-003015", b.original); }, 1},
      {"a temporary file left by a killed run of this number",
       [](Backup& b) { writeFileBytes(b.folder / (".v7edit-" + std::to_string(::getpid()) + ".tmp"), patternedBytes(10, 1)); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Backup b;
    fs::create_directory(b.folder);
    c.before(b);
    std::vector<std::pair<std::string, Bytes>> earlier;
    for (const std::string& name : b.names()) {
      if (fs::is_regular_file(b.folder / name) && name[0] != '.') earlier.emplace_back(name, readFileBytes(b.folder / name));
    }
    SaveFile file = SaveFile::load(b.game, 4, b.records, b.calls);
    const KeptBackup kept = keepBackup(console::BinaryFile::openExisting(b.game, b.calls), kTime);
    EXPECT_TRUE(kept.written);
    EXPECT_EQ(kept.copy, b.folder / b.copyName(c.sequence));
    b.calls = test_support::FaultyFileCalls{};
    EXPECT_EQ(readFileBytes(kept.copy), b.original);
    for (const auto& [name, bytes] : earlier) EXPECT_EQ(readFileBytes(b.folder / name), bytes) << name;
    for (const std::string& name : b.names()) EXPECT_NE(name.substr(0, 8), ".v7edit-") << "temporary file left";
  }
}

// An old NAME.BAK beside the game, of another game even, is left alone.
TEST(KeptBackups, AnOldBakFileIsNeitherReadNorReplaced) {
  Backup b;
  const Bytes other = patternedBytes(4000, 60);
  writeFileBytes(b.temp.path() / "GAME1.BAK", other);
  SaveFile file = b.load();
  ASSERT_TRUE(file.saveOverLoadedFile(b.records).saved);
  EXPECT_EQ(readFileBytes(b.temp.path() / "GAME1.BAK"), other);
}

// A sparse saved game: the copy takes the same length and bytes but no more room than
// the game, and the progress runs up to the whole length.
TEST(KeptBackups, KeepTheHolesOfASparseSavedGame) {
  Backup b;
  static constexpr std::int64_t kLength = std::int64_t{1} << 30;  // 1 GiB, almost all of it a hole
  {
    std::ofstream out(b.game, std::ios::binary | std::ios::trunc);
    out << "head";
  }
  fs::resize_file(b.game, static_cast<std::uintmax_t>(kLength));
  {
    std::fstream out(b.game, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(kLength - 2336);
    out << std::string(2336, 'R');
  }
  std::vector<std::int64_t> done;
  const KeptBackup kept = keepBackup(console::BinaryFile::openExisting(b.game), kTime,
                                     [&done](std::int64_t d, std::int64_t total) {
                                       EXPECT_EQ(total, kLength);
                                       done.push_back(d);
                                     });
  ASSERT_TRUE(kept.written);
  struct stat game {}, copy {};
  ASSERT_EQ(::stat(b.game.c_str(), &game), 0);
  ASSERT_EQ(::stat(kept.copy.c_str(), &copy), 0);
  EXPECT_EQ(copy.st_size, kLength);
  EXPECT_LE(copy.st_blocks, game.st_blocks + 16) << "the hole was written out";
  ASSERT_FALSE(done.empty());
  EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
  EXPECT_EQ(done.back(), kLength);
  std::ifstream in(kept.copy, std::ios::binary);
  std::string head(4, '?');
  in.read(head.data(), 4);
  EXPECT_EQ(head, "head");
  in.seekg(kLength / 2);
  EXPECT_EQ(in.get(), 0);
  in.seekg(kLength - 2336);
  std::string tail(2336, '?');
  in.read(tail.data(), 2336);
  EXPECT_EQ(tail, std::string(2336, 'R'));
  EXPECT_FALSE(keepBackup(console::BinaryFile::openExisting(b.game), kTime + 1).written) << "compared hole for hole";
  {
    std::fstream out(kept.copy, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(kLength / 2);
    out.put('x');  // a byte in the copy where the game has its hole
  }
  EXPECT_TRUE(keepBackup(console::BinaryFile::openExisting(b.game), kTime + 2).written) << "the hole is no hole there";
}

// Zeros written out in the saved game need no room in the copy either: a piece that is
// all zeros stays a hole.
TEST(KeptBackups, LeavePiecesOfZerosAsHoles) {
  Backup b;
  static constexpr std::size_t kZeros = std::size_t{8} << 20;
  {
    std::ofstream out(b.game, std::ios::binary | std::ios::trunc);
    out << "head" << std::string(kZeros, '\0') << std::string(2336, 'R');
  }
  const KeptBackup kept = keepBackup(console::BinaryFile::openExisting(b.game), kTime);
  ASSERT_TRUE(kept.written);
  struct stat game {}, copy {};
  ASSERT_EQ(::stat(b.game.c_str(), &game), 0);
  ASSERT_EQ(::stat(kept.copy.c_str(), &copy), 0);
  if (game.st_blocks * 512 < static_cast<blkcnt_t>(kZeros)) GTEST_SKIP() << "this file system stores zeros as holes itself";
  EXPECT_EQ(copy.st_size, game.st_size);
  EXPECT_LT(copy.st_blocks * 512, static_cast<blkcnt_t>(kZeros / 4)) << "the zeros were written out";
  EXPECT_EQ(readFileBytes(kept.copy), readFileBytes(b.game));
}

// Each fault of the copy stops the save before the saved game is touched, says why,
// and leaves no temporary file; once the fault is gone the next save makes the copy.
TEST(BackupFaults, StopTheSaveAndLeaveTheSavedGameAsItWas) {
  struct Case {
    const char* name;
    std::function<void(Backup&)> fault;
    std::vector<std::string> says;
    bool copyInPlace;  // the fault came after the rename
  };
  const Case cases[] = {
      {"the folder may not be written",
       [](Backup& b) {
         b.calls.refuseWritingWith = EACCES;
         b.calls.refusedName = ".tmp";
       },
       {"cannot create \"", "/V7BACKUP/.v7edit-", ".tmp\": Permission denied"}, false},
      {"the folder cannot be made", [](Backup& b) { b.calls.failCall(Call::kMkdir, EACCES, "V7BACKUP"); },
       {"cannot create the folder \"", "V7BACKUP\": Permission denied"}, false},
      {"a file stands at the folder's name", [](Backup& b) { writeFileBytes(b.folder, {}); },
       {"cannot create \"", ".tmp\": Not a directory"}, false},
      {"the disk is full", [](Backup& b) { b.calls.writeFaults = {{0, ENOSPC}}; },
       {"cannot write \"", "No space left on device"}, false},
      {"a write comes up short and the next fails", [](Backup& b) { b.calls.writeFaults = {{1000, 0}, {0, EFBIG}}; },
       {"cannot write", "File too large"}, false},
      {"the holes cannot be found", [](Backup& b) { b.calls.failCall(Call::kLseek, EIO, "GAME1.DBS"); },
       {"cannot read \"", "GAME1.DBS\": Input/output error"}, false},
      {"the copy cannot be flushed", [](Backup& b) { b.calls.fsyncErrors = {EIO}; },
       {"cannot flush \"", ".tmp\": Input/output error"}, false},
      {"the rename is refused", [](Backup& b) { b.calls.renameErrors = {EACCES}; },
       {"cannot rename the copy to \"", "V7BACKUP/GAME1.DBS.", "\": Permission denied"}, false},
      // The copy stands under its name: said so, and it is the run's copy from then on.
      {"the folder cannot be flushed", [](Backup& b) { b.calls.fsyncErrors = {0, EIO}; },
       {"the backup \"", "/V7BACKUP/GAME1.DBS.", "\" is made, but cannot flush the directory \"",
        "V7BACKUP\": Input/output error"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Backup b;
    SaveFile file = b.load();
    c.fault(b);
    const SaveOutcome outcome = file.saveOverLoadedFile(b.records);
    EXPECT_FALSE(outcome.saved);
    EXPECT_TRUE(outcome.backupFailed);
    EXPECT_EQ(outcome.file, FileState::kUntouched);
    for (const std::string& text : c.says) EXPECT_NE(outcome.problem.find(text), std::string::npos) << outcome.problem;
    EXPECT_EQ(readFileBytes(b.game), b.original);
    EXPECT_EQ(whyNotSaved(outcome).starts_with("no backup, "), !c.copyInPlace) << whyNotSaved(outcome);
    b.calls = test_support::FaultyFileCalls{};
    if (fs::is_regular_file(b.folder)) fs::remove(b.folder);
    const std::vector<std::string> copies = b.copies();
    EXPECT_EQ(copies.size(), c.copyInPlace ? 1u : 0u);
    if (c.copyInPlace && !copies.empty()) {
      EXPECT_EQ(readFileBytes(b.folder / copies[0]), b.original);
      EXPECT_EQ(outcome.backup, b.folder / copies[0]);
    } else {
      EXPECT_TRUE(outcome.backup.empty());
    }
    for (const std::string& name : b.names()) EXPECT_NE(name.substr(0, 8), ".v7edit-") << "temporary file left";

    const SaveOutcome retried = file.saveOverLoadedFile(b.records);
    ASSERT_TRUE(retried.saved) << retried.problem;
    EXPECT_EQ(readFileBytes(retried.backup), b.original);
    EXPECT_EQ(b.copies().size(), 1u) << "a copy already in place is not made twice";
    EXPECT_EQ(readFileBytes(b.game), b.edited());
  }
}

// A disk where another program is at work during the copy: `during` runs before the
// read of the game's piece at `from`, once in each copy (it reads in pieces of 64 KiB).
class BusyGame : public test_support::FaultyFileCalls {
 public:
  std::function<void()> during;
  off_t from = 0;

  ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) override {
    if (during && offset == from && count > kPartyBytes) during();
    return FaultyFileCalls::pread(fd, buffer, count, offset);
  }
};

// Two bytes of the game written by another program, one each side of where the copy
// has got to, with a later time: a copy made across that write would hold the old
// byte at one offset and the new one at the other.
void writeTwoBytes(const fs::path& game) {
  Bytes bytes = readFileBytes(game);
  bytes[10] ^= 0xFF;
  bytes[100'000] ^= 0xFF;
  const auto time = fs::last_write_time(game);
  writeFileBytes(game, bytes);
  fs::last_write_time(game, time + std::chrono::seconds(2));
}

// Each copy named is a state the game really had: the file as loaded, or as the other
// program left it; never a mixture, and none when the game changes at every try.
TEST(BackupStates, ACopyOfAGameThatChangedWhileItWasCopiedIsNeverNamed) {
  struct Case {
    const char* name;
    int writes;  // how many copies the other program writes across
    bool copyKept;
  };
  const Case cases[] = {
      {"one write during the copy: copied again", 1, true},
      {"a write during each of two copies: no copy, nothing saved", 2, false},
      {"a write during every copy: no copy, nothing saved", 99, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TempDir temp{"busy"};
    const fs::path game = temp.path() / "GAME1.DBS";
    const Bytes original = patternedBytes(200'000 + kPartyBytes, 4);
    writeFileBytes(game, original);
    BusyGame disk;
    PartyRecords records{};
    SaveFile file = SaveFile::load(game, 4, records, disk);
    file.keepBackups(true);
    records[1].setWord(offset::kHitPoints, 321);
    int writes = 0;
    disk.from = 65'536;
    disk.during = [&] {
      if (writes++ < c.writes) writeTwoBytes(game);
    };
    const SaveOutcome outcome = file.saveOverLoadedFile(records);
    disk.during = nullptr;
    EXPECT_FALSE(outcome.saved);
    const std::vector<BackupCopy> copies = backupsOf(game);
    if (c.copyKept) {
      EXPECT_EQ(outcome.changedMeanwhile, DiskChange::kChanged) << "the second look asks";
      ASSERT_EQ(copies.size(), 1u);
      Bytes changed = original;
      changed[10] ^= 0xFF;
      changed[100'000] ^= 0xFF;
      EXPECT_EQ(readFileBytes(game), changed);
      EXPECT_EQ(readFileBytes(copies[0].path), changed) << "the game as the other program left it";
    } else {
      EXPECT_TRUE(outcome.backupFailed);
      EXPECT_NE(outcome.problem.find("cannot keep a copy of \""), std::string::npos) << outcome.problem;
      EXPECT_NE(outcome.problem.find("GAME1.DBS\": it changed while it was being copied"), std::string::npos)
          << outcome.problem;
      EXPECT_TRUE(copies.empty());
      EXPECT_TRUE(outcome.backup.empty());
    }
    for (const auto& entry : fs::directory_iterator(temp.path() / "V7BACKUP")) {
      EXPECT_NE(entry.path().extension(), ".tmp") << "temporary file left";
    }
  }
}

// Under the newest copy's name, something that is no copy of its own: a hard link to
// the game (the save would change it), a symbolic link, a file with another name too.
// None is listed, none stands in for a copy: a copy of the game is made.
TEST(BackupStates, ALinkUnderACopysNameIsNoCopy) {
  struct Case {
    const char* name;
    std::function<void(Backup&, const fs::path& newest)> put;
  };
  const Case cases[] = {
      {"a hard link to the game", [](Backup& b, const fs::path& newest) { fs::create_hard_link(b.game, newest); }},
      {"a symbolic link to a file of the game's bytes",
       [](Backup& b, const fs::path& newest) {
         writeFileBytes(b.temp.path() / "twin", b.original);
         fs::create_symlink(b.temp.path() / "twin", newest);
       }},
      {"a hard link to a file of the game's bytes",
       [](Backup& b, const fs::path& newest) {
         writeFileBytes(b.temp.path() / "twin", b.original);
         fs::create_hard_link(b.temp.path() / "twin", newest);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Backup b;
    fs::create_directory(b.folder);
    const fs::path newest = b.folder / backupNameFor("GAME1.DBS", "20991231-235959", 1);
    c.put(b, newest);
    EXPECT_TRUE(backupsOf(b.game).empty()) << "listed as a copy";
    SaveFile file = b.load();
    const SaveOutcome outcome = file.saveOverLoadedFile(b.records);
    ASSERT_TRUE(outcome.saved) << outcome.problem;
    EXPECT_NE(outcome.backup, newest);
    EXPECT_EQ(readFileBytes(outcome.backup), b.original) << "the game as it was before the save";
    EXPECT_EQ(b.copies(), std::vector<std::string>{outcome.backup.filename().string()});
    EXPECT_EQ(readFileBytes(b.game), b.edited());
  }
}

// The temporary of a run killed during its copy is removed by the next copy; those of
// runs still alive, and names that only look alike, stay.
TEST(BackupStates, TheTemporariesOfRunsThatAreGoneAreRemoved) {
  const pid_t gone = ::fork();
  if (gone == 0) std::_Exit(0);
  ASSERT_GT(gone, 0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  Backup b;
  fs::create_directory(b.folder);
  // Nine digits always make a process number, and no such process runs; ten may not.
  const std::vector<std::string> left = {".v7edit-" + std::to_string(gone) + ".tmp", ".v7edit-999999999.tmp"};
  const std::vector<std::string> kept = {".v7edit-1.tmp", ".v7edit-" + std::to_string(::getppid()) + ".tmp",
                                         ".v7edit-x1.tmp", ".v7edit-" + std::to_string(gone) + ".tmp.old",
                                         ".v7edit-" + std::to_string(gone) + ".txt", ".v7edit-9999999999.tmp"};
  for (const std::string& name : kept) writeFileBytes(b.folder / name, patternedBytes(10, 1));
  for (const std::string& name : left) writeFileBytes(b.folder / name, patternedBytes(10, 1));
  SaveFile file = b.load();
  const SaveOutcome outcome = file.saveOverLoadedFile(b.records);
  ASSERT_TRUE(outcome.saved) << outcome.problem;
  std::vector<std::string> expected = kept;
  expected.push_back(outcome.backup.filename().string());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(b.names(), expected);
}

// A copy that cannot be opened (a permission taken away) is still listed, with its
// length: a copy of its own is told by what its name stands for, not by its bytes.
TEST(BackupStates, ACopyThatCannotBeOpenedIsListedAllTheSame) {
  Backup b;
  fs::create_directory(b.folder);
  const std::string name = backupNameFor("GAME1.DBS", "20261220-120000", 1);
  writeFileBytes(b.folder / name, patternedBytes(4000, 2));
  b.calls.failCall(test_support::FaultyFileCalls::Call::kOpen, EACCES, name);
  const std::vector<BackupCopy> copies = backupsOf(b.game, b.calls);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].path, b.folder / name);
  EXPECT_EQ(copies[0].length, 4000);
}

// A V7BACKUP that is a symbolic link could put copies anywhere: refused, with the
// reason, and nothing written there nor to the game.
TEST(BackupStates, AFolderThatIsASymbolicLinkIsRefused) {
  Backup b;
  const fs::path elsewhere = b.temp.path() / "elsewhere";
  fs::create_directory(elsewhere);
  fs::create_directory_symlink(elsewhere, b.folder);
  SaveFile file = b.load();
  const SaveOutcome outcome = file.saveOverLoadedFile(b.records);
  EXPECT_FALSE(outcome.saved);
  EXPECT_TRUE(outcome.backupFailed);
  EXPECT_NE(outcome.problem.find("cannot keep copies in \""), std::string::npos) << outcome.problem;
  EXPECT_NE(outcome.problem.find("V7BACKUP\": it is a symbolic link"), std::string::npos) << outcome.problem;
  EXPECT_TRUE(fs::is_empty(elsewhere));
  EXPECT_EQ(readFileBytes(b.game), b.original);
  EXPECT_THROW(backupsOf(b.game), console::FileError);
}

// The copy is no part of a save from a read-only file, which is refused as before, by
// each way of saving.
TEST(BackupFaults, AReadOnlySavedGameIsNotCopied) {
  struct Case {
    const char* name;
    std::function<SaveOutcome(SaveFile&, const PartyRecords&)> save;
  };
  const Case cases[] = {
      {"over the loaded file", [](SaveFile& f, const PartyRecords& r) { return f.saveOverLoadedFile(r); }},
      {"over the file now at the path", [](SaveFile& f, const PartyRecords& r) { return f.saveOverFileNowAtPath(r); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Backup b;
    b.calls.refuseWritingWith = EACCES;
    b.calls.refusedName = "GAME1.DBS";
    SaveFile file = b.load();
    const SaveOutcome outcome = c.save(file, b.records);
    EXPECT_FALSE(outcome.saved);
    EXPECT_FALSE(outcome.backupFailed);
    EXPECT_NE(outcome.problem.find("is read-only"), std::string::npos) << outcome.problem;
    EXPECT_FALSE(fs::exists(b.folder));
  }
}

}  // namespace
}  // namespace data

namespace data {
namespace {

// Names of 251 to 255 bytes: the temporary name and the copy's name still fit.
TEST(BackupBytes, AGameWithTheLongestNamesIsCopiedToo) {
  for (const std::size_t length : {251u, 255u}) {
    SCOPED_TRACE(length);
    test_support::TempDir temp{"long"};
    const fs::path game = temp.path() / (std::string(length - 4, 'g') + ".dbs");
    const Bytes original = patternedBytes(kLeadingBytes + kPartyBytes, 3);
    writeFileBytes(game, original);
    PartyRecords records{};
    SaveFile file = SaveFile::load(game, 4, records);
    file.keepBackups(true);
    records[0].setWord(offset::kHitPoints, 5);
    const SaveOutcome outcome = file.saveOverLoadedFile(records);
    ASSERT_TRUE(outcome.saved) << outcome.problem;
    EXPECT_EQ(outcome.backup.filename().string().size(), std::min<std::size_t>(255, length + 16));
    EXPECT_EQ(readFileBytes(outcome.backup), original);
    EXPECT_EQ(backupsOf(game).size(), 1u);
  }
}

}  // namespace
}  // namespace data
