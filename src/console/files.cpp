// The file services on POSIX calls: only regular files opened, never waiting on a FIFO,
// 64-bit offsets, one write per save, and text read in blocks as it is consumed.
#include "console/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <utility>

#include "console/console.h"

namespace console {

namespace fs = std::filesystem;

namespace {

// Messages read "cannot open "GAME1.DBS": No such file or directory": short, so that
// they fit a row, and naming the file.
[[noreturn]] void fail(const fs::path& path, std::string_view what, int error) {
  std::string message = std::string(what) + " " + quoted(path);
  if (error != 0) message += ": " + std::string(std::strerror(error));
  throw FileError(message);
}

// Messages about what a file is: ""SCENARIO.DBS" is not a regular file".
[[noreturn]] void failAbout(const fs::path& path, std::string_view what) {
  throw FileError(quoted(path) + " " + std::string(what));
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && toUpper(a) == toUpper(b);
}

// The entry of `directory` named `part` without regard to case; exact spelling first,
// then the first match in name order so the choice does not depend on the directory.
std::optional<fs::path> findEntry(const fs::path& directory, const fs::path& part) {
  std::error_code ec;
  const fs::path exact = directory / part;
  if (fs::exists(fs::symlink_status(exact, ec))) return exact;
  std::optional<std::string> best;
  const std::string wanted = part.string();
  for (fs::directory_iterator it(directory.empty() ? fs::path(".") : directory, ec), end;
       !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (sameIgnoringCase(name, wanted) && (!best || name < *best)) best = name;
  }
  if (!best) return std::nullopt;
  return directory / *best;
}

}  // namespace

std::string quoted(const fs::path& path) { return '"' + path.string() + '"'; }

fs::path dosPath(std::string_view name) {
  std::string text(name);
  for (char& c : text) {
    if (c == '\\') c = '/';
  }
  return fs::path(text);
}

std::optional<fs::path> findCaseBlind(const fs::path& path) {
  std::error_code ec;
  if (fs::exists(path, ec)) return path;
  fs::path resolved = path.root_path();
  for (const fs::path& part : path.relative_path()) {
    if (part == "." || part == "..") {
      resolved /= part;
      continue;
    }
    auto entry = findEntry(resolved, part);
    if (!entry) return std::nullopt;
    resolved = *entry;
  }
  if (resolved.empty()) return std::nullopt;
  return resolved;
}

namespace {

// Compared part by part, so /games/v7 does not count as inside /games/v.
bool isWithin(const fs::path& inner, const fs::path& outer) {
  const auto [outerEnd, innerAt] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  return outerEnd == outer.end();
}

}  // namespace

std::optional<fs::path> directoryWithinCurrent(std::string_view dosName) {
  if (dosName.empty()) return fs::path(".");
  if (dosName.find(':') != std::string_view::npos) return std::nullopt;
  const auto found = findCaseBlind(dosPath(dosName));
  std::error_code ec;
  if (!found || !fs::is_directory(*found, ec)) return std::nullopt;
  const fs::path real = fs::canonical(*found, ec);
  if (ec) return std::nullopt;
  const fs::path here = fs::canonical(fs::current_path(ec), ec);
  if (ec || !isWithin(real, here)) return std::nullopt;
  return found;
}

bool hasCaseTwin(const fs::path& file) {
  const fs::path directory = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const std::string name = file.filename().string();
  std::error_code ec;
  for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string other = it->path().filename().string();
    if (other != name && sameIgnoringCase(other, name)) return true;
  }
  return false;
}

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
int FileCalls::renameNoReplace(const char* from, const char* to) {
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // A file system without the flag: a hard link fails just as well on a name taken.
  if (::link(from, to) != 0) return -1;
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

FileCalls& systemFileCalls() {
  static FileCalls calls;
  return calls;
}

void ignoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

namespace {

// Saved games of several GiB are read and written at their real offsets.
static_assert(sizeof(off_t) == 8, "file offsets must be 64-bit");

FileIdentity identityOf(const struct stat& info) {
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                      static_cast<std::int64_t>(info.st_size),
                      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

bool missing(int error) { return error == ENOENT || error == ENOTDIR; }

// Opening a FIFO for reading waits for a writer, and opening a device can act on it
// (a tape rewinds), so only a path that names a regular file is opened at all. The open
// itself never waits, and the file opened is checked again, in case the name changed
// hands in between. -1 with errno set when nothing of that name exists (ENOENT) or the
// open is refused.
int openRegular(const fs::path& path, int flags, FileCalls& calls) {
  struct stat info {};
  if (calls.stat(path.c_str(), &info) != 0) {
    if (missing(errno)) return -1;
    fail(path, "cannot open", errno);
  }
  if (!S_ISREG(info.st_mode)) failAbout(path, "is not a regular file");
  const int fd = calls.open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (calls.fstat(fd, &info) != 0) {
    const int error = errno;
    calls.close(fd);
    fail(path, "cannot examine", error);
  }
  if (!S_ISREG(info.st_mode)) {
    calls.close(fd);
    failAbout(path, "is not a regular file");
  }
  return fd;
}

bool writingRefused(int error) { return error == EACCES || error == EPERM || error == EROFS; }

}  // namespace

std::optional<FileIdentity> identityAt(const fs::path& path, FileCalls& calls) {
  struct stat info {};
  if (calls.stat(path.c_str(), &info) != 0) {
    if (missing(errno)) return std::nullopt;
    fail(path, "cannot examine", errno);
  }
  return identityOf(info);
}

BinaryFile BinaryFile::openExisting(const fs::path& path, FileCalls& calls) {
  bool readOnly = false;
  int fd = openRegular(path, O_RDWR, calls);
  if (fd < 0 && writingRefused(errno)) {
    readOnly = true;
    fd = openRegular(path, O_RDONLY, calls);
  }
  if (fd < 0) fail(path, "cannot open", errno);
  return BinaryFile(fd, path, readOnly, calls);
}

BinaryFile BinaryFile::openForReading(const fs::path& path, FileCalls& calls) {
  const int fd = openRegular(path, O_RDONLY, calls);
  if (fd < 0) fail(path, "cannot open", errno);
  return BinaryFile(fd, path, true, calls);
}

BinaryFile::BinaryFile(BinaryFile&& other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)), readOnly_(other.readOnly_), calls_(other.calls_) {
  other.fd_ = -1;
}

BinaryFile& BinaryFile::operator=(BinaryFile&& other) noexcept {
  if (this != &other) {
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

FileIdentity BinaryFile::identity() const {
  struct stat info {};
  if (calls_->fstat(fd_, &info) != 0) fail(path_, "cannot examine", errno);
  return identityOf(info);
}

std::vector<std::uint8_t> BinaryFile::readAt(std::int64_t offset, std::size_t count) const {
  std::vector<std::uint8_t> bytes(count);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got = calls_->pread(fd_, bytes.data() + done, count - done, offset + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fail(path_, "cannot read", errno);
    if (got == 0) fail(path_, "unexpected end of", 0);
    done += static_cast<std::size_t>(got);
  }
  return bytes;
}

std::optional<BinaryFile::Extent> BinaryFile::dataFrom(std::int64_t offset) const {
  const off_t start = calls_->lseek(fd_, offset, SEEK_DATA);
  if (start < 0 && errno == ENXIO) return std::nullopt;  // a hole up to the end, or the end
  if (start < 0 && errno != EINVAL && errno != EOPNOTSUPP) fail(path_, "cannot read", errno);
  if (start < 0) {
    const std::int64_t length = identity().length;
    return offset < length ? std::optional<Extent>(Extent{offset, length}) : std::nullopt;
  }
  const off_t end = calls_->lseek(fd_, start, SEEK_HOLE);
  if (end < 0) fail(path_, "cannot read", errno);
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
    throw WriteError("cannot flush " + name + " to disk: " + std::strerror(error), written);
  }
}

std::optional<std::vector<std::uint8_t>> readIfPresent(const fs::path& path, std::int64_t offset,
                                                       std::size_t count, FileCalls& calls) {
  const int fd = openRegular(path, O_RDONLY, calls);
  if (fd < 0) {
    if (missing(errno)) return std::nullopt;
    fail(path, "cannot open", errno);
  }
  std::vector<std::uint8_t> bytes(count);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got = calls.pread(fd, bytes.data() + done, count - done, offset + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      calls.close(fd);
      fail(path, "cannot read", error);
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  calls.close(fd);
  bytes.resize(done);
  return bytes;
}

std::vector<std::uint8_t> readUpTo(const fs::path& path, std::int64_t offset, std::size_t count,
                                   FileCalls& calls) {
  return readIfPresent(path, offset, count, calls).value_or(std::vector<std::uint8_t>{});
}

// Reads the file in blocks as the stream asks for them; a failed read ends the stream
// and is kept for failure().
class TextInput::Buffer : public std::streambuf {
 public:
  Buffer(int fd, fs::path path, FileCalls& calls) : fd_(fd), path_(std::move(path)), calls_(calls) {}
  ~Buffer() override { calls_.close(fd_); }
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  const std::string& failure() const { return failure_; }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (!failure_.empty()) return traits_type::eof();
    ssize_t got = -1;
    do {
      got = calls_.read(fd_, block_.data(), block_.size());
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
      failure_ = "cannot read " + quoted(path_) + ": " + std::strerror(errno);
      return traits_type::eof();
    }
    if (got == 0) return traits_type::eof();
    setg(block_.data(), block_.data(), block_.data() + got);
    return traits_type::to_int_type(*gptr());
  }

 private:
  int fd_;
  fs::path path_;
  FileCalls& calls_;
  std::array<char, 16 * 1024> block_;  // left unset: a read fills what the stream is shown
  std::string failure_;
};

std::optional<TextInput> TextInput::open(const fs::path& path, FileCalls& calls) {
  const int fd = openRegular(path, O_RDONLY, calls);
  if (fd < 0) {
    if (missing(errno)) return std::nullopt;
    fail(path, "cannot open", errno);
  }
  return TextInput(std::make_unique<Buffer>(fd, path, calls));
}

TextInput::TextInput(std::unique_ptr<Buffer> buffer)
    : buffer_(std::move(buffer)), stream_(std::make_unique<std::istream>(buffer_.get())) {}
TextInput::TextInput(TextInput&&) noexcept = default;
TextInput& TextInput::operator=(TextInput&&) noexcept = default;
TextInput::~TextInput() = default;

std::string TextInput::failure() const { return buffer_ ? buffer_->failure() : std::string(); }

namespace {

// An append that did not go through in full is taken out again: records are read 14
// fields at a time whatever the lines, so part of one would swallow every later record.
class Append {
 public:
  Append(const fs::path& path, FileCalls& calls) : path_(path), calls_(calls) {
    fd_ = openRegular(path, O_WRONLY | O_APPEND, calls);
    if (fd_ < 0 && missing(errno)) {
      fd_ = calls.open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
      created_ = fd_ >= 0;
    }
    if (fd_ < 0) fail(path, "cannot open for appending", errno);
    struct stat info {};
    if (calls.fstat(fd_, &info) != 0) failAndUndo("cannot examine", errno);
    lengthBefore_ = info.st_size;
  }
  Append(const Append&) = delete;
  Append& operator=(const Append&) = delete;
  ~Append() {
    if (fd_ >= 0) calls_.close(fd_);
  }

  void write(std::string_view text) {
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t put = calls_.write(fd_, text.data() + done, text.size() - done);
      if (put < 0 && errno == EINTR) continue;
      // A regular file that takes nothing has met a limit the next call would report.
      if (put <= 0) failAndUndo("cannot write", put < 0 ? errno : ENOSPC);
      done += static_cast<std::size_t>(put);
    }
  }

  // Flushed before it is closed, so a disk that fails late still fails here.
  void finish() {
    if (calls_.fsync(fd_) != 0) failAndUndo("cannot flush", errno);
    const int fd = std::exchange(fd_, -1);
    if (calls_.close(fd) != 0) failAndUndo("cannot close", errno);
  }

 private:
  [[noreturn]] void failAndUndo(std::string_view what, int error) {
    if (created_) {
      calls_.unlink(path_.c_str());
    } else if (lengthBefore_ < 0) {
      // the length was never taken: nothing was written either
    } else if (fd_ >= 0) {
      calls_.ftruncate(fd_, lengthBefore_);
    } else {
      calls_.truncate(path_.c_str(), lengthBefore_);
    }
    if (fd_ >= 0) calls_.close(std::exchange(fd_, -1));
    fail(path_, what, error);
  }

  const fs::path& path_;
  FileCalls& calls_;
  int fd_ = -1;
  bool created_ = false;
  off_t lengthBefore_ = -1;
};

}  // namespace

void appendToFile(const fs::path& path, std::string_view text, FileCalls& calls) {
  Append append(path, calls);
  append.write(text);
  append.finish();
}

namespace {

constexpr int kEnd = std::char_traits<char>::eof();

bool isBlank(int ch) { return ch == ' ' || ch == '\t'; }
bool isLineEnd(int ch) { return ch == '\r' || ch == '\n'; }

}  // namespace

// Moves on by one character and gives the next; a line end passed is counted, CR LF
// once, at its LF.
int FieldReader::step() {
  const int ch = in_.sgetc();
  const int following = in_.snextc();
  if (ch == '\n' || (ch == '\r' && following != '\n')) {
    ++line_;
    atLineStart_ = true;
  }
  return following;
}

bool FieldReader::atEnd() {
  for (int ch = in_.sgetc(); ch != kEnd; ch = step()) {
    if (!isBlank(ch) && !isLineEnd(ch) && ch != 0x1a) return false;
  }
  return true;
}

// Takes one line end (CR LF, LF or CR) when ch, the character at hand, starts one.
void FieldReader::skipLineEnd(int ch) {
  if (ch == '\r') {
    if (step() == '\n') step();
  } else if (ch == '\n') {
    step();
  }
}

FieldReader::Field FieldReader::readField() {
  Field field;
  const auto keep = [&field](int ch) {
    if (field.text.size() < kLongestField) {
      field.text += static_cast<char>(ch);
    } else {
      field.cut = true;
    }
  };
  int ch = in_.sgetc();
  while (isBlank(ch)) ch = step();
  field.line = line_;
  field.startsLine = atLineStart_;
  atLineStart_ = false;
  if (ch == '"') {
    field.quoted = true;
    for (ch = step(); ch != kEnd && ch != '"'; ch = step()) keep(ch);
    field.unclosed = ch != '"';
    if (ch == '"') ch = step();
    // Anything between the closing quote and the separator is dropped.
    while (ch != kEnd && ch != ',' && !isLineEnd(ch)) ch = step();
  } else {
    for (; ch != kEnd && ch != ',' && !isLineEnd(ch); ch = step()) keep(ch);
    while (!field.text.empty() && isBlank(field.text.back())) field.text.pop_back();
  }
  // One separator: a comma, or a line end (CR LF, LF or CR).
  if (ch == ',') {
    ch = step();
    // A record broken after its comma goes on on the next line; the blanks skipped
    // here would be skipped before the next field anyway.
    while (isBlank(ch)) ch = step();
  }
  skipLineEnd(ch);
  return field;
}

std::string FieldReader::readText() { return readField().text; }

std::optional<long> FieldReader::readNumber() { return numberIn(readField()); }

std::optional<long> FieldReader::numberIn(const Field& field) {
  if (field.text.empty() || field.cut) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(field.text.c_str(), &end, 10);
  // The whole text: strtol stops at a NUL byte as at the end.
  if (errno != 0 || end == field.text.c_str() || end != field.text.c_str() + field.text.size()) return std::nullopt;
  return value;
}

}  // namespace console
