// The operating system's own calls, and opening through them that never waits.
#include "console/file_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "console/file_error.h"

namespace console {

namespace fs = std::filesystem;

int FileCalls::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int FileCalls::close(int fd) { return ::close(fd); }
ssize_t FileCalls::read(int fd, void* buffer, std::size_t count) { return ::read(fd, buffer, count); }
ssize_t FileCalls::pread(int fd, void* buffer, std::size_t count, off_t offset) {
  return ::pread(fd, buffer, count, offset);
}
ssize_t FileCalls::pwrite(int fd, const void* buffer, std::size_t count, off_t offset) {
  return ::pwrite(fd, buffer, count, offset);
}
ssize_t FileCalls::write(int fd, const void* buffer, std::size_t count) { return ::write(fd, buffer, count); }
int FileCalls::ftruncate(int fd, off_t length) { return ::ftruncate(fd, length); }
int FileCalls::truncate(const char* path, off_t length) { return ::truncate(path, length); }
int FileCalls::fsync(int fd) { return ::fsync(fd); }
int FileCalls::fstat(int fd, struct stat* info) { return ::fstat(fd, info); }
int FileCalls::stat(const char* path, struct stat* info) { return ::stat(path, info); }
int FileCalls::rename(const char* from, const char* to) { return ::rename(from, to); }
// The kernel's own no-replace rename is tried first, since it checks and renames in one step. Only
// EINVAL or ENOSYS leads on to the link and unlink pair; any other error, such as EEXIST for a
// name already taken, goes back to the caller with errno as it was set.
int FileCalls::renameNoReplace(const char* from, const char* to) {
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // A file system without the flag: a hard link fails just as well on a name taken.
  if (::link(from, to) != 0) return -1;
  // The file has both names until this succeeds, so a failure here gives -1 with `to` already in
  // place.
  return ::unlink(from);
}
int FileCalls::mkdir(const char* path, mode_t mode) { return ::mkdir(path, mode); }
int FileCalls::fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int FileCalls::fchown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }
off_t FileCalls::lseek(int fd, off_t offset, int whence) { return ::lseek(fd, offset, whence); }
int FileCalls::unlink(const char* path) { return ::unlink(path); }
DIR* FileCalls::opendir(const char* path) { return ::opendir(path); }
struct dirent* FileCalls::readdir(DIR* directory) { return ::readdir(directory); }
int FileCalls::closedir(DIR* directory) { return ::closedir(directory); }

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference.
FileCalls& systemFileCalls() {
  static FileCalls calls;
  return calls;
}

// With the signal ignored, a write that starts at the limit fails with EFBIG.
void ignoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

bool isMissing(int error) { return error == ENOENT || error == ENOTDIR; }

int openRegular(const fs::path& path, int flags, FileCalls& calls) {
  struct stat info {};
  if (calls.stat(path.c_str(), &info) != 0) {
    // Returned with errno untouched, so the caller can put it to isMissing and tell an absent file
    // from a refused one.
    if (isMissing(errno)) return -1;
    throwFileError(path, "cannot open", errno);
  }
  if (!S_ISREG(info.st_mode)) throwFileErrorAbout(path, "is not a regular file");
  // O_NONBLOCK keeps a FIFO put there since the stat from holding up the open, and O_NOCTTY keeps
  // a terminal from becoming the controlling one. The mode 0 counts only if flags hold O_CREAT.
  const int fd = calls.open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (calls.fstat(fd, &info) != 0) {
    // Saved first because close may set errno itself.
    const int error = errno;
    calls.close(fd);
    throwFileError(path, "cannot examine", error);
  }
  if (!S_ISREG(info.st_mode)) {
    // Closed by hand before the throw, as nothing else owns the descriptor yet.
    calls.close(fd);
    throwFileErrorAbout(path, "is not a regular file");
  }
  return fd;
}

}  // namespace console
