// Binary files on POSIX calls: only regular files opened, 64-bit offsets, one write per
// save, flushed before it counts.
#include "console/binary_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace console {

namespace fs = std::filesystem;

namespace {

// Saved games of several GiB are read and written at their real offsets.
static_assert(sizeof(off_t) == 8, "file offsets must be 64-bit");

// Seconds and nanoseconds are folded into one count, so 2 s and 5 ns become 2'000'000'005. The
// cast comes before the multiplication to keep the product in 64 bits.
FileIdentity identityOf(const struct stat& info) {
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                      static_cast<std::int64_t>(info.st_size),
                      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

// The errors that mean the file may still be readable though it can't be written; openExisting
// tries again on these alone.
bool writingRefused(int error) { return error == EACCES || error == EPERM || error == EROFS; }

}  // namespace

std::optional<FileIdentity> identityAt(const fs::path& path, FileCalls& calls) {
  struct stat info {};
  if (calls.stat(path.c_str(), &info) != 0) {
    if (isMissing(errno)) return std::nullopt;
    throwFileError(path, "cannot examine", errno);
  }
  return identityOf(info);
}

// The final check reports the errno of whichever attempt came last: the first one when its error
// was no refusal to write, otherwise the read-only one. Nothing may come between an open and its
// check that could change errno.
BinaryFile BinaryFile::openExisting(const fs::path& path, FileCalls& calls) {
  bool readOnly = false;
  int fd = openRegular(path, O_RDWR, calls);
  if (fd < 0 && writingRefused(errno)) {
    readOnly = true;
    fd = openRegular(path, O_RDONLY, calls);
  }
  if (fd < 0) throwFileError(path, "cannot open", errno);
  return BinaryFile(fd, path, readOnly, calls);
}

BinaryFile BinaryFile::openForReading(const fs::path& path, FileCalls& calls) {
  const int fd = openRegular(path, O_RDONLY, calls);
  if (fd < 0) throwFileError(path, "cannot open", errno);
  return BinaryFile(fd, path, true, calls);
}

BinaryFile::BinaryFile(BinaryFile&& other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)), readOnly_(other.readOnly_), calls_(other.calls_) {
  // With -1 here the moved-from object's destructor closes nothing, so the descriptor has one
  // owner.
  other.fd_ = -1;
}

BinaryFile& BinaryFile::operator=(BinaryFile&& other) noexcept {
  // Without this test a self-move would close the descriptor and then lose it.
  if (this != &other) {
    // The old descriptor is closed through the old calls_, so this must come before both are
    // replaced.
    if (fd_ >= 0) calls_->close(fd_);
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    readOnly_ = other.readOnly_;
    calls_ = other.calls_;
    other.fd_ = -1;
  }
  return *this;
}

BinaryFile::~BinaryFile() {
  if (fd_ >= 0) calls_->close(fd_);
}

// Asks the open descriptor, not the path, so it still describes this file after the name has been
// given to another; identityAt describes whatever the name leads to now.
FileIdentity BinaryFile::identity() const {
  struct stat info {};
  if (calls_->fstat(fd_, &info) != 0) throwFileError(path_, "cannot examine", errno);
  return identityOf(info);
}

std::vector<std::uint8_t> BinaryFile::readAt(std::int64_t offset, std::size_t count) const {
  std::vector<std::uint8_t> bytes(count);
  std::size_t done = 0;
  while (done < count) {
    // A read may give less than asked. If 6 of 10 bytes come, the next round asks for 4 at offset
    // + 6.
    const ssize_t got = calls_->pread(fd_, bytes.data() + done, count - done, offset + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throwFileError(path_, "cannot read", errno);
    // Zero bytes means the end of the file; without the throw the loop would never finish.
    if (got == 0) throwFileError(path_, "unexpected end of", 0);
    done += static_cast<std::size_t>(got);
  }
  return bytes;
}

std::optional<BinaryFile::Extent> BinaryFile::dataFrom(std::int64_t offset) const {
  const off_t start = calls_->lseek(fd_, offset, SEEK_DATA);
  if (start < 0 && errno == ENXIO) return std::nullopt;  // a hole up to the end, or the end
  if (start < 0 && errno != EINVAL && errno != EOPNOTSUPP) throwFileError(path_, "cannot read", errno);
  // Here the file system can't report holes, so the rest counts as one stretch: offset 100 in a
  // file of 250 bytes gives [100, 250), and offset 250 gives nullopt.
  if (start < 0) {
    const std::int64_t length = identity().length;
    return offset < length ? std::optional<Extent>(Extent{offset, length}) : std::nullopt;
  }
  // The end of a file counts as a hole, so data reaching it gives the file's length as end. The
  // seeks move the descriptor's position, which readAt and writeAt don't use, as they pass their
  // own offsets.
  const off_t end = calls_->lseek(fd_, start, SEEK_HOLE);
  if (end < 0) throwFileError(path_, "cannot read", errno);
  return Extent{start, end};
}

std::string BinaryFile::writeRefusal() const { return readOnly_ ? quoted(path_) + " is read-only" : ""; }

void BinaryFile::writeAt(std::int64_t offset, const std::vector<std::uint8_t>& bytes) {
  if (const std::string refusal = writeRefusal(); !refusal.empty()) throw FileError(refusal);
  const std::string name = quoted(path_);
  ssize_t put = -1;
  do {
    put = calls_->pwrite(fd_, bytes.data(), bytes.size(), offset);
  } while (put < 0 && errno == EINTR);
  // A failed write of a regular file wrote nothing; one that comes up short met a limit
  // (a full disk, the file-size limit) after the bytes it reports.
  if (put < 0) {
    // Saved first, since building the message may change errno.
    const int error = errno;
    throw WriteError("cannot write " + name + ": " + std::strerror(error), 0);
  }
  const auto written = static_cast<std::size_t>(put);
  if (written != bytes.size()) {
    throw WriteError("cannot write " + name + ": only " + std::to_string(written) + " of " +
                         std::to_string(bytes.size()) + " bytes went in (disk full or file size limit)",
                     written);
  }
  if (calls_->fsync(fd_) != 0) {
    const int error = errno;
    // All the bytes were accepted before the flush failed, so the error carries the full count,
    // not 0.
    throw WriteError("cannot flush " + name + " to disk: " + std::strerror(error), written);
  }
}

std::optional<std::size_t> readIfPresentInto(const fs::path& path, std::int64_t offset, std::span<std::uint8_t> into,
                                             FileCalls& calls) {
  const int fd = openRegular(path, O_RDONLY, calls);
  if (fd < 0) {
    // Only a missing file gives nullopt; an offset at or past the end of an existing one gives 0.
    if (isMissing(errno)) return std::nullopt;
    throwFileError(path, "cannot open", errno);
  }
  std::size_t done = 0;
  while (done < into.size()) {
    const ssize_t got = calls.pread(fd, into.data() + done, into.size() - done, offset + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // Saved before close, which may overwrite errno. The descriptor is a bare int here, so each
      // way out after the open must close it.
      const int error = errno;
      calls.close(fd);
      throwFileError(path, "cannot read", error);
    }
    // Unlike in readAt, an early end is no error; the count tells the caller how much was filled.
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  calls.close(fd);
  return done;
}

std::optional<std::vector<std::uint8_t>> readIfPresent(const fs::path& path, std::int64_t offset,
                                                       std::size_t count, FileCalls& calls) {
  std::vector<std::uint8_t> bytes(count);
  const auto done = readIfPresentInto(path, offset, bytes, calls);
  if (!done) return std::nullopt;
  // Cuts off the zero bytes that the file was too short to fill.
  bytes.resize(*done);
  return bytes;
}

// The caller can't tell a missing file from one with nothing at offset; readIfPresent keeps them
// apart.
std::vector<std::uint8_t> readUpTo(const fs::path& path, std::int64_t offset, std::size_t count,
                                   FileCalls& calls) {
  return readIfPresent(path, offset, count, calls).value_or(std::vector<std::uint8_t>{});
}

}  // namespace console
