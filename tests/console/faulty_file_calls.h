// File system calls that fail on cue, for the faults a test cannot cause for real as
// root: a file that may not be written or read, a disk that fails part-way through.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "console/file_calls.h"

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

  // Every call a fault can be put on; the fd and DIR calls count as calls on the path
  // they were opened with.
  enum class Call {
    kOpen, kClose, kStat, kFstat, kRead, kPread, kPwrite, kWrite, kFsync, kOpendir, kReaddir, kMkdir, kLseek,
    kFtruncate, kFchmod
  };

  // The n-th call (counted from 0) of that kind on a path whose file name is `name`
  // (empty: any path) fails with `error`. Error 0 is a read, pread or write that
  // reports nothing done: the end of the file, or a disk that takes no more.
  void failCall(Call call, int error, std::string name = "", int nth = 0) {
    faults_[call].push_back(CallFault{std::move(name), nth, error});
  }

  // Opening for writing fails with this error (EACCES: the file is read-only).
  int refuseWritingWith = 0;
  // Opening for reading only fails with this error.
  int refuseReadingWith = 0;
  // Only paths whose file name is this are refused; empty: every path.
  std::string refusedName;
  std::vector<WriteFault> writeFaults;
  // How many bytes each write (not pwrite) takes at most, as a pipe or a signal can
  // leave a write short; 0: all it is given.
  std::size_t writeAtMost = 0;
  // The error of the n-th fsync; 0 lets it through.
  std::vector<int> fsyncErrors;
  // The error of the n-th rename (of either kind); 0 lets it through.
  std::vector<int> renameErrors;

  int writesSeen = 0;

  int open(const char* path, int flags, mode_t mode) override {
    if (endsWith(path, refusedName)) {
      const bool writing = (flags & O_ACCMODE) != O_RDONLY;
      const int error = writing ? refuseWritingWith : refuseReadingWith;
      if (error != 0) {
        errno = error;
        return -1;
      }
    }
    if (failsNow(Call::kOpen, path)) return -1;
    const int fd = FileCalls::open(path, flags, mode);
    if (fd >= 0) pathOf_[fd] = path;
    return fd;
  }

  int close(int fd) override {
    const std::string path = pathOf_[fd];
    pathOf_.erase(fd);
    // A close that fails has still let go of the descriptor, as on Linux.
    const int result = FileCalls::close(fd);
    if (failsNow(Call::kClose, path)) return -1;
    return result;
  }

  int stat(const char* path, struct stat* info) override {
    if (failsNow(Call::kStat, path)) return -1;
    return FileCalls::stat(path, info);
  }

  int fstat(int fd, struct stat* info) override {
    if (failsNow(Call::kFstat, pathOf_[fd])) return -1;
    return FileCalls::fstat(fd, info);
  }

  ssize_t read(int fd, void* buffer, std::size_t count) override {
    if (failsNow(Call::kRead, pathOf_[fd])) return errno == 0 ? 0 : -1;
    return FileCalls::read(fd, buffer, count);
  }

  ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) override {
    if (failsNow(Call::kPread, pathOf_[fd])) return errno == 0 ? 0 : -1;
    return FileCalls::pread(fd, buffer, count, offset);
  }

  ssize_t write(int fd, const void* buffer, std::size_t count) override {
    if (failsNow(Call::kWrite, pathOf_[fd])) return errno == 0 ? 0 : -1;
    return FileCalls::write(fd, buffer, writeAtMost == 0 ? count : std::min(count, writeAtMost));
  }

  ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) override {
    if (failsNow(Call::kPwrite, pathOf_[fd])) return errno == 0 ? 0 : -1;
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
    if (failsNow(Call::kFsync, pathOf_[fd])) return -1;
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

  int renameNoReplace(const char* from, const char* to) override {
    const auto n = static_cast<std::size_t>(renamesSeen_++);
    if (n < renameErrors.size() && renameErrors[n] != 0) {
      errno = renameErrors[n];
      return -1;
    }
    return FileCalls::renameNoReplace(from, to);
  }

  int mkdir(const char* path, mode_t mode) override {
    if (failsNow(Call::kMkdir, path)) return -1;
    return FileCalls::mkdir(path, mode);
  }

  int ftruncate(int fd, off_t length) override {
    if (failsNow(Call::kFtruncate, pathOf_[fd])) return -1;
    return FileCalls::ftruncate(fd, length);
  }

  int fchmod(int fd, mode_t mode) override {
    if (failsNow(Call::kFchmod, pathOf_[fd])) return -1;
    return FileCalls::fchmod(fd, mode);
  }

  off_t lseek(int fd, off_t offset, int whence) override {
    if (failsNow(Call::kLseek, pathOf_[fd])) return -1;
    return FileCalls::lseek(fd, offset, whence);
  }

  DIR* opendir(const char* path) override {
    if (failsNow(Call::kOpendir, path)) return nullptr;
    DIR* directory = FileCalls::opendir(path);
    if (directory != nullptr) directoryPathOf_[directory] = path;
    return directory;
  }

  struct dirent* readdir(DIR* directory) override {
    if (failsNow(Call::kReaddir, directoryPathOf_[directory])) return nullptr;
    return FileCalls::readdir(directory);
  }

  int closedir(DIR* directory) override {
    directoryPathOf_.erase(directory);
    return FileCalls::closedir(directory);
  }

 private:
  struct CallFault {
    std::string name;
    int nth;
    int error;
    int seen = 0;
  };

  static bool endsWith(const std::string& path, const std::string& name) {
    return name.empty() ||
           (path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0);
  }

  // Counts the call against every fault on it; true, with errno set, for the one whose
  // turn it is.
  bool failsNow(Call call, const std::string& path) {
    bool fails = false;
    for (CallFault& fault : faults_[call]) {
      if (!endsWith(path, fault.name)) continue;
      if (fault.seen++ == fault.nth && !fails) {
        fails = true;
        errno = fault.error;
      }
    }
    return fails;
  }

  std::map<Call, std::vector<CallFault>> faults_;
  std::map<int, std::string> pathOf_;
  std::map<DIR*, std::string> directoryPathOf_;
  int fsyncsSeen_ = 0;
  int renamesSeen_ = 0;
};

}  // namespace test_support
