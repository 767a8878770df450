// Text files: read a character at a time, in blocks as they are consumed, and appended
// to with the file put back as it was when the append does not go through.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/file_calls.h"
#include "console/file_error.h"

namespace console {

// A text read a character at a time: a regular file, read in blocks as it is consumed
// so that a file of any size takes the same memory, or a text already in memory.
// Not a std::streambuf: making one makes the C++ locale, as many instructions again as
// the rest of reading ItemOthr.DB at start-up, for a text read byte by byte.
class TextInput {
 public:
  static constexpr int kEnd = -1;

  // nullopt when nothing of that name exists; a FIFO, device or directory, or a file
  // that cannot be opened, is a FileError. Never waits on a FIFO.
  static std::optional<TextInput> open(const std::filesystem::path& path,
                                       FileCalls& calls = systemFileCalls());
  static TextInput ofText(std::string_view text);
  TextInput(TextInput&&) noexcept;
  TextInput& operator=(TextInput&&) noexcept;
  ~TextInput();

  // The character at hand (0-255), or kEnd.
  int peek() { return at_ < size_ ? static_cast<unsigned char>(buffer_[at_]) : refill(); }
  // Moves on by one character and gives the one then at hand.
  int advance() {
    if (at_ < size_) ++at_;
    return peek();
  }
  // Why a read failed, which ended the text early; empty when none did.
  std::string failure() const { return failure_; }

 private:
  struct File;
  TextInput(std::unique_ptr<File> file, std::unique_ptr<char[]> buffer, std::size_t size);
  int refill();

  std::unique_ptr<File> file_;  // none for a text in memory
  std::unique_ptr<char[]> buffer_;
  std::size_t size_ = 0;  // the characters in buffer_
  std::size_t at_ = 0;
  std::string failure_;
};

// Appends text to a regular file, creating it if need be, and flushes it to the disk;
// throws FileError, also for a FIFO or device of that name, which it never waits on.
// Whatever fails after the open (a write, the flush, the close), the file is put back
// as it was: cut back to its old length, or removed when the append created it.
void appendToFile(const std::filesystem::path& path, std::string_view text,
                  FileCalls& calls = systemFileCalls());

}  // namespace console
