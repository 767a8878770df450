// The saved game (a *.dbs file): the party is its last 584 x partySize bytes, read at a
// load and written back over them at a save, all or nothing, only to the file loaded.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/binary_file.h"
#include "data/character_record.h"
#include "data/save_backup.h"

namespace data {

// The largest party a saved game holds, and the size of the record table.
constexpr int kMaxPartySize = 4;
using PartyRecords = std::array<CharacterRecord, kMaxPartySize>;

// The file length minus 584 x partySize: where record 1 starts.
std::int64_t recordsOffsetFor(std::int64_t fileLength, int partySize);

// Records 1 to partySize of the saved game at path, read as SaveFile::load reads them,
// with the same refusals, but never opened for writing: for a game only looked at.
std::vector<CharacterRecord> readParty(const std::filesystem::path& path, int partySize,
                                       console::FileCalls& calls = console::systemFileCalls());

// What became of the saved game on disk since it was loaded (or last saved).
enum class DiskChange {
  kNone,      // the same file, same length, same time, same record bytes
  kRemoved,   // nothing stands at its name any more (deleted, or renamed away)
  kReplaced,  // another file stands at its name
  kChanged,   // the same file, written by someone else meanwhile
};
// "was removed or renamed since it was loaded" and the like, to follow the file's name.
std::string describeChange(DiskChange change);

// What became of the file in a save that did not happen.
enum class FileState {
  kUntouched,     // nothing was written
  kRestored,      // a write failed, and the bytes it may have reached were put back
  kMayBeDamaged,  // a write failed, and putting the bytes back failed too
  kWrittenOver,   // the records were written, but someone else wrote the file meanwhile
  kNameMoved,     // the records were written, but the name was given to another file meanwhile
};

// What became of the file, as a clause of a message: "nothing was written".
std::string_view describeFileState(FileState state);

struct SaveOutcome {
  bool saved = false;
  std::string problem;  // why not, naming the file; empty when saved
  FileState file = FileState::kUntouched;
  bool backupFailed = false;  // not saved because the backup before it could not be made
  // The copy kept before this write (made now, or the newest copy that already held
  // the file's bytes); empty when none was due.
  std::filesystem::path backup{};
  // Not kNone: the file changed while its copy was made, and nothing was written.
  DiskChange changedMeanwhile = DiskChange::kNone;
};

// A save that did not happen for that reason, nothing written.
SaveOutcome notSaved(std::string problem);
// Why a save did not happen, as every message gives it: when the copy before it could
// not be made, that comes first.
std::string whyNotSaved(const SaveOutcome& outcome);

// How a saved game is opened: for saving when the system allows it, or for reading only.
enum class OpenFor { kSaving, kReadingOnly };

class SaveFile {
 public:
  // Opens the file and reads records 1 to partySize into the first entries of records.
  // A file that cannot be opened for writing is opened for reading only. A missing or
  // unopenable file, a directory, FIFO or device, or one shorter than the party is a
  // console::FileError naming the file; records are then left untouched.
  static SaveFile load(const std::filesystem::path& path, int partySize, PartyRecords& records,
                       console::FileCalls& calls = console::systemFileCalls(), OpenFor openFor = OpenFor::kSaving);

  const std::filesystem::path& path() const { return file_.path(); }
  std::int64_t recordsOffset() const { return recordsOffset_; }
  int partySize() const { return partySize_; }
  bool readOnly() const { return file_.readOnly(); }
  // Why no save can be made to the file (see console::BinaryFile::writeRefusal).
  std::string writeRefusal() const { return file_.writeRefusal(); }

  // Copies of the file are kept (see keepBackup in save_backup.h) before every write
  // over a file that changed since the load, and, when firstSaveDue, before the first
  // write since this load; nothing is written when that fails. The caller sees to it
  // that a saved game is copied before its first save of each run.
  void keepBackups(bool firstSaveDue) {
    backups_ = true;
    copyDue_ = firstSaveDue;
  }

  // Compares what stands at the path now with the file as loaded: its device and
  // inode, length, modification time and record bytes. A path that cannot be examined
  // is a console::FileError.
  DiskChange changeOnDisk() const;

  // Whether records 1 to partySize are those last loaded or saved.
  bool holds(const PartyRecords& records) const;

  // Writes records 1 to partySize back where they were read, in one write flushed to
  // the disk, for a caller that has just found changeOnDisk() to be kNone; a file open
  // for reading only is refused. A write that fails puts the bytes it may have reached
  // back. A copy kept first may take long; then the file is examined again right
  // before the write, and the records read back after it.
  SaveOutcome saveOverLoadedFile(const PartyRecords& records, const CopyProgress& progress = {});
  // Writes the records over the last bytes of whatever file stands at the path now,
  // which from then on is the file loaded: for when the user has been told that the
  // file changed and still wants the records written.
  SaveOutcome saveOverFileNowAtPath(const PartyRecords& records, const CopyProgress& progress = {});

 private:
  SaveFile(console::BinaryFile file, const console::FileIdentity& identity, int partySize,
           std::vector<std::uint8_t> recordBytes)
      : file_(std::move(file)), identity_(identity), partySize_(partySize),
        recordsOffset_(recordsOffsetFor(identity.length, partySize)), recordBytes_(std::move(recordBytes)) {}

  std::vector<std::uint8_t> bytesOf(const PartyRecords& records) const;
  void takeOwnWritesAsLoaded();
  // The identity of the file after the editor's own write; unknown when it cannot be
  // taken, which the next check then makes up for.
  void takeIdentityAfterWrite();
  // Where a save writes: the open file, or (overAnother) what stands at the name now,
  // as last examined: its identity, the offset of the records and the bytes there.
  struct WriteTarget {
    console::BinaryFile& file;
    const console::FileIdentity& was;
    std::int64_t offset;
    const std::vector<std::uint8_t>& original;
    bool overAnother;
  };
  // The steps of a save, in order: the copy when one is due, the second look after it,
  // the write (undone where it failed), the read-back after a copy, and the target
  // taken as the file loaded.
  SaveOutcome writeOver(const WriteTarget& target, std::vector<std::uint8_t> bytes, const CopyProgress& progress);
  SaveOutcome writeAfterCopy(const WriteTarget& target, bool copied, std::vector<std::uint8_t> bytes);
  std::optional<SaveOutcome> lookAgainAfterCopy(const WriteTarget& target) const;
  // Empty when every byte is on the disk.
  std::optional<SaveOutcome> writeRecords(const WriteTarget& target, const std::vector<std::uint8_t>& bytes);
  // Puts back the first `reached` bytes of the original after a failed write.
  static FileState undoWrite(const WriteTarget& target, std::size_t reached);
  void takeAsSaved(const WriteTarget& target, std::vector<std::uint8_t> bytes);

  console::BinaryFile file_;
  // The file as loaded or last saved, to tell whether anyone else wrote it since.
  console::FileIdentity identity_;
  // False after an examination of the editor's own write failed: identity_ is then not
  // the file's, and only what can be examined again is compared.
  bool identityKnown_ = true;
  int partySize_;
  std::int64_t recordsOffset_;
  std::vector<std::uint8_t> recordBytes_;
  bool backups_ = false;
  bool copyDue_ = false;
};

}  // namespace data
