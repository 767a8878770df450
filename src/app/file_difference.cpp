// The bytes outside the party compared a block at a time, since a saved game may be
// larger than is worth holding twice in memory.
#include "app/file_difference.h"

#include <algorithm>
#include <vector>

#include "console/binary_file.h"
#include "data/save_file.h"

namespace app {

namespace {

constexpr std::int64_t kBlock = 64 * 1024;

// The length of the file before its records; a file too short for them is all records.
std::int64_t lengthBeforeRecords(const console::BinaryFile& file, int partySize) {
  return std::max<std::int64_t>(0, data::recordsOffsetFor(file.length(), partySize));
}

}  // namespace

std::int64_t bytesDifferingOutsideParty(const std::filesystem::path& a, const std::filesystem::path& b,
                                        int partySize, console::FileCalls& calls) {
  const console::BinaryFile fileA = console::BinaryFile::openForReading(a, calls);
  const console::BinaryFile fileB = console::BinaryFile::openForReading(b, calls);
  const std::int64_t lengthA = lengthBeforeRecords(fileA, partySize);
  const std::int64_t lengthB = lengthBeforeRecords(fileB, partySize);
  const std::int64_t common = std::min(lengthA, lengthB);
  std::int64_t differing = std::max(lengthA, lengthB) - common;
  for (std::int64_t at = 0, left = common; left > 0;) {
    const std::int64_t size = std::min(kBlock, left);
    const std::vector<std::uint8_t> blockA = fileA.readAt(at, static_cast<std::size_t>(size));
    const std::vector<std::uint8_t> blockB = fileB.readAt(at, static_cast<std::size_t>(size));
    for (std::size_t i = 0; i < blockA.size(); ++i) differing += blockA[i] != blockB[i] ? 1 : 0;
    at += size;
    left -= size;
  }
  return differing;
}

std::string otherBytesDiffer(std::int64_t count) {
  return std::to_string(count) + (count == 1 ? " other byte differs" : " other bytes differ");
}

}  // namespace app
