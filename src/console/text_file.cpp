// Text files on POSIX calls: read in blocks as the reader asks, never waiting on a FIFO,
// and appends that are taken out again when they do not go through in full.
#include "console/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace console {

namespace fs = std::filesystem;

namespace {
constexpr std::size_t kBlock = 16 * 1024;
}

// The open file behind a TextInput, closed with it.
struct TextInput::File {
  File(int openFd, fs::path filePath, FileCalls& fileCalls) : fd(openFd), path(std::move(filePath)), calls(fileCalls) {}
  ~File() { calls.close(fd); }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  int fd;
  fs::path path;
  FileCalls& calls;
};

std::optional<TextInput> TextInput::open(const fs::path& path, FileCalls& calls) {
  const int fd = openRegular(path, O_RDONLY, calls);
  if (fd < 0) {
    if (isMissing(errno)) return std::nullopt;
    throwFileError(path, "cannot open", errno);
  }
  // Left unset: a read fills what the reader is shown.
  return TextInput(std::make_unique<File>(fd, path, calls), std::make_unique_for_overwrite<char[]>(kBlock), 0);
}

TextInput TextInput::ofText(std::string_view text) {
  auto buffer = std::make_unique_for_overwrite<char[]>(text.size());
  std::copy(text.begin(), text.end(), buffer.get());
  return TextInput(nullptr, std::move(buffer), text.size());
}

TextInput::TextInput(std::unique_ptr<File> file, std::unique_ptr<char[]> buffer, std::size_t size)
    : file_(std::move(file)), buffer_(std::move(buffer)), size_(size) {}
TextInput::TextInput(TextInput&&) noexcept = default;
TextInput& TextInput::operator=(TextInput&&) noexcept = default;
TextInput::~TextInput() = default;

// The next block of the file; a failed read ends the text and is kept for failure().
int TextInput::refill() {
  if (!file_ || !failure_.empty()) return kEnd;
  ssize_t got = -1;
  do {
    got = file_->calls.read(file_->fd, buffer_.get(), kBlock);
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    failure_ = "cannot read " + quoted(file_->path) + ": " + std::strerror(errno);
    return kEnd;
  }
  at_ = 0;
  size_ = static_cast<std::size_t>(got);
  return got == 0 ? kEnd : static_cast<unsigned char>(buffer_[0]);
}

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
