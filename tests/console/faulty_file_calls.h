// File system calls that fail on cue, for the faults a test cannot cause for real as
// root: a file that may not be written or read, a disk that fails part-way through.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <string>
#include <vector>

#include "console/files.h"

namespace test_support {

class FaultyFileCalls : public console::FileCalls {
 public:
  // What the n-th pwrite (counted from 0) does: fail with `error`, writing nothing, as
  // a failed write of a regular file does; or, with error 0, write only the first
  // `through` bytes and report that short count, as a write that meets a limit does.
  struct WriteFault {
    std::size_t through = 0;
    int error = 0;
  };

  // Opening for writing fails with this error (EACCES: the file is read-only).
  int refuseWritingWith = 0;
  // Opening for reading only fails with this error.
  int refuseReadingWith = 0;
  // Only paths whose file name is this are refused; empty: every path.
  std::string refusedName;
  std::vector<WriteFault> writeFaults;
  // The error of the n-th fsync; 0 lets it through.
  std::vector<int> fsyncErrors;
  // The error of the n-th rename; 0 lets it through.
  std::vector<int> renameErrors;

  int writesSeen = 0;

  int open(const char* path, int flags, mode_t mode) override {
    if (refused(path)) {
      const bool writing = (flags & O_ACCMODE) != O_RDONLY;
      const int error = writing ? refuseWritingWith : refuseReadingWith;
      if (error != 0) {
        errno = error;
        return -1;
      }
    }
    return FileCalls::open(path, flags, mode);
  }

  ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) override {
    const auto n = static_cast<std::size_t>(writesSeen++);
    if (n >= writeFaults.size()) return FileCalls::pwrite(fd, buffer, count, offset);
    const WriteFault fault = writeFaults[n];
    if (fault.error != 0) {
      errno = fault.error;
      return -1;
    }
    const std::size_t through = std::min(fault.through, count);
    return through == 0 ? 0 : FileCalls::pwrite(fd, buffer, through, offset);
  }

  int fsync(int fd) override {
    const auto n = static_cast<std::size_t>(fsyncsSeen_++);
    if (n < fsyncErrors.size() && fsyncErrors[n] != 0) {
      errno = fsyncErrors[n];
      return -1;
    }
    return FileCalls::fsync(fd);
  }

  int rename(const char* from, const char* to) override {
    const auto n = static_cast<std::size_t>(renamesSeen_++);
    if (n < renameErrors.size() && renameErrors[n] != 0) {
      errno = renameErrors[n];
      return -1;
    }
    return FileCalls::rename(from, to);
  }

 private:
  bool refused(const char* path) const {
    if (refusedName.empty()) return true;
    const std::string text(path);
    return text.size() >= refusedName.size() &&
           text.compare(text.size() - refusedName.size(), refusedName.size(), refusedName) == 0;
  }
  int fsyncsSeen_ = 0;
  int renamesSeen_ = 0;
};

}  // namespace test_support
