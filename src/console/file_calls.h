// The file-call seam: the system calls every file service goes through, which tests
// replace to make a disk fail on cue, and the one way those services open a file.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <filesystem>

namespace console {

// The system calls behind the binary and text file services, with the system's own
// error reporting (-1 and errno). Tests put in their own to make a disk fail on cue,
// which permission bits cannot do for root.
class FileCalls {
 public:
  virtual ~FileCalls() = default;
  virtual int open(const char* path, int flags, mode_t mode);
  virtual int close(int fd);
  virtual ssize_t read(int fd, void* buffer, std::size_t count);
  virtual ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset);
  virtual ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset);
  virtual ssize_t write(int fd, const void* buffer, std::size_t count);
  virtual int ftruncate(int fd, off_t length);
  virtual int truncate(const char* path, off_t length);
  virtual int fsync(int fd);
  virtual int fstat(int fd, struct stat* info);
  virtual int stat(const char* path, struct stat* info);
  virtual int rename(const char* from, const char* to);
  // As rename, but fails with EEXIST rather than replace a file at `to`.
  virtual int renameNoReplace(const char* from, const char* to);
  virtual int mkdir(const char* path, mode_t mode);
  virtual int fchmod(int fd, mode_t mode);
  virtual int fchown(int fd, uid_t owner, gid_t group);
  virtual off_t lseek(int fd, off_t offset, int whence);
  virtual int unlink(const char* path);
  // Directory reading; readdir gives nullptr at the end, and also on an error, which
  // it tells by setting errno (cleared before the call).
  virtual DIR* opendir(const char* path);
  virtual struct dirent* readdir(DIR* directory);
  virtual int closedir(DIR* directory);
};
// The operating system's calls.
FileCalls& systemFileCalls();

// Makes a file-size limit an error of the write that meets it rather than a signal that
// kills the program half-way through a save. Process-wide; called once at start-up.
void ignoreFileSizeSignal();

// Opening a FIFO for reading waits for a writer, and opening a device can act on it
// (a tape rewinds), so only a path that names a regular file is opened at all. The open
// itself never waits, and the file opened is checked again, in case the name changed
// hands in between. -1 with errno set when nothing of that name exists (see isMissing)
// or the open is refused; FileError when the path names something else or cannot be
// examined.
int openRegular(const std::filesystem::path& path, int flags, FileCalls& calls);

// The error of a path at which nothing stands: ENOENT, or ENOTDIR for a file taken for a
// directory on the way.
bool isMissing(int error);

}  // namespace console
