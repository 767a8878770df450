// Directory search: DOS wildcard matching and the listing of a directory's files in the
// form the save-file list needs.
#include "console/directory_search.h"

#include <cstdint>

#include "console/console.h"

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

std::vector<FoundFile> findFiles(const fs::path& directory, std::string_view mask) {
  std::vector<FoundFile> found;
  std::error_code ec;
  for (fs::directory_iterator it(directory.empty() ? fs::path(".") : directory, ec), end;
       !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    std::string name = it->path().filename().string();
    if (!matchesWildcard(name, mask)) continue;
    found.push_back(FoundFile{toUpper(name), std::move(name)});
  }
  return found;
}

}  // namespace console
