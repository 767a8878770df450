// Binary files read and written in place at 64-bit offsets, one flushed write at a
// time, and the identity that tells whether a file changed meanwhile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "console/file_calls.h"
#include "console/file_error.h"

namespace console {

// What tells one file from another, and one state of a file from a later one.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t length = 0;
  std::int64_t modifiedNs = 0;  // modification time, nanoseconds since the epoch

  bool sameFile(const FileIdentity& other) const {
    return device == other.device && inode == other.inode;
  }
  bool operator==(const FileIdentity&) const = default;
};

// The identity of whatever the path names now; nullopt when nothing is there. A path
// that cannot be examined (a disk error, a directory that may not be searched) is a
// FileError, not a missing file.
std::optional<FileIdentity> identityAt(const std::filesystem::path& path,
                                       FileCalls& calls = systemFileCalls());

// A binary file open for reading and writing, or for reading only; closed when
// destroyed. Offsets are 0-based and 64-bit.
class BinaryFile {
 public:
  // Opens an existing regular file for reading and writing, or for reading only when
  // writing is refused (permissions, a read-only file system). FIFOs, devices and
  // directories are refused without waiting on them. Throws FileError.
  static BinaryFile openExisting(const std::filesystem::path& path, FileCalls& calls = systemFileCalls());
  // The same, for reading only, whatever the permissions would allow.
  static BinaryFile openForReading(const std::filesystem::path& path, FileCalls& calls = systemFileCalls());
  BinaryFile(BinaryFile&& other) noexcept;
  BinaryFile& operator=(BinaryFile&& other) noexcept;
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;
  ~BinaryFile();

  const std::filesystem::path& path() const { return path_; }
  bool readOnly() const { return readOnly_; }
  // Why nothing may be written to the file (""GAME1.DBS" is read-only"); empty when
  // it is open for writing.
  std::string writeRefusal() const;
  FileCalls& calls() const { return *calls_; }
  // The open file's identity now; throws FileError.
  FileIdentity identity() const;
  std::int64_t length() const { return identity().length; }
  // Reads exactly count bytes at offset; a file that ends first is a FileError.
  std::vector<std::uint8_t> readAt(std::int64_t offset, std::size_t count) const;
  // The next stretch of data at or after offset, as [start, end), so that a copy can
  // leave the holes of a sparse file out; nullopt when only a hole or nothing follows.
  // A file system that cannot tell holes gives the rest of the file. Throws FileError.
  struct Extent {
    std::int64_t start = 0;
    std::int64_t end = 0;
  };
  std::optional<Extent> dataFrom(std::int64_t offset) const;
  // One positioned write of every byte, then a flush to the disk. A write that fails,
  // comes up short or cannot be flushed is a WriteError; a read-only file a FileError.
  void writeAt(std::int64_t offset, const std::vector<std::uint8_t>& bytes);

 private:
  BinaryFile(int fd, std::filesystem::path path, bool readOnly, FileCalls& calls)
      : fd_(fd), path_(std::move(path)), readOnly_(readOnly), calls_(&calls) {}
  int fd_ = -1;
  std::filesystem::path path_;
  bool readOnly_ = false;
  FileCalls* calls_;
};

// Up to count bytes of a regular file from offset on (fewer where it ends first).
// nullopt when nothing of that name exists; a FIFO, device or directory, or a file
// that cannot be read, is a FileError. Never waits on a FIFO.
std::optional<std::vector<std::uint8_t>> readIfPresent(const std::filesystem::path& path,
                                                       std::int64_t offset, std::size_t count,
                                                       FileCalls& calls = systemFileCalls());
// The same into the caller's bytes, which are filled from the front: the count read,
// fewer than into.size() where the file ends first.
std::optional<std::size_t> readIfPresentInto(const std::filesystem::path& path, std::int64_t offset,
                                             std::span<std::uint8_t> into, FileCalls& calls = systemFileCalls());
// As readIfPresent, with nothing for a missing file.
std::vector<std::uint8_t> readUpTo(const std::filesystem::path& path, std::int64_t offset,
                                   std::size_t count, FileCalls& calls = systemFileCalls());

}  // namespace console
