// Each file operation of a saved-game load, a save and the backup before it, failing in
// turn: the message names the file, the files keep their bytes, the party in memory stays.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "console/faulty_file_calls.h"
#include "data/save_backup.h"
#include "data/save_file.h"
#include "state/editor_state.h"
#include "state/save_service.h"
#include "support/file_bytes.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"

namespace data {
namespace {

namespace fs = std::filesystem;
using test_support::says;
using test_support::patternedBytes;
using test_support::Bytes;
using test_support::readFileBytes;
using test_support::writeFileBytes;
using Call = test_support::FaultyFileCalls::Call;
using Fault = std::function<void(test_support::FaultyFileCalls&)>;

// A save as the screens make one: the check, then the save given its answer.
SaveOutcome checkAndSave(app::EditorState& state) { return app::saveAsChecked(state, app::checkSave(state)); }

constexpr std::size_t kLeadingBytes = 3000;
constexpr std::size_t kPartyBytes = 4 * 584;

// GAME1.DBS loaded through the editor's state with two edits in memory; GAME2.DBS
// beside it to load next. The faults are put on after the first load.
class Party {
 public:
  explicit Party(bool backup = false) {
    writeFileBytes(game1, original1);
    writeFileBytes(game2, original2);
    state.fileCalls = &calls;
    state.savedGame.backupBeforeFirstSave = backup;
    state.savedGame.saveFileName = game1.string();
    app::loadCharacters(state);
    state.party.records[0].setWord(offset::kHitPoints, 999);
    state.party.records[3].setWord(offset::kHitPoints, 7);
    edited = state.party.records;
  }
  Bytes editedFile() const {
    Bytes bytes = original1;
    for (int i = 0; i < 4; ++i) {
      std::copy(edited[i].bytes.begin(), edited[i].bytes.end(), bytes.begin() + kLeadingBytes + 584 * i);
    }
    return bytes;
  }
  void liftFaults() { calls = test_support::FaultyFileCalls{}; }

  test_support::TempDir temp{"flt"};
  const fs::path game1 = temp.path() / "GAME1.DBS";
  const fs::path game2 = temp.path() / "GAME2.DBS";
  const Bytes original1 = patternedBytes(kLeadingBytes + kPartyBytes, 3);
  const Bytes original2 = patternedBytes(kLeadingBytes + kPartyBytes, 50);
  // Outlives the state, whose open file goes on calling it.
  test_support::FaultyFileCalls calls;
  app::EditorState state;
  PartyRecords edited{};
};

// Loading another saved game that fails keeps the one loaded, with its edits, and a
// save afterwards still goes to it.
TEST(SavedGameLoadFaults, KeepTheGameLoadedAndItsEdits) {
  struct Case {
    const char* name;
    Fault fault;
    std::vector<std::string> says;
  };
  const Case cases[] = {
      {"the name cannot be examined", [](auto& c) { c.failCall(Call::kStat, EIO, "GAME2.DBS"); },
       {"cannot open \"", "GAME2.DBS\": Input/output error"}},
      {"the file may be neither written nor read",
       [](auto& c) {
         c.refuseWritingWith = EACCES;
         c.refuseReadingWith = EACCES;
         c.refusedName = "GAME2.DBS";
       },
       {"cannot open \"", "GAME2.DBS\": Permission denied"}},
      {"the open fails on the disk", [](auto& c) { c.failCall(Call::kOpen, EIO, "GAME2.DBS"); },
       {"cannot open \"", "GAME2.DBS\": Input/output error"}},
      {"the opened file cannot be examined", [](auto& c) { c.failCall(Call::kFstat, EIO, "GAME2.DBS"); },
       {"cannot examine \"", "GAME2.DBS\": Input/output error"}},
      {"its length cannot be taken", [](auto& c) { c.failCall(Call::kFstat, EIO, "GAME2.DBS", 1); },
       {"cannot examine \"", "GAME2.DBS\": Input/output error"}},
      {"the records cannot be read", [](auto& c) { c.failCall(Call::kPread, EIO, "GAME2.DBS"); },
       {"cannot read \"", "GAME2.DBS\": Input/output error"}},
      {"the records' offset is refused", [](auto& c) { c.failCall(Call::kPread, EINVAL, "GAME2.DBS"); },
       {"cannot read \"", "GAME2.DBS\": Invalid argument"}},
      {"the file ends before the records do", [](auto& c) { c.failCall(Call::kPread, 0, "GAME2.DBS"); },
       {"unexpected end of \"", "GAME2.DBS\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Party p;
    c.fault(p.calls);
    p.state.savedGame.saveFileName = p.game2.string();
    try {
      app::loadCharacters(p.state);
      ADD_FAILURE() << "loaded";
    } catch (const console::FileError& error) {
      EXPECT_TRUE(says(error.what(), c.says)) << error.what();
    }
    EXPECT_EQ(p.state.party.records, p.edited);
    ASSERT_TRUE(p.state.savedGame.saveFile);
    EXPECT_EQ(p.state.savedGame.saveFile->path(), p.game1);
    EXPECT_EQ(readFileBytes(p.game1), p.original1);
    EXPECT_EQ(readFileBytes(p.game2), p.original2);

    p.liftFaults();
    EXPECT_TRUE(checkAndSave(p.state).saved);
    EXPECT_EQ(readFileBytes(p.game1), p.editedFile());
  }
}

// A save that fails says why, never that it saved; the file keeps its bytes (put back
// where a write reached them) and the edits stay in memory for the next try.
TEST(SaveFaults, NeverPassForASaveAndLeaveTheFileAsItWas) {
  struct Case {
    const char* name;
    Fault fault;
    std::vector<std::string> says;
    FileState file;
  };
  const Case cases[] = {
      {"the name cannot be examined", [](auto& c) { c.failCall(Call::kStat, EIO, "GAME1.DBS"); },
       {"cannot examine \"", "GAME1.DBS\": Input/output error"}, FileState::kUntouched},
      {"the records cannot be read back to compare", [](auto& c) { c.failCall(Call::kPread, EIO, "GAME1.DBS"); },
       {"cannot read \"", "GAME1.DBS\": Input/output error"}, FileState::kUntouched},
      {"the write fails", [](auto& c) { c.failCall(Call::kPwrite, EIO, "GAME1.DBS"); },
       {"cannot write \"", "GAME1.DBS\": Input/output error"}, FileState::kUntouched},
      {"the write's offset is refused", [](auto& c) { c.failCall(Call::kPwrite, EINVAL, "GAME1.DBS"); },
       {"cannot write \"", "GAME1.DBS\": Invalid argument"}, FileState::kUntouched},
      {"the write comes up short", [](auto& c) { c.writeFaults = {{100, 0}}; },
       {"cannot write \"", "only 100 of 2336 bytes"}, FileState::kRestored},
      {"the flush fails", [](auto& c) { c.failCall(Call::kFsync, EIO, "GAME1.DBS"); },
       {"cannot flush \"", "GAME1.DBS\" to disk: Input/output error"}, FileState::kRestored},
      {"the flush of the bytes put back fails too", [](auto& c) { c.fsyncErrors = {EIO, EIO}; },
       {"cannot flush \"", "GAME1.DBS\" to disk: Input/output error"}, FileState::kMayBeDamaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Party p;
    c.fault(p.calls);
    const SaveOutcome outcome = checkAndSave(p.state);
    EXPECT_FALSE(outcome.saved);
    EXPECT_FALSE(outcome.backupFailed);
    EXPECT_TRUE(says(outcome.problem, c.says)) << outcome.problem;
    EXPECT_EQ(outcome.file, c.file);
    // Even after a failed flush the bytes put back are what the file holds now.
    EXPECT_EQ(readFileBytes(p.game1), p.original1);
    EXPECT_EQ(p.state.party.records, p.edited);

    p.liftFaults();
    EXPECT_TRUE(checkAndSave(p.state).saved);
    EXPECT_EQ(readFileBytes(p.game1), p.editedFile());
  }
}

// The operations of the copy that the copy's own tests do not fail: each stops the save
// before the saved game is touched and leaves no temporary file behind.
TEST(BackupFaults, EveryOtherOperationOfTheCopyStopsTheSave) {
  struct Case {
    const char* name;
    std::function<void(test_support::FaultyFileCalls&, const fs::path& directory)> fault;
    std::vector<std::string> says;
  };
  const Case cases[] = {
      {"the saved game's length cannot be taken",
       [](auto& c, auto&) { c.failCall(Call::kFstat, EIO, "GAME1.DBS"); },
       {"cannot examine \"", "GAME1.DBS\": Input/output error"}},
      {"the saved game cannot be read for the copy",
       // The first read is the save's look at the records; the second is the copy's.
       [](auto& c, auto&) { c.failCall(Call::kPread, EIO, "GAME1.DBS", 1); },
       {"cannot read \"", "GAME1.DBS\": Input/output error"}},
      {"the copy cannot be closed",
       [](auto& c, auto&) { c.failCall(Call::kClose, EIO, ".tmp"); },
       {"cannot close \"", ".tmp\": Input/output error"}},
      {"the folder cannot be opened to flush it",
       [](auto& c, auto&) { c.failCall(Call::kOpen, EIO, "V7BACKUP"); },
       {"cannot open the directory \"", "V7BACKUP\": Input/output error"}},
      {"the game's directory cannot be opened to flush the new folder",
       [](auto& c, const fs::path& directory) { c.failCall(Call::kOpen, EIO, directory.filename().string()); },
       {"cannot open the directory \"", "Input/output error"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Party p(true);
    c.fault(p.calls, p.temp.path());
    const SaveOutcome outcome = checkAndSave(p.state);
    EXPECT_FALSE(outcome.saved);
    EXPECT_TRUE(outcome.backupFailed);
    EXPECT_TRUE(says(outcome.problem, c.says)) << outcome.problem;
    EXPECT_EQ(outcome.file, FileState::kUntouched);
    EXPECT_EQ(readFileBytes(p.game1), p.original1);
    const fs::path folder = p.temp.path() / "V7BACKUP";
    if (fs::exists(folder)) {
      for (const auto& entry : fs::directory_iterator(folder)) {
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
      }
    }
    EXPECT_EQ(p.state.party.records, p.edited);
    // A fault after the rename leaves a whole copy in place, never a part of one.
    const auto copies = backupsOf(p.game1);
    ASSERT_LE(copies.size(), 1u);
    if (!copies.empty()) {
      EXPECT_EQ(readFileBytes(copies[0].path), p.original1);
    }

    p.liftFaults();
    const SaveOutcome retried = checkAndSave(p.state);
    EXPECT_TRUE(retried.saved) << retried.problem;
    EXPECT_EQ(readFileBytes(retried.backup), p.original1);
    EXPECT_EQ(readFileBytes(p.game1), p.editedFile());
  }
}

}  // namespace
}  // namespace data

namespace data {
namespace {

// Another program at work while the editor saves: `during` runs once, at the flush of
// the folder that ends the copy (the slow part of a first save), or right after the
// editor's own write of the records.
class BusyDisk : public test_support::FaultyFileCalls {
 public:
  std::function<void()> afterCopy;
  std::function<void()> afterWrite;

  int fsync(int fd) override {
    const int result = FaultyFileCalls::fsync(fd);
    struct stat info {};
    if (afterCopy && ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) std::exchange(afterCopy, nullptr)();
    return result;
  }
  ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) override {
    const ssize_t result = FaultyFileCalls::pwrite(fd, buffer, count, offset);
    if (afterWrite && count == kPartyBytes) std::exchange(afterWrite, nullptr)();
    return result;
  }
};

// A change made while the copy was made, or during the write, is told as any change on
// disk is, and never overwritten unseen.
TEST(ChangesDuringASave, AreSeenAfterTheCopyAndAfterTheWrite) {
  // A saved game written, loaded through the disk, its copy due and one record edited.
  const auto loadEdited = [](const fs::path& game, BusyDisk& disk, PartyRecords& records) {
    writeFileBytes(game, patternedBytes(kLeadingBytes + kPartyBytes, 3));
    SaveFile file = SaveFile::load(game, 4, records, disk);
    file.keepBackups(true);
    records[0].setWord(offset::kHitPoints, 999);
    return file;
  };
  const auto flipByte = [](const fs::path& file, std::size_t at) {
    Bytes bytes = readFileBytes(file);
    bytes[at] ^= 0xFF;
    writeFileBytes(file, bytes);
  };
  // The other program's write stays; these are where it puts its byte.
  struct CopyCase {
    const char* name;
    std::size_t flipped;
  };
  const CopyCase copyCases[] = {
      {"a record byte, while the copy was made", kLeadingBytes + 5},
      // Only the time tells this one: the length and the records are as they were.
      {"a byte before the records, while the copy was made", 5},
  };
  for (const CopyCase& c : copyCases) {
    SCOPED_TRACE(c.name);
    test_support::TempDir temp{"busy"};
    const fs::path game = temp.path() / "GAME1.DBS";
    BusyDisk disk;
    PartyRecords records{};
    SaveFile file = loadEdited(game, disk, records);
    disk.afterCopy = [&] {
      struct stat before {};
      ::stat(game.c_str(), &before);
      flipByte(game, c.flipped);
      // A later time even where the clock has not moved on since the load.
      const timespec times[2] = {before.st_atim, {before.st_mtim.tv_sec + 2, before.st_mtim.tv_nsec}};
      ::utimensat(AT_FDCWD, game.c_str(), times, 0);
    };
    const Bytes expectedAfter = [&] {
      Bytes bytes = patternedBytes(kLeadingBytes + kPartyBytes, 3);
      bytes[c.flipped] ^= 0xFF;
      return bytes;
    }();
    const SaveOutcome outcome = file.saveOverLoadedFile(records);
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(outcome.changedMeanwhile, DiskChange::kChanged);
    EXPECT_NE(outcome.problem.find("changed on disk"), std::string::npos) << outcome.problem;
    EXPECT_EQ(readFileBytes(game), expectedAfter) << "the other program's write stays";
    EXPECT_EQ(readFileBytes(outcome.backup), patternedBytes(kLeadingBytes + kPartyBytes, 3));
    EXPECT_EQ(file.changeOnDisk(), DiskChange::kChanged) << "the next check asks";
  }
  struct WriteCase {
    const char* name;
    std::function<void(const fs::path&)> change;
    FileState file;
    const char* says;
    DiskChange next;
  };
  const WriteCase writeCases[] = {
      {"a record byte, during the write", [&](const fs::path& game) { flipByte(game, kLeadingBytes + 300); },
       FileState::kWrittenOver, "changed on disk while it was being saved", DiskChange::kChanged},
      // The same bytes at the same length, but in another file than the one written.
      {"the file replaced by a copy of itself, during the write",
       [](const fs::path& game) {
         fs::copy_file(game, game.string() + ".new");
         fs::rename(game.string() + ".new", game);
       },
       FileState::kNameMoved, "was replaced by another file while it was being saved", DiskChange::kReplaced},
  };
  for (const WriteCase& c : writeCases) {
    SCOPED_TRACE(c.name);
    test_support::TempDir temp{"busy"};
    const fs::path game = temp.path() / "GAME1.DBS";
    BusyDisk disk;
    PartyRecords records{};
    SaveFile file = loadEdited(game, disk, records);
    disk.afterWrite = [&] { c.change(game); };
    const SaveOutcome outcome = file.saveOverLoadedFile(records);
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(outcome.file, c.file);
    EXPECT_NE(outcome.problem.find(c.says), std::string::npos) << outcome.problem;
    EXPECT_EQ(file.changeOnDisk(), c.next) << "the next check asks";
  }
}

// A save that makes no copy checks the name, then writes through the open file: a name
// given to another file in between (cp OTHER t && mv t GAME1.DBS), or taken away, is
// seen after the write. Not saved then: the edits stay unsaved, the file now at the
// name is untouched, and the next save asks (or refuses) as for any change.
TEST(ChangesDuringASave, ANameGivenToAnotherFileDuringTheWriteIsNoSave) {
  struct Case {
    const char* name;
    bool backups;  // a later save of the run, or --no-backup: no copy either way
    std::function<void(Party&)> change;
    const char* says;
    app::SaveCheck::Answer next;
  };
  const Bytes other = patternedBytes(kLeadingBytes + kPartyBytes, 77);
  const auto replace = [&other](Party& p) {
    writeFileBytes(p.temp.path() / "t", other);
    fs::rename(p.temp.path() / "t", p.game1);
  };
  const Case cases[] = {
      {"replaced, with --no-backup", false, replace, "GAME1.DBS\" was replaced by another file while it was being saved",
       app::SaveCheck::Answer::kNeedsConsent},
      {"replaced, at a later save of the run", true, replace,
       "GAME1.DBS\" was replaced by another file while it was being saved", app::SaveCheck::Answer::kNeedsConsent},
      {"renamed away", false, [](Party& p) { fs::rename(p.game1, p.temp.path() / "elsewhere"); },
       "GAME1.DBS\" was removed or renamed while it was being saved", app::SaveCheck::Answer::kRefused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BusyDisk disk;
    Party p(c.backups);
    p.state.fileCalls = &disk;
    app::loadCharacters(p.state);
    p.state.party.records = p.edited;
    if (c.backups) {
      // The run's copy is made at the first save; the second makes none.
      ASSERT_TRUE(app::saveAsChecked(p.state, app::checkSave(p.state)).saved);
      p.state.party.records[2].setWord(offset::kHitPoints, 55);
    }
    disk.afterWrite = [&] { c.change(p); };
    const data::PartyRecords edits = p.state.party.records;
    const app::SaveCheck check = app::checkSave(p.state);
    ASSERT_EQ(check.answer, app::SaveCheck::Answer::kReady);
    const SaveOutcome outcome = app::saveAsChecked(p.state, check);
    EXPECT_FALSE(outcome.saved);
    EXPECT_FALSE(outcome.backupFailed);
    EXPECT_NE(outcome.problem.find(c.says), std::string::npos) << outcome.problem;
    EXPECT_EQ(outcome.file, FileState::kNameMoved);
    EXPECT_EQ(p.state.party.records, edits);
    EXPECT_TRUE(app::hasUnsavedChanges(p.state)) << "the unsaved mark stays";
    if (fs::exists(p.game1)) {
      EXPECT_EQ(readFileBytes(p.game1), other) << "the file now at the name is untouched";
    }
    EXPECT_EQ(app::checkSave(p.state).answer, c.next);
  }
}

// A disk where the file cannot be examined right after the party is written, once.
class BlindAfterTheWrite : public test_support::FaultyFileCalls {
 public:
  ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) override {
    if (count == kPartyBytes) blind_ = true;
    return FaultyFileCalls::pwrite(fd, buffer, count, offset);
  }
  int fstat(int fd, struct stat* info) override {
    if (std::exchange(blind_, false)) {
      errno = EIO;
      return -1;
    }
    return FaultyFileCalls::fstat(fd, info);
  }

 private:
  bool blind_ = false;
};

// Written over with consent, a file put in the game's place is the file loaded from then
// on, even when it could not be examined after that write: the next save goes into it
// and is said as saved, not as a name given to another file.
TEST(ChangesDuringASave, AfterWritingOverAFilePutInTheGamesPlaceTheNextSaveGoesIntoIt) {
  test_support::TempDir temp{"blind"};
  const fs::path game = temp.path() / "GAME1.DBS";
  writeFileBytes(game, patternedBytes(kLeadingBytes + kPartyBytes, 3));
  BlindAfterTheWrite disk;
  PartyRecords records{};
  SaveFile file = SaveFile::load(game, 4, records, disk);
  const Bytes other = patternedBytes(kLeadingBytes + kPartyBytes, 77);
  writeFileBytes(temp.path() / "t", other);
  fs::rename(temp.path() / "t", game);
  ASSERT_EQ(file.changeOnDisk(), DiskChange::kReplaced);
  records[0].setWord(offset::kHitPoints, 500);
  ASSERT_TRUE(file.saveOverFileNowAtPath(records).saved);
  EXPECT_EQ(file.changeOnDisk(), DiskChange::kNone);
  records[0].setWord(offset::kHitPoints, 600);
  const SaveOutcome outcome = file.saveOverLoadedFile(records);
  EXPECT_TRUE(outcome.saved) << outcome.problem;
  const Bytes after = readFileBytes(game);
  EXPECT_EQ(after[kLeadingBytes + offset::kHitPoints] | (after[kLeadingBytes + offset::kHitPoints + 1] << 8), 600);
  EXPECT_TRUE(std::equal(other.begin(), other.begin() + kLeadingBytes, after.begin())) << "the bytes before the party";
}

}  // namespace
}  // namespace data
