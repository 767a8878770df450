// Text files on POSIX calls: read in blocks as the stream asks, never waiting on a FIFO,
// and appends that are taken out again when they do not go through in full.
#include "console/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <streambuf>
#include <utility>

namespace console {

namespace fs = std::filesystem;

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
    if (isMissing(errno)) return std::nullopt;
    throwFileError(path, "cannot open", errno);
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
    if (fd_ < 0 && isMissing(errno)) {
      fd_ = calls.open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
      created_ = fd_ >= 0;
    }
    if (fd_ < 0) throwFileError(path, "cannot open for appending", errno);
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
    throwFileError(path_, what, error);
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

}  // namespace console
