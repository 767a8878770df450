#include "data/save_file.h"

#include <algorithm>
#include <string>

namespace data {

std::int64_t recordsOffsetFor(std::int64_t fileLength, int partySize) {
  return fileLength - static_cast<std::int64_t>(kRecordSize) * partySize;
}

SaveFile SaveFile::load(const std::filesystem::path& path, int partySize, PartyRecords& records) {
  if (partySize < 1 || partySize > kMaxPartySize) {
    throw console::FileError("a party has 1 to 4 characters, not " + std::to_string(partySize));
  }
  console::BinaryFile file = console::BinaryFile::openExisting(path);
  const std::int64_t length = file.length();
  const std::int64_t needed = static_cast<std::int64_t>(kRecordSize) * partySize;
  if (length < needed) {
    throw console::FileError("\"" + path.string() + "\" is too short: " + std::to_string(length) +
                             " bytes, " + std::to_string(partySize) + " characters need " +
                             std::to_string(needed));
  }
  SaveFile save(std::move(file), length, partySize);
  const auto bytes = save.file_.readAt(save.recordsOffset_, static_cast<std::size_t>(needed));
  // Only now that every byte is in, replace the records in memory.
  for (int i = 0; i < partySize; ++i) {
    std::copy_n(bytes.begin() + i * kRecordSize, kRecordSize, records[i].bytes.begin());
  }
  return save;
}

void SaveFile::save(const PartyRecords& records) {
  if (file_.length() != lengthAtLoad_) {
    throw console::FileError("\"" + path().string() +
                             "\" changed on disk since it was loaded");
  }
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(kRecordSize) * partySize_);
  for (int i = 0; i < partySize_; ++i) {
    bytes.insert(bytes.end(), records[i].bytes.begin(), records[i].bytes.end());
  }
  file_.writeAt(recordsOffset_, bytes);
}

}  // namespace data
