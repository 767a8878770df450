// A whole editing session on the scripted console, typed at start-up on the sample game
// through every screen the keys reach. A saved game never changes outside its last four
// records, nor at all unless a save was shown; the game's data files never change, and
// ItemOthr.DB only ever grows at its end; a disk that fails on the way changes none of that.
// Every copy in V7BACKUP holds the whole game as it stood before the save that made it,
// and is never written over or removed; no file call names a file outside the game's
// directory.
//
// The input is a stream of keys: a byte 0xE0 makes the next byte the scan code of an
// extended key, and a byte 0x00 makes the next one an event (see Event): a change someone
// else makes on disk to the saved game open at that moment, or a disk that starts to
// fail, just before the next key is read (events before the first key come before
// start-up). Every file call goes through a sandbox that keeps the session inside its
// own copy of the game.
//
// An input that starts with a command event is instead a run of command lines, one
// after another in the same directory, as a script would call the program: --print,
// --diff, --apply (the document is the bytes up to the next event), --copy-character and
// --backups. The changes on disk between them are the same events; the disk failures do
// not reach them, since they use the system's file calls on the fixed names of the game.
// A field --apply changes holds a value in the field's range.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/backup_list.h"
#include "app/character_copy.h"
#include "app/party_edits.h"
#include "app/party_report.h"
#include "app/party_write.h"
#include "app/start_up.h"
#include "console/backend.h"
#include "console/console.h"
#include "console/file_calls.h"
#include "console/file_error.h"
#include "data/character_record.h"
#include "data/save_backup.h"
#include "data/save_file.h"
#include "sample_game.h"
#include "state/editor_state.h"
#include "state/program_end.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kExtendedPrefix = 0xE0;
constexpr std::uint8_t kEventPrefix = 0x00;
constexpr std::size_t kMaxKeys = 4096;  // long enough for any screen, short enough to be quick

void check(bool condition) {
  if (!condition) std::abort();
}

// Empty for a file that is not there, and for a directory.
Bytes bytesOf(const fs::path& file) {
  std::error_code error;
  if (!fs::is_regular_file(file, error)) return {};
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return {};
  Bytes bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)));
  in.seekg(0).read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

void writeBytes(const fs::path& file, const Bytes& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The path as it names a file from the current directory, ".." and all resolved.
fs::path resolved(const fs::path& path) {
  std::error_code error;
  const fs::path full = fs::weakly_canonical(fs::absolute(path), error);
  return error ? fs::path() : full;
}

// The system's file calls, kept inside one directory, noting every file a call may have
// changed so that only those need putting back, and failing on cue. A save path typed
// in the session may name any directory of the machine, yet the editor keeps to the
// current one: a call outside the game's directory is noted (and gets "permission
// denied"), and fails the run. Flushes to the disk are skipped: nothing here outlives
// the run.
class SandboxFileCalls : public console::FileCalls {
 public:
  explicit SandboxFileCalls(fs::path dir) : dir_(std::move(dir)) {}

  std::set<fs::path> touched;
  std::vector<std::string> outside;  // the paths of calls outside the directory
  bool failNextCall = false;  // the next call of any kind fails with EIO
  bool diskFull = false;      // every write fails with ENOSPC
  bool flushesFail = false;   // every flush fails with EIO

  void reset() {
    touched.clear();
    outside.clear();
    failNextCall = diskFull = flushesFail = false;
  }
  // Notes a file changed by someone other than the editor.
  void touch(const fs::path& path) { touched.insert(resolved(path)); }

  int open(const char* path, int flags, mode_t mode) override {
    if (failsNow() || !inside(path)) return -1;
    if ((flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC)) != 0) touch(path);
    return FileCalls::open(path, flags, mode);
  }
  int close(int fd) override {
    const int closed = FileCalls::close(fd);
    return failsNow() ? -1 : closed;  // closed all the same, as close(2) leaves it
  }
  ssize_t read(int fd, void* buffer, std::size_t count) override {
    return failsNow() ? -1 : FileCalls::read(fd, buffer, count);
  }
  ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) override {
    return failsNow() ? -1 : FileCalls::pread(fd, buffer, count, offset);
  }
  ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) override {
    return failsNow() || full() ? -1 : FileCalls::pwrite(fd, buffer, count, offset);
  }
  ssize_t write(int fd, const void* buffer, std::size_t count) override {
    return failsNow() || full() ? -1 : FileCalls::write(fd, buffer, count);
  }
  int ftruncate(int fd, off_t length) override { return failsNow() ? -1 : FileCalls::ftruncate(fd, length); }
  int truncate(const char* path, off_t length) override {
    if (failsNow() || !inside(path)) return -1;
    touch(path);
    return FileCalls::truncate(path, length);
  }
  int fsync(int fd) override {
    if (failsNow()) return -1;
    if (flushesFail) return fail(EIO);
    struct stat info {};
    return FileCalls::fstat(fd, &info);
  }
  int fstat(int fd, struct stat* info) override { return failsNow() ? -1 : FileCalls::fstat(fd, info); }
  int stat(const char* path, struct stat* info) override {
    return failsNow() || !inside(path) ? -1 : FileCalls::stat(path, info);
  }
  int rename(const char* from, const char* to) override {
    if (failsNow() || !inside(from) || !inside(to)) return -1;
    touch(from);
    touch(to);
    return FileCalls::rename(from, to);
  }
  int renameNoReplace(const char* from, const char* to) override {
    if (failsNow() || !inside(from) || !inside(to)) return -1;
    touch(from);
    touch(to);
    return FileCalls::renameNoReplace(from, to);
  }
  int mkdir(const char* path, mode_t mode) override {
    if (failsNow() || !inside(path)) return -1;
    touch(path);
    return FileCalls::mkdir(path, mode);
  }
  off_t lseek(int fd, off_t offset, int whence) override {
    return failsNow() ? -1 : FileCalls::lseek(fd, offset, whence);
  }
  int unlink(const char* path) override {
    if (failsNow() || !inside(path)) return -1;
    touch(path);
    return FileCalls::unlink(path);
  }
  DIR* opendir(const char* path) override {
    return failsNow() || !inside(path) ? nullptr : FileCalls::opendir(path);
  }
  struct dirent* readdir(DIR* directory) override {
    return failsNow() ? nullptr : FileCalls::readdir(directory);
  }
  int closedir(DIR* directory) override {
    const int closed = FileCalls::closedir(directory);
    return failsNow() ? -1 : closed;
  }

 private:
  static int fail(int error) {
    errno = error;
    return -1;
  }
  bool failsNow() {
    if (!failNextCall) return false;
    failNextCall = false;
    fail(EIO);
    return true;
  }
  bool full() const { return diskFull && fail(ENOSPC) != 0; }
  // Inside the game's directory, or noted and "permission denied".
  bool inside(const char* path) {
    const fs::path full = resolved(path);
    const auto [end, rest] = std::mismatch(dir_.begin(), dir_.end(), full.begin(), full.end());
    if (!full.empty() && end == dir_.end()) return true;
    outside.emplace_back(path);
    return fail(EACCES) == 0;
  }

  fs::path dir_;
};

// The sample game in a directory of the fuzzer's own, which start-up reads as the
// current directory; the files as first written, to put back what a run changed.
struct GameDirectory {
  fs::path dir;
  std::map<fs::path, Bytes> pristine;
  SandboxFileCalls* calls = nullptr;

  GameDirectory() {
    const fs::path base = fs::temp_directory_path() / ("v7-fuzz-session-" + std::to_string(::getpid()));
    fs::remove_all(base);
    sample::writeSampleGame(base);
    dir = fs::canonical(base);
    for (const auto& entry : fs::directory_iterator(dir)) pristine[entry.path()] = bytesOf(entry.path());
    fs::current_path(dir);
    calls = new SandboxFileCalls(dir);  // lives as long as the process, as the editor's file calls do
  }
  // At the end of the process: with -fork, every worker makes a directory of its own.
  ~GameDirectory() {
    std::error_code ignored;
    fs::current_path(dir.parent_path(), ignored);
    fs::remove_all(dir, ignored);
  }

  // Puts back each file the run may have changed, and removes those it made.
  void restore() const {
    for (const fs::path& file : calls->touched) {
      const auto original = pristine.find(file);
      if (original == pristine.end()) {
        std::error_code ignored;
        fs::remove_all(file, ignored);
      } else if (bytesOf(file) != original->second) {
        writeBytes(file, original->second);
      }
    }
    calls->reset();
  }
};

const GameDirectory& gameDirectory() {
  static const GameDirectory directory;
  return directory;
}

// What happens to the files between two keys: someone else changes the saved game open
// now, one thing at a time with the modification time put back where it is not the
// thing changed, or the disk starts to fail. The seeds name each event by this list
// (tools/dev reads it: kFailOnce is !failonce in a key script); a fuzzer's input by its
// place in it.
enum class Event : std::uint8_t {
  kGrow,         // one byte more at the end of the saved game
  kTouch,        // a later modification time
  kRecords,      // the last record byte changed
  kReplace,      // the same bytes under a new file at the name
  kRemove,       // nothing at the name
  kCut,          // shorter than a party
  kFailOnce,     // the next file call fails
  kDiskFull,     // every write from now on fails
  kFlushesFail,  // every flush from now on fails
  kNoName,       // before start-up: no saved game named, so the chooser comes first
  // The command lines, first in the input (see the top): the bytes up to the next event
  // are the command's own.
  kPrint,          // --print of the game the first byte picks
  kPrintJson,      // --print --json of the game the first byte picks
  kDiff,           // --diff of the two games the first two bytes pick
  kApply,          // --apply of the bytes as a document to GAME1.DBS
  kApplyDryRun,    // the same with --dry-run
  kCopyCharacter,  // --copy-character from the game the first byte picks, the next two as N
                   // and M, over a character of the game the fourth byte picks
  kBackups,        // --backups of GAME1.DBS
  kCount,
};

bool isCommand(Event event) { return event >= Event::kPrint && event < Event::kCount; }

void changeOnDisk(Event change, const fs::path& game, SandboxFileCalls& calls) {
  std::error_code ignored;
  if (!fs::is_regular_file(game, ignored)) return;
  calls.touch(game);
  const auto time = fs::last_write_time(game, ignored);
  Bytes bytes = bytesOf(game);
  switch (change) {
    case Event::kGrow: bytes.push_back(0xA5); break;
    case Event::kTouch: fs::last_write_time(game, time + std::chrono::seconds(1), ignored); return;
    case Event::kRecords:
      if (!bytes.empty()) bytes.back() ^= 0xFF;
      break;
    case Event::kReplace: {
      const fs::path fresh = game.string() + ".new";
      calls.touch(fresh);
      writeBytes(fresh, bytes);
      fs::rename(fresh, game, ignored);
      return;
    }
    case Event::kRemove: fs::remove(game, ignored); return;
    case Event::kCut: bytes.resize(std::min<std::size_t>(bytes.size(), 100)); break;
    default: return;
  }
  writeBytes(game, bytes);
  fs::last_write_time(game, time, ignored);
}

// What the files the session touched held at the start of the run or at the last change
// on disk, whichever came later, and whether a save was shown since.
struct Watch {
  const std::map<fs::path, Bytes>& pristine;
  std::map<fs::path, Bytes> sinceChange;
  bool saveShown = false;

  const Bytes* before(const fs::path& file) const {
    const auto changed = sinceChange.find(file);
    if (changed != sinceChange.end()) return &changed->second;
    const auto original = pristine.find(file);
    return original == pristine.end() ? nullptr : &original->second;
  }
  void takeAfterChange(const std::set<fs::path>& touched) {
    for (const fs::path& file : touched) sinceChange[file] = bytesOf(file);
    saveShown = false;
  }
};

bool showsSave(const console::Screen& screen) {
  for (int row = 1; row <= console::kRows; ++row) {
    if (screen.cell(row, 1).ch == 'S' && screen.rowText(row, 1, 6) == "Saved,") return true;
  }
  return false;
}

// The sample game's files that are no saved game, named here rather than taken from the
// editor, whose list this checks.
bool isDataFile(const fs::path& file) {
  static const std::set<std::string> names = {"SCENARIO.DBS", "MSG.DBS", "ORIG.DBS", "NEWGAME.DBS",
                                              "PCFILE.DBS", "ItemOthr.DB"};
  return names.count(file.filename().string()) != 0;
}

// A change to a game file is a save's: shown, to the same length, and inside the last
// four records (the largest party).
void checkGame(const Bytes& before, const Bytes& after, bool saveShown) {
  if (after == before) return;
  check(saveShown);
  check(after.size() == before.size());
  const std::size_t records = std::min(before.size(), static_cast<std::size_t>(data::kRecordSize) * data::kMaxPartySize);
  const auto fixed = static_cast<std::ptrdiff_t>(before.size() - records);
  check(std::equal(before.begin(), before.begin() + fixed, after.begin()));
}

// The extra item database is only ever appended to.
void checkAppendedTo(const Bytes& before, const Bytes& after) {
  check(after.size() >= before.size() && std::equal(before.begin(), before.end(), after.begin()));
}

// The bytes each file of the game has had in the run, by its full path: as first
// written, and as it stood after each change on disk, at each key read and before each
// command line. A save reads a key or starts a command first, so what it finds on disk
// was seen here before it wrote.
class GameStates {
 public:
  explicit GameStates(const std::map<fs::path, Bytes>& pristine) {
    for (const auto& [file, bytes] : pristine) seen_[file].insert(bytes);
  }
  void note(const fs::path& file) {
    const fs::path full = resolved(file);
    if (!full.empty()) seen_[full].insert(bytesOf(full));
  }
  // Whether a game the copy in V7BACKUP is named after (the game's name, then a time)
  // had these bytes.
  bool had(const fs::path& copy, const Bytes& bytes) const {
    const std::string name = copy.filename().string();
    const fs::path dir = copy.parent_path().parent_path();
    for (const auto& [file, states] : seen_) {
      if (file.parent_path() == dir && name.starts_with(file.filename().string() + ".") && states.count(bytes)) {
        return true;
      }
    }
    return false;
  }

 private:
  std::map<fs::path, std::set<Bytes>> seen_;
};

// The copies in V7BACKUP as each was first seen. Each holds the whole game as it stood
// before the save that made it wrote anything: a state seen before the key or command
// line the save answered, never the bytes the save wrote, which are noted only after
// this looks. Once made, a copy is never written over or removed. A hidden file there is
// a copy on its way, not yet one.
class KeptCopies {
 public:
  void look(const fs::path& dir, const GameStates& states) {
    std::set<fs::path> present;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir / "V7BACKUP", error)) {
      if (entry.path().filename().string().starts_with(".")) continue;
      present.insert(entry.path());
      const Bytes bytes = bytesOf(entry.path());
      const auto known = seen_.find(entry.path());
      const bool fresh = known == seen_.end();
      const bool holds = fresh ? states.had(entry.path(), bytes) : known->second == bytes;
      if (!holds) {
        std::fprintf(stderr, "%s: %s\n", fresh ? "a copy of no earlier state of its game" : "a copy written over",
                     entry.path().c_str());
      }
      check(holds);
      seen_.emplace(entry.path(), bytes);
    }
    for (const auto& [copy, bytes] : seen_) {
      if (!present.count(copy)) std::fprintf(stderr, "a copy gone: %s\n", copy.c_str());
      check(present.count(copy) != 0);
    }
  }

 private:
  std::map<fs::path, Bytes> seen_;
};

struct Step {
  bool isEvent = false;
  Event event = Event::kGrow;
  console::Keystroke key;
};

std::vector<Step> stepsOf(const std::uint8_t* data, std::size_t size) {
  std::vector<Step> steps;
  for (std::size_t i = 0; i < size && steps.size() < kMaxKeys; ++i) {
    if (data[i] == kExtendedPrefix && i + 1 < size) {
      steps.push_back({false, {}, console::extendedKey(data[++i])});
    } else if (data[i] == kEventPrefix && i + 1 < size) {
      const auto kind = static_cast<std::uint8_t>(data[++i] % static_cast<std::uint8_t>(Event::kCount));
      steps.push_back({true, static_cast<Event>(kind), {}});
    } else if (data[i] != 0) {
      steps.push_back({false, {}, console::ordinaryKey(data[i])});
    }
  }
  return steps;
}

class FuzzKeyboard : public console::Backend {
 public:
  FuzzKeyboard(std::vector<Step> steps, Watch& watch, std::function<void(Event)> onEvent,
              std::function<void()> onKey)
      : steps_(std::move(steps)), watch_(watch), onEvent_(std::move(onEvent)), onKey_(std::move(onKey)) {}

  // Runs the events due before the next key.
  void runEvents() {
    while (next_ < steps_.size() && steps_[next_].isEvent) onEvent_(steps_[next_++].event);
  }
  void present(const console::Screen& screen) override {
    if (showsSave(screen)) watch_.saveShown = true;
  }
  console::Keystroke nextKeystroke() override {
    runEvents();
    onKey_();
    if (next_ == steps_.size()) throw console::InputClosed();
    return steps_[next_++].key;
  }

 private:
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  Watch& watch_;
  std::function<void(Event)> onEvent_;
  std::function<void()> onKey_;
};

void runEvent(Event event, app::EditorState& state, SandboxFileCalls& calls, Watch& watch) {
  switch (event) {
    case Event::kFailOnce: calls.failNextCall = true; return;
    case Event::kDiskFull: calls.diskFull = true; return;
    case Event::kFlushesFail: calls.flushesFail = true; return;
    case Event::kNoName: return;  // only before start-up
    default:
      if (isCommand(event)) return;  // only first in the input
      if (!state.savedGame.saveFile) return;
      changeOnDisk(event, state.savedGame.saveFile->path(), calls);
      watch.takeAfterChange(calls.touched);
  }
}

// Every file of the sample game by name, each saved game and data file alike: a command
// may name any of them.
const std::vector<std::string>& sampleFileNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const auto& [file, bytes] : gameDirectory().pristine) all.push_back(file.filename().string());
    return all;
  }();
  return names;
}

// The file the argument's byte at `at` picks, GAME1.DBS when it has none.
std::string pickedFile(const std::string& argument, std::size_t at) {
  if (at >= argument.size()) return std::string(sample::kGameFiles[0]);
  const auto& names = sampleFileNames();
  return names[static_cast<std::uint8_t>(argument[at]) % names.size()];
}

// The argument's byte at `at` as a word of the command line.
std::string word(const std::string& argument, std::size_t at) {
  return at < argument.size() ? argument.substr(at, 1) : std::string();
}

struct CommandResult {
  bool writes = false;        // the command may write target
  std::string target;         // the saved game it writes
  std::string output;         // what it printed on standard output
};

CommandResult runCommand(Event command, const std::string& argument) {
  std::ostringstream out, err;
  std::istringstream in(argument);
  CommandResult result;
  const int party = data::kMaxPartySize;
  const app::PartyWriteOptions options{party, true, command == Event::kApplyDryRun};
  try {
    switch (command) {
      case Event::kPrint: app::printPartyText(out, app::readPartyReport(pickedFile(argument, 0), party)); break;
      case Event::kPrintJson: app::printPartyJson(out, app::readPartyReport(pickedFile(argument, 0), party)); break;
      case Event::kDiff: {
        const auto changes = app::diffParties(app::readPartyReport(pickedFile(argument, 0), party),
                                              app::readPartyReport(pickedFile(argument, 1), party));
        // A game never differs from itself.
        if (pickedFile(argument, 0) == pickedFile(argument, 1)) check(changes.empty());
        app::printChanges(out, changes);
        break;
      }
      case Event::kApply:
      case Event::kApplyDryRun:
        result = {command == Event::kApply, std::string(sample::kGameFiles[0]), {}};
        app::applyEditsCommand("-", result.target, options, in, out, err);
        break;
      case Event::kCopyCharacter:
        result = {true, pickedFile(argument, 3), {}};
        app::copyCharacterCommand(pickedFile(argument, 0), word(argument, 1), result.target, word(argument, 2),
                                  options, out, err);
        break;
      case Event::kBackups: app::printBackupList(out, err, std::string(sample::kGameFiles[0]), party); break;
      default: break;
    }
  } catch (const console::FileError&) {
    // --print and --diff of a file that cannot be read: an error message and exit 1
  }
  result.output = out.str();
  return result;
}

// What every file of the game holds now, by name.
std::map<std::string, Bytes> snapshot() {
  std::map<std::string, Bytes> files;
  for (const std::string& name : sampleFileNames()) files[name] = bytesOf(name);
  return files;
}

// The ranges of the fields --apply takes by name, as the README gives them: a word or a
// byte at an offset of a character's record. (A name and a slot's bytes take any byte.)
struct FieldRange {
  std::size_t offset;
  bool word;
  int low, high;
};

const std::vector<FieldRange>& namedFieldRanges() {
  static const std::vector<FieldRange> ranges = [] {
    std::vector<FieldRange> all = {{24, true, 1, 32767}, {26, true, 1, 32767},  // hit points
                                   {567, false, 0, 10},  {568, false, 0, 1},  {569, false, 0, 13}};
    for (std::size_t at = 40; at <= 62; at += 2) all.push_back({at, true, 0, 32767});  // spell points
    for (std::size_t at = 368; at <= 375; ++at) all.push_back({at, false, 1, 255});    // attributes
    for (std::size_t at = 376; at <= 409; ++at) all.push_back({at, false, 0, 100});    // skills
    return all;
  }();
  return ranges;
}

// The item number of slot 1 to 20, a word at the slot's start.
constexpr std::size_t kFirstSlot = 64;
constexpr std::size_t kSlotLength = 12;
constexpr int kSlots = 20;
constexpr int kLastItem = 570;

int fieldValue(const Bytes& file, std::size_t at, bool word) {
  if (!word) return file[at];
  return static_cast<std::int16_t>(file[at] | (file[at + 1] << 8));
}

// What a document sets byte by byte, where a named field's range does not hold: a
// character's record by offset ("bytes" as an object; the report's hex string is only
// read), or a slot's twelve bytes, item number and all. A character or a slot the
// document does not name plainly counts as given bytes.
struct GivenBytes {
  std::set<int> records;                  // characters 1 to 4
  std::set<std::pair<int, int>> slots;    // (character, slot)

  bool slot(int character, int number) const {
    return records.count(character) || slots.count({character, number}) || slots.count({character, 0});
  }
};

GivenBytes givenBytes(const std::string& document) {
  GivenBytes given;
  const nlohmann::json parsed = nlohmann::json::parse(document, nullptr, false);
  if (!parsed.is_object() || !parsed.contains("characters") || !parsed["characters"].is_array()) return given;
  const auto numberOf = [](const nlohmann::json& entry, const char* key) {
    const auto found = entry.find(key);
    return found != entry.end() && found->is_number_integer() ? found->get<int>() : 0;
  };
  for (const nlohmann::json& character : parsed["characters"]) {
    if (!character.is_object()) continue;
    const int index = numberOf(character, "index");
    const bool recordBytes = character.contains("bytes") && !character["bytes"].is_string();
    if (recordBytes && index == 0) given.records.insert({1, 2, 3, 4});
    if (recordBytes) given.records.insert(index);
    if (!character.contains("slots") || !character["slots"].is_array()) continue;
    for (const nlohmann::json& slot : character["slots"]) {
      if (!slot.is_object() || !slot.contains("bytes")) continue;
      for (int c = 1; c <= data::kMaxPartySize; ++c) {
        if (index == 0 || index == c) given.slots.insert({c, numberOf(slot, "slot")});
      }
    }
  }
  return given;
}

// Every named field of the party that --apply changed holds a value in its range.
void checkAppliedRanges(const Bytes& before, const Bytes& after, const std::string& document) {
  const std::size_t party = static_cast<std::size_t>(data::kRecordSize) * data::kMaxPartySize;
  if (after.size() != before.size() || after.size() < party) return;
  const GivenBytes given = givenBytes(document);
  const auto holds = [&](std::size_t at, bool word, int low, int high) {
    const int was = fieldValue(before, at, word);
    const int now = fieldValue(after, at, word);
    return now == was || (now >= low && now <= high);
  };
  for (int index = 1; index <= data::kMaxPartySize; ++index) {
    const std::size_t record = after.size() - party + static_cast<std::size_t>(data::kRecordSize) * (index - 1);
    if (!given.records.count(index)) {
      for (const FieldRange& field : namedFieldRanges()) {
        check(holds(record + field.offset, field.word, field.low, field.high));
      }
    }
    for (int slot = 1; slot <= kSlots; ++slot) {
      if (!given.slot(index, slot)) {
        check(holds(record + kFirstSlot + kSlotLength * static_cast<std::size_t>(slot - 1), true, 0, kLastItem));
      }
    }
  }
}

// Command lines one after another, with the changes on disk between them. A command
// changes no file but the saved game it writes, and that only as a save does, and only
// when it said "Saved"; the game's data files and ItemOthr.DB never change; a copy it
// keeps holds the game as it stood before the command, and the copies kept before stay.
void runCommandLines(const std::vector<Step>& steps, SandboxFileCalls& calls, GameStates& states,
                     KeptCopies& copies) {
  for (const std::string& name : sampleFileNames()) calls.touch(name);
  calls.touch(std::string(data::kBackupFolderName));
  const fs::path game(sample::kGameFiles[0]);
  // Every step here is an event: the input starts with one, and each command takes the
  // keys up to the next.
  for (std::size_t i = 0; i < steps.size();) {
    const Step& step = steps[i++];
    if (!isCommand(step.event)) {
      changeOnDisk(step.event, game, calls);
      continue;
    }
    std::string argument;
    for (; i < steps.size() && !steps[i].isEvent; ++i) {
      if (!steps[i].key.extended()) argument += static_cast<char>(steps[i].key.code);
    }
    const auto before = snapshot();
    for (const auto& [name, bytes] : before) states.note(name);
    const CommandResult result = runCommand(step.event, argument);
    const bool saved = result.writes && result.output.rfind("Saved ", 0) == 0;
    for (const auto& [name, bytes] : snapshot()) {
      const bool mayChange = result.writes && name == result.target && !isDataFile(name);
      if (mayChange) {
        checkGame(before.at(name), bytes, saved);
        if (step.event == Event::kApply) checkAppliedRanges(before.at(name), bytes, argument);
      } else {
        check(bytes == before.at(name));
      }
    }
    copies.look(gameDirectory().dir, states);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const GameDirectory& games = gameDirectory();
  SandboxFileCalls& calls = *games.calls;
  Watch watch{games.pristine, {}, false};

  GameStates states(games.pristine);
  KeptCopies copies;
  std::vector<Step> steps = stepsOf(data, size);
  if (!steps.empty() && steps.front().isEvent && isCommand(steps.front().event)) {
    runCommandLines(steps, calls, states, copies);
    games.restore();
    return 0;
  }

  app::EditorState state;
  state.fileCalls = &calls;
  app::takeSaveFileName(state, sample::kGameFiles[0]);
  bool started = false;
  FuzzKeyboard keyboard(
      std::move(steps), watch,
      [&](Event event) {
        if (event == Event::kNoName && !started) app::takeSaveFileName(state, "");
        runEvent(event, state, calls, watch);
      },
      [&] {
        copies.look(games.dir, states);
        if (state.savedGame.saveFile) states.note(state.savedGame.saveFile->path());
      });
  console::Console con(keyboard);
  try {
    keyboard.runEvents();
    started = true;
    app::startUp(con, state);
  } catch (const app::ProgramEnd& end) {
    if (end.message.rfind("Saved,", 0) == 0) watch.saveShown = true;
  } catch (const console::InputClosed&) {
  } catch (const console::FileError&) {
  }
  // The last frame, which stays on the terminal without a key read after it.
  if (showsSave(con.screen())) watch.saveShown = true;

  copies.look(games.dir, states);
  const fs::path extraDb = games.dir / sample::kExtraDbFile;
  for (const fs::path& file : calls.touched) {
    const Bytes* before = watch.before(file);
    if (!before) continue;  // made by the session: a backup, or a copy on its way to one
    if (file == extraDb) {
      checkAppendedTo(*before, bytesOf(file));
    } else if (isDataFile(file)) {
      check(bytesOf(file) == *before);  // the game's own files are never saved into
    } else {
      checkGame(*before, bytesOf(file), watch.saveShown);
    }
  }
  for (const std::string& path : calls.outside) {
    std::fprintf(stderr, "a file call outside the game's directory: %s\n", path.c_str());
  }
  check(calls.outside.empty());
  // Within the run, so that every allocation of the run is freed in it and libFuzzer
  // need not look for a leak after each one.
  games.restore();
  return 0;
}
