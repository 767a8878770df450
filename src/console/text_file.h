// Text files: read as a stream in blocks as it is consumed, and appended to with the file
// put back as it was when the append does not go through.
#pragma once

#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/file_calls.h"
#include "console/file_error.h"

namespace console {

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

}  // namespace console
