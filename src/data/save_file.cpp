// Loading the party from the end of a saved game, and saving it back only over the file
// that was loaded, all or nothing.
#include "data/save_file.h"

#include <algorithm>
#include <string>

#include "data/save_backup.h"

namespace data {

namespace {

std::string quoted(const std::filesystem::path& path) { return '"' + path.string() + '"'; }

SaveOutcome notSaved(std::string problem) { return SaveOutcome{false, std::move(problem), FileState::kUntouched}; }

std::size_t partyBytes(int partySize) { return static_cast<std::size_t>(kRecordSize) * partySize; }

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

SaveFile SaveFile::load(const std::filesystem::path& path, int partySize, PartyRecords& records,
                        console::FileCalls& calls, OpenFor openFor) {
  if (partySize < 1 || partySize > kMaxPartySize) {
    throw console::FileError("a party has 1 to 4 characters, not " + std::to_string(partySize));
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
  // Only now that every byte is in, replace the records in memory.
  for (int i = 0; i < partySize; ++i) {
    std::copy_n(bytes.begin() + i * kRecordSize, kRecordSize, records[i].bytes.begin());
  }
  return SaveFile(std::move(file), identity, partySize, std::move(bytes));
}

DiskChange SaveFile::changeOnDisk() const {
  const auto now = console::identityAt(path(), file_.calls());
  if (!now) return DiskChange::kRemoved;
  if (!now->sameFile(identity_)) return DiskChange::kReplaced;
  if (now->length != identity_.length || now->modifiedNs != identity_.modifiedNs) return DiskChange::kChanged;
  // A write within the same tick of the clock leaves the time as it was. A read that
  // fails is told as itself, not as a change someone else made.
  if (file_.readAt(recordsOffset_, recordBytes_.size()) != recordBytes_) return DiskChange::kChanged;
  return DiskChange::kNone;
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

SaveOutcome SaveFile::save(const PartyRecords& records) {
  if (readOnly()) return notSaved(quoted(path()) + " is read-only");
  try {
    const DiskChange change = changeOnDisk();
    if (change != DiskChange::kNone) return notSaved(quoted(path()) + " " + describeChange(change));
  } catch (const console::FileError& error) {
    return notSaved(error.what());  // what stands at the name cannot be told
  }
  return saveAsChecked(records);
}

SaveOutcome SaveFile::saveAsChecked(const PartyRecords& records) {
  if (readOnly()) return notSaved(quoted(path()) + " is read-only");
  return writeOver(file_, recordsOffset_, recordBytes_, bytesOf(records));
}

SaveOutcome SaveFile::saveOver(const PartyRecords& records) {
  try {
    if (!console::identityAt(path(), file_.calls())) {
      return notSaved(quoted(path()) + " " + describeChange(DiskChange::kRemoved));
    }
    console::BinaryFile target = console::BinaryFile::openExisting(path(), file_.calls());
    if (target.readOnly()) return notSaved(quoted(path()) + " is read-only");
    const std::int64_t length = target.length();
    const auto needed = static_cast<std::int64_t>(partyBytes(partySize_));
    if (length < needed) {
      return notSaved(quoted(path()) + " is too short now: " + std::to_string(length) + " bytes, " +
                      std::to_string(partySize_) + " characters need " + std::to_string(needed));
    }
    const std::int64_t offset = recordsOffsetFor(length, partySize_);
    const auto original = target.readAt(offset, partyBytes(partySize_));
    return writeOver(target, offset, original, bytesOf(records));
  } catch (const console::FileError& error) {
    return notSaved(error.what());
  }
}

SaveOutcome SaveFile::writeOver(console::BinaryFile& file, std::int64_t offset,
                                const std::vector<std::uint8_t>& original, std::vector<std::uint8_t> bytes) {
  if (!backup_.empty() && !backupMade_) {
    // file is what the write is about to change: the file as loaded, or what the user
    // agreed to write over, so the backup holds exactly the bytes a save takes away.
    try {
      writeBackup(file, backup_);
    } catch (const console::FileError& error) {
      SaveOutcome outcome = notSaved(error.what());
      outcome.backupFailed = true;
      return outcome;
    }
    backupMade_ = true;
  }
  try {
    file.writeAt(offset, bytes);
  } catch (const console::WriteError& error) {
    SaveOutcome outcome{false, error.what(), FileState::kUntouched};
    if (error.reached() == 0) return outcome;
    // Only the bytes the write may have reached go back, so a write cut short by a
    // limit is undone by a write that stays within it.
    const auto reached = std::min(error.reached(), original.size());
    try {
      file.writeAt(offset, std::vector<std::uint8_t>(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(reached)));
      outcome.file = FileState::kRestored;
    } catch (const console::FileError&) {
      outcome.file = FileState::kMayBeDamaged;
    }
    if (&file == &file_) takeOwnWritesAsLoaded();
    return outcome;
  } catch (const console::FileError& error) {
    return notSaved(error.what());
  }
  if (&file != &file_) file_ = std::move(file);
  recordsOffset_ = offset;
  recordBytes_ = std::move(bytes);
  try {
    identity_ = file_.identity();
  } catch (const console::FileError&) {
    identity_ = {};  // unknown: the next save then asks rather than writes blind
  }
  return SaveOutcome{true, "", FileState::kUntouched};
}

// The editor's own failed write and the putting back changed the file's time, and
// perhaps its bytes: that is no change by anyone else, and must not stop the next try.
void SaveFile::takeOwnWritesAsLoaded() {
  try {
    identity_ = file_.identity();
    recordBytes_ = file_.readAt(recordsOffset_, recordBytes_.size());
  } catch (const console::FileError&) {
    identity_ = {};  // unknown: the next save then asks rather than writes blind
  }
}

}  // namespace data
