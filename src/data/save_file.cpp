// Loading the party from the end of a saved game, and saving it back only over the file
// that was loaded, all or nothing.
#include "data/save_file.h"

#include <algorithm>
#include <ctime>
#include <optional>
#include <string>

#include "console/save_standing.h"

namespace data {

namespace {

using console::quoted;

std::size_t partyBytes(int partySize) { return static_cast<std::size_t>(kRecordSize) * partySize; }

// What stands at the file's path now, against the file as it was: identity `was` and
// the record bytes at offset, which are always the file's last bytes.
DiskChange changeSince(const console::BinaryFile& file, const console::FileIdentity& was, bool wasKnown,
                       std::int64_t offset, const std::vector<std::uint8_t>& records) {
  const auto now = console::identityAt(file.path(), file.calls());
  if (!now) return DiskChange::kRemoved;
  if (wasKnown) {
    if (!now->sameFile(was)) return DiskChange::kReplaced;
    if (now->length != was.length || now->modifiedNs != was.modifiedNs) return DiskChange::kChanged;
  } else {
    // The examination after the editor's own write failed: the open file stands in for
    // the file as written, and a failure to examine it is told as itself. Only a time
    // is missing to compare, so a change before the records at the same length passes.
    if (!now->sameFile(file.identity())) return DiskChange::kReplaced;
    if (now->length != offset + static_cast<std::int64_t>(records.size())) return DiskChange::kChanged;
  }
  // A write within the same tick of the clock leaves the time as it was. A read that
  // fails is told as itself, not as a change someone else made.
  if (file.readAt(offset, records.size()) != records) return DiskChange::kChanged;
  return DiskChange::kNone;
}

// What became of the file's name since it was checked, when it no longer stands for the
// file written: "was replaced by another file while it was being saved" and the like.
// The file written is `was` when that is known (a write changes no device or inode, so
// the open file need not be examined again), else the open file. A name or file that
// cannot be examined is no proof of anything: the write stands.
std::optional<std::string> nameMovedFrom(const console::BinaryFile& file, const console::FileIdentity& was,
                                         bool wasKnown) {
  try {
    const auto now = console::identityAt(file.path(), file.calls());
    if (!now) return "was removed or renamed while it was being saved";
    if (!now->sameFile(wasKnown ? was : file.identity())) return "was replaced by another file while it was being saved";
  } catch (const console::FileError&) {
  }
  return std::nullopt;
}

// Whether the file holds bytes at offset as its last bytes, right after they were
// written: anything else means another program wrote it at the same time. A look that
// fails counts as the write's: the records are on the disk, only the look failed.
bool readBackAsWritten(const console::BinaryFile& file, std::int64_t offset, const std::vector<std::uint8_t>& bytes) {
  try {
    const auto now = console::identityAt(file.path(), file.calls());
    return now && now->sameFile(file.identity()) && now->length == offset + static_cast<std::int64_t>(bytes.size()) &&
           file.readAt(offset, bytes.size()) == bytes;
  } catch (const console::FileError&) {
    return true;
  }
}

// The party's records at the end of the file, with the file they were read from.
struct PartyRead {
  console::BinaryFile file;
  console::FileIdentity identity;  // taken before the records were read
  std::vector<std::uint8_t> bytes;
};

PartyRead readPartyRecords(const std::filesystem::path& path, int partySize, console::FileCalls& calls,
                           OpenFor openFor) {
  if (partySize < 1 || partySize > kMaxPartySize) {
    throw console::FileError("a party has 1 to " + std::to_string(kMaxPartySize) + " characters, not " +
                             std::to_string(partySize));
  }
  console::BinaryFile file = openFor == OpenFor::kReadingOnly ? console::BinaryFile::openForReading(path, calls)
                                                               : console::BinaryFile::openExisting(path, calls);
  // Taken before the records are read: a write in between then shows as a change.
  const console::FileIdentity identity = file.identity();
  const auto needed = static_cast<std::int64_t>(partyBytes(partySize));
  if (identity.length < needed) {
    throw console::FileError(quoted(path) + " is too short: " + std::to_string(identity.length) +
                             " bytes, " + std::to_string(partySize) + " characters need " +
                             std::to_string(needed));
  }
  auto bytes = file.readAt(recordsOffsetFor(identity.length, partySize), partyBytes(partySize));
  return PartyRead{std::move(file), identity, std::move(bytes)};
}

template <typename Records>
void copyRecords(const std::vector<std::uint8_t>& bytes, int partySize, Records records) {
  for (int i = 0; i < partySize; ++i, ++records) {
    std::copy_n(bytes.begin() + i * kRecordSize, kRecordSize, records->bytes.begin());
  }
}

}  // namespace

std::int64_t recordsOffsetFor(std::int64_t fileLength, int partySize) {
  return fileLength - static_cast<std::int64_t>(kRecordSize) * partySize;
}

std::string describeChange(DiskChange change) {
  switch (change) {
    case DiskChange::kNone: return "is as it was loaded";
    case DiskChange::kRemoved: return "was removed or renamed since it was loaded";
    case DiskChange::kReplaced: return "was replaced by another file since it was loaded";
    case DiskChange::kChanged: return "changed on disk since it was loaded";
  }
  return "";
}

std::string_view describeFileState(FileState state) {
  switch (state) {
    case FileState::kUntouched: return "nothing was written";
    case FileState::kRestored: return "the file is as it was";
    case FileState::kMayBeDamaged: return "putting the file back failed too: it may be damaged";
    case FileState::kWrittenOver: return "the records went in, but another program wrote the file too";
    case FileState::kNameMoved: return "the records went into the file loaded, which that name no longer stands for";
  }
  return "";
}

SaveOutcome notSaved(std::string problem) { return SaveOutcome{false, std::move(problem), FileState::kUntouched}; }

std::string whyNotSaved(const SaveOutcome& outcome) {
  // A copy that stands under its name, only not flushed, is named in the problem itself.
  return outcome.backupFailed && outcome.backup.empty() ? "no backup, " + outcome.problem : outcome.problem;
}

SaveFile SaveFile::load(const std::filesystem::path& path, int partySize, PartyRecords& records,
                        console::FileCalls& calls, OpenFor openFor) {
  PartyRead read = readPartyRecords(path, partySize, calls, openFor);
  // Only now that every byte is in, replace the records in memory.
  copyRecords(read.bytes, partySize, records.begin());
  return SaveFile(std::move(read.file), read.identity, partySize, std::move(read.bytes));
}

std::vector<CharacterRecord> readParty(const std::filesystem::path& path, int partySize, console::FileCalls& calls) {
  const PartyRead read = readPartyRecords(path, partySize, calls, OpenFor::kReadingOnly);
  std::vector<CharacterRecord> records(static_cast<std::size_t>(partySize));
  copyRecords(read.bytes, partySize, records.begin());
  return records;
}

DiskChange SaveFile::changeOnDisk() const {
  return changeSince(file_, identity_, identityKnown_, recordsOffset_, recordBytes_);
}

std::vector<std::uint8_t> SaveFile::bytesOf(const PartyRecords& records) const {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(partyBytes(partySize_));
  for (int i = 0; i < partySize_; ++i) {
    bytes.insert(bytes.end(), records[i].bytes.begin(), records[i].bytes.end());
  }
  return bytes;
}

bool SaveFile::holds(const PartyRecords& records) const { return bytesOf(records) == recordBytes_; }

SaveOutcome SaveFile::saveOverLoadedFile(const PartyRecords& records, const CopyProgress& progress) {
  if (const std::string refusal = writeRefusal(); !refusal.empty()) return notSaved(refusal);
  return writeOver({file_, identity_, recordsOffset_, recordBytes_, false}, bytesOf(records), progress);
}

SaveOutcome SaveFile::saveOverFileNowAtPath(const PartyRecords& records, const CopyProgress& progress) {
  try {
    if (!console::identityAt(path(), file_.calls())) {
      return notSaved(quoted(path()) + " " + describeChange(DiskChange::kRemoved));
    }
    console::BinaryFile target = console::BinaryFile::openExisting(path(), file_.calls());
    if (const std::string refusal = target.writeRefusal(); !refusal.empty()) return notSaved(refusal);
    const console::FileIdentity was = target.identity();
    const auto needed = static_cast<std::int64_t>(partyBytes(partySize_));
    if (was.length < needed) {
      return notSaved(quoted(path()) + " is too short now: " + std::to_string(was.length) + " bytes, " +
                      std::to_string(partySize_) + " characters need " + std::to_string(needed));
    }
    const std::int64_t offset = recordsOffsetFor(was.length, partySize_);
    const auto original = target.readAt(offset, partyBytes(partySize_));
    return writeOver({target, was, offset, original, true}, bytesOf(records), progress);
  } catch (const console::FileError& error) {
    return notSaved(error.what());
  }
}

SaveOutcome SaveFile::writeOver(const WriteTarget& target, std::vector<std::uint8_t> bytes,
                                const CopyProgress& progress) {
  KeptBackup kept;
  // The target is what the write is about to change: the file as loaded, or what the
  // user agreed to write over, so a copy holds exactly the bytes a save takes away.
  if (backups_ && (copyDue_ || target.overAnother)) {
    try {
      kept = keepBackup(target.file, std::time(nullptr), progress);
    } catch (const UnflushedBackup& error) {
      SaveOutcome outcome = notSaved(error.what());
      outcome.backupFailed = true;
      outcome.backup = error.copy();  // it stands, and is the run's copy from now on
      return outcome;
    } catch (const console::FileError& error) {
      SaveOutcome outcome = notSaved(error.what());
      outcome.backupFailed = true;
      return outcome;
    }
    copyDue_ = false;
  }
  SaveOutcome outcome = writeAfterCopy(target, kept.written, std::move(bytes));
  outcome.backup = kept.copy;
  return outcome;
}

SaveOutcome SaveFile::writeAfterCopy(const WriteTarget& target, bool copied, std::vector<std::uint8_t> bytes) {
  if (copied) {
    if (auto changed = lookAgainAfterCopy(target)) return *std::move(changed);
  }
  // From the write on, until the save is known to have gone through or not, a signal
  // that ends the program leaves a file that may hold the new records.
  const console::RecordsBeingWritten writing(target.file.path());
  if (auto failed = writeRecords(target, bytes)) return *std::move(failed);
  // The name was checked right before; it may have been given to another file since,
  // and the records then went where no name leads.
  if (const auto moved = nameMovedFrom(target.file, target.was, target.overAnother || identityKnown_)) {
    SaveOutcome outcome = notSaved(quoted(path()) + " " + *moved);
    outcome.file = FileState::kNameMoved;
    return outcome;
  }
  // Read back only after a copy, which left time for another program to write too.
  const bool asWritten = !copied || readBackAsWritten(target.file, target.offset, bytes);
  takeAsSaved(target, std::move(bytes));
  if (!asWritten) {
    identityKnown_ = false;  // the next check compares the records, and finds the change
    return SaveOutcome{false, quoted(path()) + " changed on disk while it was being saved", FileState::kWrittenOver};
  }
  return SaveOutcome{true, "", FileState::kUntouched};
}

std::optional<SaveOutcome> SaveFile::lookAgainAfterCopy(const WriteTarget& target) const {
  // The copy and its flushes took a while; a write by anyone else meanwhile must not
  // vanish under the records.
  try {
    const DiskChange change =
        changeSince(target.file, target.was, target.overAnother || identityKnown_, target.offset, target.original);
    if (change == DiskChange::kNone) return std::nullopt;
    SaveOutcome outcome = notSaved(quoted(path()) + " " + describeChange(change) + "; seen after its backup was made");
    outcome.changedMeanwhile = change;
    return outcome;
  } catch (const console::FileError& error) {
    return notSaved(error.what());
  }
}

std::optional<SaveOutcome> SaveFile::writeRecords(const WriteTarget& target, const std::vector<std::uint8_t>& bytes) {
  try {
    target.file.writeAt(target.offset, bytes);
    return std::nullopt;
  } catch (const console::WriteError& error) {
    SaveOutcome outcome = notSaved(error.what());
    if (error.reached() == 0) return outcome;
    outcome.file = undoWrite(target, error.reached());
    if (!target.overAnother) takeOwnWritesAsLoaded();
    return outcome;
  } catch (const console::FileError& error) {
    return notSaved(error.what());
  }
}

FileState SaveFile::undoWrite(const WriteTarget& target, std::size_t reached) {
  // Only the bytes the write may have reached go back, so a write cut short by a
  // limit is undone by a write that stays within it.
  const auto count = static_cast<std::ptrdiff_t>(std::min(reached, target.original.size()));
  try {
    target.file.writeAt(target.offset, std::vector<std::uint8_t>(target.original.begin(), target.original.begin() + count));
    return FileState::kRestored;
  } catch (const console::FileError&) {
    return FileState::kMayBeDamaged;
  }
}

void SaveFile::takeAsSaved(const WriteTarget& target, std::vector<std::uint8_t> bytes) {
  if (target.overAnother) file_ = std::move(target.file);
  recordsOffset_ = target.offset;
  recordBytes_ = std::move(bytes);
  takeIdentityAfterWrite();
}

void SaveFile::takeIdentityAfterWrite() {
  try {
    identity_ = file_.identity();
    identityKnown_ = true;
  } catch (const console::FileError&) {
    identityKnown_ = false;
  }
}

// The editor's own failed write and the putting back changed the file's time, and
// perhaps its bytes: that is no change by anyone else, and must not stop the next try.
void SaveFile::takeOwnWritesAsLoaded() {
  try {
    recordBytes_ = file_.readAt(recordsOffset_, recordBytes_.size());
  } catch (const console::FileError&) {
    // The records as they stand are unknown: the next check then reads them again.
  }
  takeIdentityAfterWrite();
}

}  // namespace data
