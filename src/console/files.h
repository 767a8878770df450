// File and directory services: binary files read and written in place, text files read
// field by field and appended to, and the DOS habits made safe on Linux (case-blind
// names, "\" as separator, every failure reported with the file's name).
#pragma once

#include <cstdint>
#include <filesystem>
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

// A DOS-style name as a path: "\" becomes the platform separator.
std::filesystem::path dosPath(std::string_view name);

// The existing file or directory whose path matches `path` when each part of it is
// compared without regard to case, as DOS names are. An exact match is preferred.
std::optional<std::filesystem::path> findCaseBlind(const std::filesystem::path& path);

// A binary file open for reading and writing; closed when destroyed. Offsets are 0-based.
class BinaryFile {
 public:
  // Opens an existing regular file for reading and writing; throws FileError.
  static BinaryFile openExisting(const std::filesystem::path& path);
  BinaryFile(BinaryFile&& other) noexcept;
  BinaryFile& operator=(BinaryFile&& other) noexcept;
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;
  ~BinaryFile();

  const std::filesystem::path& path() const { return path_; }
  std::int64_t length() const;
  // Reads exactly count bytes at offset; a file that ends first is a FileError.
  std::vector<std::uint8_t> readAt(std::int64_t offset, std::size_t count) const;
  // Writes every byte at offset and flushes it to the disk before returning.
  void writeAt(std::int64_t offset, const std::vector<std::uint8_t>& bytes);

 private:
  BinaryFile(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
  int fd_ = -1;
  std::filesystem::path path_;
};

// Reads the bytes of a file from offset on, as many as there are up to count; a missing
// file gives nothing. For read-only data whose absence the caller handles itself.
std::vector<std::uint8_t> readUpTo(const std::filesystem::path& path, std::int64_t offset,
                                   std::size_t count);

// The whole content of a text file; throws FileError.
std::string readWholeFile(const std::filesystem::path& path);
// Appends text to a file, creating it if need be; throws FileError.
void appendToFile(const std::filesystem::path& path, std::string_view text);

// Reads comma- or line-separated fields from text: blanks before a field are skipped, a
// text field may be quoted (commas inside belong to it), a number field is decimal.
class FieldReader {
 public:
  explicit FieldReader(std::string text) : text_(std::move(text)) {}
  // True when nothing but blanks and line ends is left.
  bool atEnd() const;
  std::string readText();
  // The field as a whole number, or nullopt when it is not one.
  std::optional<long> readNumber();

 private:
  std::string nextField();
  std::string text_;
  std::size_t pos_ = 0;
};

}  // namespace console
