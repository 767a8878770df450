// What the file services throw: an error whose text names the file and says what went
// wrong, ready to show the user, in the one form every message gives a file's name.
#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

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

// Throws FileError reading "what "NAME": the system's reason" (no reason for error 0):
// "cannot open "GAME1.DBS": No such file or directory", short, so that it fits a row.
[[noreturn]] void throwFileError(const std::filesystem::path& path, std::string_view what, int error);
// Throws FileError about what the file is: ""SCENARIO.DBS" is not a regular file".
[[noreturn]] void throwFileErrorAbout(const std::filesystem::path& path, std::string_view what);

}  // namespace console
