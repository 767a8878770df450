/*
 * Builds the messages of FileError and throws them: throwFileError puts the words before the
 * quoted name and the system's reason after it, throwFileErrorAbout puts the name first.
 */
#include "console/file_error.h"

#include <cstring>

namespace console {

std::string quoted(const std::filesystem::path& path) { return '"' + path.string() + '"'; }

void throwFileError(const std::filesystem::path& path, std::string_view what, int error) {
  std::string message = std::string(what) + " " + quoted(path);
  if (error != 0) message += ": " + std::string(std::strerror(error));
  throw FileError(message);
}

void throwFileErrorAbout(const std::filesystem::path& path, std::string_view what) {
  throw FileError(quoted(path) + " " + std::string(what));
}

}  // namespace console
