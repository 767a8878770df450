// Saves through the save/exit menu that cannot go as asked: the file removed, replaced
// or changed after the load, a write that fails, a file-size limit, a read-only file.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/faulty_file_calls.h"
#include "console/row_prompt.h"
#include "console/scripted_backend.h"
#include "sheet/save_exit_menu.h"
#include "sheet/sheet_loop.h"
#include "state/program_end.h"
#include "support/file_bytes.h"
#include "support/recording_backend.h"
#include "support/temp_dir.h"

namespace sheet {
namespace {

namespace fs = std::filesystem;
using test_support::patternedBytes;
using test_support::Bytes;

constexpr std::size_t kLeadingBytes = 3000;
constexpr std::size_t kPartyBytes = 4 * 584;

// A saved game loaded as the editor loads it, with two edits in memory.
class Fixture {
 public:
  Fixture() { test_support::writeFileBytes(file, original); }
  ~Fixture() {
    liftFileSizeLimit();
    std::signal(SIGXFSZ, previousHandler);
  }
  Fixture(const Fixture&) = delete;
  Fixture& operator=(const Fixture&) = delete;

  void load() {
    state.fileCalls = &calls;
    // These faults meet the save's own write; those of the backup before it are below.
    state.savedGame.backupBeforeFirstSave = backup;
    state.savedGame.saveFileName = file.string();
    app::loadCharacters(state);
    state.party.records[0].setWord(data::offset::kHitPoints, 999);
    state.party.records[3].setByte(data::CharacterRecord::attributeOffset(data::Attribute::kStrength), 18);
    edited = state.party.records;
  }

  // The bytes with their last 2336 replaced by the edited records.
  Bytes withEditedRecords(Bytes bytes) const {
    const std::size_t at = bytes.size() - kPartyBytes;
    for (int i = 0; i < 4; ++i) std::copy(edited[i].bytes.begin(), edited[i].bytes.end(), bytes.begin() + at + 584 * i);
    return bytes;
  }

  // Another program writing the file behind the editor's back, at the same length.
  void overwriteByte(std::size_t at, bool keepTime) {
    struct stat before {};
    ::stat(file.c_str(), &before);
    Bytes bytes = test_support::readFileBytes(file);
    bytes[at] ^= 0xFF;
    test_support::writeFileBytes(file, bytes);
    timespec times[2] = {before.st_atim, before.st_mtim};
    if (!keepTime) times[1].tv_sec += 2;  // as a write a moment later would leave it
    ::utimensat(AT_FDCWD, file.c_str(), times, 0);
  }

  // A real limit on the size of files this process writes, as `ulimit -f` sets. Lifted
  // again before the checks, so that a test log written to a file is not cut short.
  void liftFileSizeLimit() {
    if (savedLimit) ::setrlimit(RLIMIT_FSIZE, &*savedLimit);
    savedLimit.reset();
  }
  void limitFileSize(rlim_t bytes) {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    savedLimit = limit;
    limit.rlim_cur = bytes;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  }

  test_support::TempDir temp{"faults"};
  const fs::path file = temp.path() / "GAME1.DBS";
  const Bytes original = patternedBytes(kLeadingBytes + kPartyBytes, 3);
  const Bytes other = patternedBytes(5000, 91);  // a different saved game
  test_support::FaultyFileCalls calls;
  bool backup = false;
  app::EditorState state;
  data::PartyRecords edited{};
  test_support::RecordingBackend keys;
  console::Console con{keys};

 private:
  std::optional<rlimit> savedLimit;
  // The program ignores the signal a file-size limit sends; so does the test.
  void (*previousHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
};

// Rows first to last as one text: each row's trailing blanks dropped and one blank
// between rows, so a message broken at a blank reads as it was written.
std::string rowsText(const console::Screen& screen, int first = 1, int last = console::kRows) {
  std::string text;
  for (int row = first; row <= last; ++row) {
    std::string line = screen.rowText(row);
    line.erase(line.find_last_not_of(' ') + 1);
    if (row > first) text += ' ';
    text += line;
  }
  return text;
}
std::string screenText(const console::Screen& screen) { return rowsText(screen); }

// Every screen shown before a key was read, one after the other.
std::string everyScreenShown(const test_support::RecordingBackend& keys) {
  std::string text;
  for (const console::Screen& screen : keys.screens) text += screenText(screen) + "\n";
  return text;
}

struct Case {
  const char* name;
  std::function<void(Fixture&)> beforeLoad;
  std::function<void(Fixture&)> afterLoad;
  const char* answer;  // to the question whether to write over the file; "" when none is due
  bool saved;
  std::vector<std::string> says;
  // What the saved game's name holds afterwards; nullopt: nothing.
  std::function<std::optional<Bytes>(const Fixture&)> fileAfter;
};

const auto kNothing = [](Fixture&) {};
const auto kOriginal = [](const Fixture& f) { return std::optional<Bytes>(f.original); };
const auto kEdited = [](const Fixture& f) { return std::optional<Bytes>(f.withEditedRecords(f.original)); };
const auto kNoFile = [](const Fixture&) { return std::optional<Bytes>(); };

void replaceByRename(Fixture& f) {
  test_support::writeFileBytes(f.temp.path() / "new.tmp", f.other);
  fs::rename(f.temp.path() / "new.tmp", f.file);
}

Bytes withByteFlipped(Bytes bytes, std::size_t at) {
  bytes[at] ^= 0xFF;
  return bytes;
}

constexpr std::size_t kInRecords = kLeadingBytes + 100;

const Case kCases[] = {
    {"deleted after the load", kNothing, [](Fixture& f) { fs::remove(f.file); }, "", false,
     {"was removed or renamed since it was loaded", "no file at that name to write over", "Nothing was written"},
     kNoFile},
    {"renamed away after the load", kNothing, [](Fixture& f) { fs::rename(f.file, f.temp.path() / "OLD.DBS"); }, "",
     false, {"was removed or renamed since it was loaded"}, kNoFile},
    {"replaced by another file; not written over", kNothing, replaceByRename, "N", false,
     {"was replaced by another file since it was loaded", "it was not written over"},
     [](const Fixture& f) { return std::optional<Bytes>(f.other); }},
    {"replaced by another file; written over", kNothing, replaceByRename, "Y", true, {},
     [](const Fixture& f) { return std::optional<Bytes>(f.withEditedRecords(f.other)); }},
    {"records changed at the same length and time; not written over", kNothing,
     [](Fixture& f) { f.overwriteByte(kInRecords, true); }, "n", false, {"changed on disk since it was loaded"},
     [](const Fixture& f) { return std::optional<Bytes>(withByteFlipped(f.original, kInRecords)); }},
    {"records changed at the same length and time; written over", kNothing,
     [](Fixture& f) { f.overwriteByte(kInRecords, true); }, "y", true, {}, kEdited},
    {"changed before the records at the same length", kNothing, [](Fixture& f) { f.overwriteByte(5, false); }, "N",
     false, {"changed on disk since it was loaded"},
     [](const Fixture& f) { return std::optional<Bytes>(withByteFlipped(f.original, 5)); }},
    {"grew; written over at its new end", kNothing,
     [](Fixture& f) {
       Bytes longer = f.original;
       longer.resize(longer.size() + 584, 0xAB);
       test_support::writeFileBytes(f.file, longer);
     },
     "Y", true, {},
     [](const Fixture& f) {
       Bytes longer = f.original;
       longer.resize(longer.size() + 584, 0xAB);
       return std::optional<Bytes>(f.withEditedRecords(longer));
     }},
    {"write fails at the start", [](Fixture& f) { f.calls.writeFaults = {{0, ENOSPC}}; }, kNothing, "", false,
     {"cannot write", "No space left on device", "Nothing was written"}, kOriginal},
    {"write fails after part of it", [](Fixture& f) { f.calls.writeFaults = {{1000, 0}}; }, kNothing, "", false,
     {"only 1000 of 2336 bytes went in", "The file is as it was"}, kOriginal},
    {"flush to the disk fails", [](Fixture& f) { f.calls.fsyncErrors = {EIO}; }, kNothing, "", false,
     {"cannot flush", "Input/output error", "The file is as it was"}, kOriginal},
    {"write fails after part of it, and so does putting it back",
     [](Fixture& f) { f.calls.writeFaults = {{1000, 0}, {0, EIO}}; }, kNothing, "", false,
     {"only 1000 of 2336 bytes went in", "it may be damaged"},
     [](const Fixture& f) {
       Bytes expected = f.original;
       const Bytes all = f.withEditedRecords(f.original);
       std::copy_n(all.begin() + kLeadingBytes, 1000, expected.begin() + kLeadingBytes);
       return std::optional<Bytes>(expected);
     }},
    {"file-size limit inside the records", kNothing, [](Fixture& f) { f.limitFileSize(kLeadingBytes + 1000); }, "",
     false, {"only 1000 of 2336 bytes went in", "The file is as it was"}, kOriginal},
    {"file-size limit before the records", kNothing, [](Fixture& f) { f.limitFileSize(kLeadingBytes - 10); }, "",
     false, {"File too large", "Nothing was written"}, kOriginal},
    {"read-only", [](Fixture& f) { f.calls.refuseWritingWith = EACCES; }, kNothing, "", false,
     {"Not saved: \"", "GAME1.DBS\" is read-only", "Nothing was written"}, kOriginal},
    // A disk error is no sign that someone else removed or changed the file.
    {"the name cannot be examined", kNothing,
     [](Fixture& f) { f.calls.failCall(test_support::FaultyFileCalls::Call::kStat, EIO, "GAME1.DBS"); }, "", false,
     {"cannot examine \"", "GAME1.DBS\": Input/output error", "Nothing was written"}, kOriginal},
    {"the records cannot be read back to compare", kNothing,
     [](Fixture& f) { f.calls.failCall(test_support::FaultyFileCalls::Call::kPread, EIO, "GAME1.DBS"); }, "", false,
     {"cannot read \"", "GAME1.DBS\": Input/output error", "Nothing was written"}, kOriginal},
};

// Each case through S and through X: the message, no "Saved" for a save that did not
// happen and no end of the program then, the file's bytes, and the edits still there.
TEST(SaveFaults, EverySaveSaysWhatBecameOfTheFileAndTheEdits) {
  for (const Case& c : kCases) {
    for (const char key : {'S', 'X'}) {
      SCOPED_TRACE(std::string(c.name) + ", key " + key);
      Fixture f;
      c.beforeLoad(f);
      f.load();
      c.afterLoad(f);
      const bool asks = c.answer[0] != '\0';
      const bool endsProgram = c.saved && key == 'X';
      f.keys.type(std::string(1, key) + c.answer + (endsProgram ? "" : " "));

      std::optional<app::ProgramEnd> end;
      try {
        runSaveExitMenu(f.con, f.state);
      } catch (const app::ProgramEnd& e) {
        end = e;
      }
      f.liftFileSizeLimit();
      EXPECT_TRUE(f.keys.exhausted()) << "keys left over";
      const std::string shown = screenText(f.con.screen());
      const std::string asked = everyScreenShown(f.keys);
      EXPECT_EQ(asked.find("Write over it (Y), load it and drop your edits (L), or keep editing (N)?") != std::string::npos, asks)
          << asked;

      if (c.saved) {
        EXPECT_NE(shown.find(key == 'S' ? "Saved, Hit a key" : "Saved, Now Exiting"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("Not saved"), std::string::npos) << shown;
      } else {
        EXPECT_EQ(shown.find("Saved,"), std::string::npos) << shown;
        EXPECT_NE(shown.find("Not saved: "), std::string::npos) << shown;
        for (const std::string& text : c.says) EXPECT_NE(shown.find(text), std::string::npos) << text << "\n" << shown;
        EXPECT_NE(shown.find("your edits are still here"), std::string::npos) << shown;
      }
      EXPECT_EQ(end.has_value(), endsProgram);
      EXPECT_EQ(f.state.party.records, f.edited);

      const std::optional<Bytes> expected = c.fileAfter(f);
      if (expected) {
        ASSERT_TRUE(fs::exists(f.file));
        EXPECT_EQ(test_support::readFileBytes(f.file), *expected);
      } else {
        EXPECT_FALSE(fs::exists(f.file));
      }
    }
  }
}

// After writing over a replaced file, that file is the one loaded: the next save goes
// there without asking again.
TEST(SaveFaults, TheFileWrittenOverIsTheOneLoadedFromThenOn) {
  Fixture f;
  f.load();
  replaceByRename(f);
  f.keys.type("SY ");
  runSaveExitMenu(f.con, f.state);
  f.state.party.records[1].setWord(data::offset::kHitPoints, 77);
  f.edited = f.state.party.records;
  f.keys.type("S ");
  runSaveExitMenu(f.con, f.state);
  EXPECT_TRUE(f.keys.exhausted());
  EXPECT_NE(screenText(f.con.screen()).find("Saved, Hit a key"), std::string::npos);
  EXPECT_EQ(test_support::readFileBytes(f.file), f.withEditedRecords(f.other));
  EXPECT_EQ(f.state.savedGame.recordsOffset(), static_cast<std::int64_t>(f.other.size() - kPartyBytes));
}

// The copy before the first save cannot be made: nothing is written, the bottom rows
// say why, X does not end the program, and a file in the folder's place is left alone.
TEST(SaveFaults, ABackupThatCannotBeMadeStopsTheSave) {
  struct BackupCase {
    const char* name;
    std::function<void(Fixture&)> fault;
    const char* says;
  };
  const BackupCase cases[] = {
      {"the disk is full", [](Fixture& f) { f.calls.writeFaults = {{0, ENOSPC}}; }, "No space left on device"},
      {"the rename is refused", [](Fixture& f) { f.calls.renameErrors = {EPERM}; }, "cannot rename the copy to"},
      {"a file stands at the folder's name",
       [](Fixture& f) { test_support::writeFileBytes(f.temp.path() / "V7BACKUP", f.other); },
       "V7BACKUP/.v7edit-"},
  };
  for (const BackupCase& c : cases) {
    for (const char key : {'S', 'X'}) {
      SCOPED_TRACE(std::string(c.name) + ", key " + key);
      Fixture f;
      f.backup = true;
      c.fault(f);
      f.load();
      f.keys.type(std::string(1, key) + " ");
      EXPECT_NO_THROW(runSaveExitMenu(f.con, f.state));
      EXPECT_TRUE(f.keys.exhausted()) << "keys left over";
      const std::string bottom = rowsText(f.con.screen(), console::prompt_row::kQuestion);
      EXPECT_EQ(bottom.find("Not saved: no backup, "), 0u) << bottom;
      EXPECT_NE(bottom.find(c.says), std::string::npos) << bottom;
      EXPECT_NE(bottom.find("Nothing was written; your edits are still here. Hit a key"), std::string::npos) << bottom;
      EXPECT_EQ(screenText(f.con.screen()).find("Saved,"), std::string::npos);
      EXPECT_EQ(f.state.party.records, f.edited);
      EXPECT_EQ(test_support::readFileBytes(f.file), f.original);
      if (fs::is_regular_file(f.temp.path() / "V7BACKUP")) {
        EXPECT_EQ(test_support::readFileBytes(f.temp.path() / "V7BACKUP"), f.other);
      }
    }
  }
}

TEST(SaveFaults, AReadOnlySavedGameIsToldOnTheSheet) {
  Fixture f;
  f.calls.refuseWritingWith = EACCES;
  f.load();
  EXPECT_THROW(runSheet(f.con, f.state), console::InputClosed);
  EXPECT_NE(f.keys.shown().rowText(25).find("is read-only"), std::string::npos) << f.keys.shown().rowText(25);
}

}  // namespace
}  // namespace sheet
