// Directory search: DOS wildcard matching and the listing of a directory's files in the
// form the save-file list needs.
#include "console/directory_search.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "console/console.h"
#include "console/file_error.h"

namespace console {

namespace fs = std::filesystem;

namespace {

bool sameLetter(char a, char b) {
  return toUpper(static_cast<std::uint8_t>(a)) == toUpper(static_cast<std::uint8_t>(b));
}

// "*" and "?" over one part of a name, with backtracking to the last "*".
bool matchesPart(std::string_view text, std::string_view mask) {
  std::size_t t = 0, m = 0, starMask = std::string_view::npos, starText = 0;
  while (t < text.size()) {
    if (m < mask.size() && (mask[m] == '?' || (mask[m] != '*' && sameLetter(mask[m], text[t])))) {
      ++t;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starText = t;
    } else if (starMask != std::string_view::npos) {
      m = starMask + 1;
      t = ++starText;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

struct NameParts {
  std::string_view base;
  std::string_view extension;
};

// A name without a point is all base, with an empty extension.
NameParts splitAtLastPoint(std::string_view name) {
  const auto point = name.rfind('.');
  if (point == std::string_view::npos) return {name, {}};
  return {name.substr(0, point), name.substr(point + 1)};
}

}  // namespace

bool matchesWildcard(std::string_view name, std::string_view mask) {
  if (mask.find('.') == std::string_view::npos) return matchesPart(name, mask);
  const NameParts nameParts = splitAtLastPoint(name);
  const NameParts maskParts = splitAtLastPoint(mask);
  return matchesPart(nameParts.base, maskParts.base) &&
         matchesPart(nameParts.extension, maskParts.extension);
}

namespace {

[[noreturn]] void failToList(const fs::path& directory, int error) {
  throwFileError(directory, "cannot list the directory", error);
}

// Closed on every way out of the search.
struct OpenDirectory {
  FileCalls& calls;
  DIR* handle;
  OpenDirectory(FileCalls& c, DIR* h) : calls(c), handle(h) {}
  OpenDirectory(const OpenDirectory&) = delete;
  OpenDirectory& operator=(const OpenDirectory&) = delete;
  ~OpenDirectory() { calls.closedir(handle); }
};

// Symbolic links count as what they point to; an entry gone since it was listed, or a
// link to nothing or round in a loop, is not a file. Any other failure is the disk's.
bool isRegularFile(const fs::path& directory, const std::string& name, FileCalls& calls) {
  struct stat info {};
  if (calls.stat((directory / name).c_str(), &info) == 0) return S_ISREG(info.st_mode);
  if (isMissing(errno) || errno == ELOOP) return false;
  throwFileError(directory / name, "cannot examine", errno);
}

}  // namespace

std::vector<FoundFile> findFiles(const fs::path& directory, std::string_view mask, FileCalls& calls) {
  const fs::path searched = directory.empty() ? fs::path(".") : directory;
  DIR* handle = calls.opendir(searched.c_str());
  if (handle == nullptr) {
    if (isMissing(errno)) return {};
    failToList(searched, errno);
  }
  const OpenDirectory open(calls, handle);
  std::vector<FoundFile> found;
  for (;;) {
    errno = 0;
    const struct dirent* entry = calls.readdir(handle);
    if (entry == nullptr) {
      // A list cut short by a failing disk must not pass for the whole directory.
      if (errno != 0) failToList(searched, errno);
      break;
    }
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (!matchesWildcard(name, mask) || !isRegularFile(searched, name, calls)) continue;
    found.push_back(FoundFile{toUpper(name), std::move(name)});
  }
  return found;
}

}  // namespace console
