// The saved game (a *.dbs file): the party's records are its last 584 x partySize bytes,
// read at a load and written back over the same bytes at a save. Nothing else in the
// file is ever read or written.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

#include "console/files.h"
#include "data/character_record.h"

namespace data {

// The largest party a saved game holds, and the size of the record table.
constexpr int kMaxPartySize = 4;
using PartyRecords = std::array<CharacterRecord, kMaxPartySize>;

// The file length minus 584 x partySize: where record 1 starts.
std::int64_t recordsOffsetFor(std::int64_t fileLength, int partySize);

class SaveFile {
 public:
  // Opens the file and reads records 1 to partySize into the first entries of records.
  // A missing or unopenable file, a directory, or one shorter than the party is a
  // console::FileError naming the file; records are then left untouched.
  static SaveFile load(const std::filesystem::path& path, int partySize, PartyRecords& records);

  const std::filesystem::path& path() const { return file_.path(); }
  std::int64_t recordsOffset() const { return recordsOffset_; }
  int partySize() const { return partySize_; }

  // Writes records 1 to partySize back where they were read, flushed to the disk. If
  // the file no longer has the length it had at the load (another program rewrote it),
  // nothing is written and a console::FileError says so.
  void save(const PartyRecords& records);

 private:
  SaveFile(console::BinaryFile file, std::int64_t length, int partySize)
      : file_(std::move(file)), lengthAtLoad_(length), partySize_(partySize),
        recordsOffset_(recordsOffsetFor(length, partySize)) {}

  console::BinaryFile file_;
  std::int64_t lengthAtLoad_;
  int partySize_;
  std::int64_t recordsOffset_;
};

}  // namespace data
