// File and directory services: binary files read and written in place, text files read
// field by field and appended to, and the DOS habits made safe on Linux (case-blind
// names, "\" as separator, every failure reported with the file's name).
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace console {

// A file operation the operating system refused, or a file that is not what it must be.
// what() names the file and says what went wrong, ready to show the user.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A write that failed. reached() is how many of its leading bytes may have got into
// the file (0: none did), so that just those can be put back.
class WriteError : public FileError {
 public:
  WriteError(const std::string& message, std::size_t reached) : FileError(message), reached_(reached) {}
  std::size_t reached() const { return reached_; }

 private:
  std::size_t reached_;
};

// A file's name as every message gives it: in double quotes, "GAME1.DBS".
std::string quoted(const std::filesystem::path& path);

// A DOS-style name as a path: "\" becomes the platform separator.
std::filesystem::path dosPath(std::string_view name);

// The existing file or directory whose path matches `path` when each part of it is
// compared without regard to case, as DOS names are. An exact match is preferred.
std::optional<std::filesystem::path> findCaseBlind(const std::filesystem::path& path);

// The directory a DOS path names within the current directory, found without regard to
// case: "." for an empty path. nullopt for a path with a drive letter, one that names no
// directory, and one that lies outside the current directory once ".." and symbolic
// links are resolved (GAMES\..\.., \ETC, a link to /etc).
std::optional<std::filesystem::path> directoryWithinCurrent(std::string_view dosName);

// True when another entry of the file's directory has a name that differs from the
// file's own only in case: upper-cased, as DOS shows names, the two look alike.
bool hasCaseTwin(const std::filesystem::path& file);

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
// As readIfPresent, with nothing for a missing file.
std::vector<std::uint8_t> readUpTo(const std::filesystem::path& path, std::int64_t offset,
                                   std::size_t count, FileCalls& calls = systemFileCalls());

// A regular text file open for reading as a stream, read in blocks as it is consumed,
// so a file of any size takes the same memory.
class TextInput {
 public:
  // nullopt when nothing of that name exists; a FIFO, device or directory, or a file
  // that cannot be opened, is a FileError. Never waits on a FIFO.
  static std::optional<TextInput> open(const std::filesystem::path& path,
                                       FileCalls& calls = systemFileCalls());
  TextInput(TextInput&&) noexcept;
  TextInput& operator=(TextInput&&) noexcept;
  ~TextInput();

  std::istream& stream() { return *stream_; }
  // Why a read failed, which ended the stream early; empty when none did.
  std::string failure() const;

 private:
  class Buffer;
  explicit TextInput(std::unique_ptr<Buffer> buffer);
  std::unique_ptr<Buffer> buffer_;
  std::unique_ptr<std::istream> stream_;
};

// Appends text to a regular file, creating it if need be, and flushes it to the disk;
// throws FileError, also for a FIFO or device of that name, which it never waits on.
// Whatever fails after the open (a write, the flush, the close), the file is put back
// as it was: cut back to its old length, or removed when the append created it.
void appendToFile(const std::filesystem::path& path, std::string_view text,
                  FileCalls& calls = systemFileCalls());

// Reads comma- or line-separated fields from a stream, a field at a time: blanks before
// a field are skipped, a text field may be quoted (commas and line ends inside belong
// to it), a number field is decimal. A field keeps at most kLongestField characters, so
// a file without separators cannot fill the memory. Lines are counted from 1, a CR LF,
// LF or lone CR ending one, so a reader can say where a field stood.
class FieldReader {
 public:
  static constexpr std::size_t kLongestField = 255;

  struct Field {
    std::string text;
    bool cut = false;        // longer than kLongestField
    bool quoted = false;     // began with a double quote
    bool unclosed = false;   // quoted, and the input ended before the closing quote
    int line = 1;            // the line its first character stands on
    bool startsLine = false; // nothing but blanks before it on that line
  };

  explicit FieldReader(std::istream& in) : in_(*in.rdbuf()) {}
  // Skips blanks and line ends (and a DOS end-of-file mark); true when nothing else is
  // left. Called between records, so blank lines between them do not count as fields.
  bool atEnd();
  // The next field, whatever it holds.
  Field readField();
  // The field's text, cut at kLongestField characters.
  std::string readText();
  // The field as a whole number, or nullopt when it is not one (a field too long to
  // keep is none).
  std::optional<long> readNumber();
  static std::optional<long> numberIn(const Field& field);

 private:
  int step();
  void skipLineEnd(int ch);
  std::streambuf& in_;
  int line_ = 1;
  bool atLineStart_ = true;
};

}  // namespace console
