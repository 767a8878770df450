#include "console/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "console/console.h"

namespace console {

namespace fs = std::filesystem;

namespace {

// Messages read "cannot open "GAME1.DBS": No such file or directory": short, so that
// they fit a row, and naming the file.
[[noreturn]] void fail(const fs::path& path, std::string_view what, int error) {
  std::string message = std::string(what) + " \"" + path.string() + "\"";
  if (error != 0) message += ": " + std::string(std::strerror(error));
  throw FileError(message);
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

BinaryFile BinaryFile::openExisting(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) fail(path, "cannot open", errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    fail(path, "not a regular file:", 0);
  }
  return BinaryFile(fd, path);
}

BinaryFile::BinaryFile(BinaryFile&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) {
  other.fd_ = -1;
}

BinaryFile& BinaryFile::operator=(BinaryFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
  }
  return *this;
}

BinaryFile::~BinaryFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::int64_t BinaryFile::length() const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) fail(path_, "cannot examine", errno);
  return static_cast<std::int64_t>(info.st_size);
}

std::vector<std::uint8_t> BinaryFile::readAt(std::int64_t offset, std::size_t count) const {
  std::vector<std::uint8_t> bytes(count);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got = ::pread(fd_, bytes.data() + done, count - done, offset + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fail(path_, "cannot read", errno);
    if (got == 0) fail(path_, "unexpected end of", 0);
    done += static_cast<std::size_t>(got);
  }
  return bytes;
}

void BinaryFile::writeAt(std::int64_t offset, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) fail(path_, "cannot write", put < 0 ? errno : EIO);
    done += static_cast<std::size_t>(put);
  }
  if (::fsync(fd_) != 0) fail(path_, "cannot flush to disk", errno);
}

std::vector<std::uint8_t> readUpTo(const fs::path& path, std::int64_t offset, std::size_t count) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  in.seekg(offset);
  std::vector<std::uint8_t> bytes(count);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
  bytes.resize(in ? count : static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
  return bytes;
}

std::string readWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail(path, "cannot open", errno);
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) fail(path, "cannot read", errno);
  return text.str();
}

void appendToFile(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  if (!out) fail(path, "cannot open for appending", errno);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.flush();
  if (!out) fail(path, "cannot write", errno);
}

bool FieldReader::atEnd() const {
  return text_.find_first_not_of(" \t\r\n\x1a", pos_) == std::string::npos;
}

std::string FieldReader::nextField() {
  while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  std::string field;
  if (pos_ < text_.size() && text_[pos_] == '"') {
    const auto close = text_.find('"', pos_ + 1);
    const auto end = close == std::string::npos ? text_.size() : close;
    field = text_.substr(pos_ + 1, end - pos_ - 1);
    pos_ = close == std::string::npos ? end : close + 1;
    // Anything between the closing quote and the separator is dropped.
    while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '\n' && text_[pos_] != '\r') ++pos_;
  } else {
    const auto end = text_.find_first_of(",\r\n", pos_);
    field = text_.substr(pos_, end == std::string::npos ? std::string::npos : end - pos_);
    pos_ = end == std::string::npos ? text_.size() : end;
    while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.pop_back();
  }
  // One separator: a comma, or a line end (CR LF, LF or CR).
  if (pos_ < text_.size() && text_[pos_] == ',') {
    ++pos_;
    // A record broken after its comma goes on on the next line.
    const auto next = text_.find_first_not_of(" \t", pos_);
    if (next != std::string::npos && (text_[next] == '\r' || text_[next] == '\n')) {
      pos_ = next + (text_.compare(next, 2, "\r\n") == 0 ? 2 : 1);
    }
  } else if (pos_ < text_.size() && text_[pos_] == '\r') {
    ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  } else if (pos_ < text_.size() && text_[pos_] == '\n') {
    ++pos_;
  }
  return field;
}

std::string FieldReader::readText() { return nextField(); }

std::optional<long> FieldReader::readNumber() {
  const std::string field = nextField();
  if (field.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(field.c_str(), &end, 10);
  if (errno != 0 || end == field.c_str() || *end != '\0') return std::nullopt;
  return value;
}

}  // namespace console
