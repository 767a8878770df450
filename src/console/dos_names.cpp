// Names are matched as DOS matches them, upper-cased, but the spelling on disk is kept,
// and an exact spelling wins over any other.
#include "console/dos_names.h"

#include <dirent.h>

#include <algorithm>
#include <string>
#include <system_error>

#include "console/console.h"

namespace console {

namespace fs = std::filesystem;

namespace {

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

namespace {

// Compared part by part, so /games/v7 does not count as inside /games/v.
bool isWithin(const fs::path& inner, const fs::path& outer) {
  const auto [outerEnd, innerAt] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  return outerEnd == outer.end();
}

}  // namespace

std::optional<fs::path> directoryWithinCurrent(std::string_view dosName) {
  if (dosName.empty()) return fs::path(".");
  if (dosName.find(':') != std::string_view::npos) return std::nullopt;
  const auto found = findCaseBlind(dosPath(dosName));
  std::error_code ec;
  if (!found || !fs::is_directory(*found, ec)) return std::nullopt;
  const fs::path real = fs::canonical(*found, ec);
  if (ec) return std::nullopt;
  const fs::path here = fs::canonical(fs::current_path(ec), ec);
  if (ec || !isWithin(real, here)) return std::nullopt;
  return found;
}

bool hasCaseTwin(const fs::path& file) {
  const fs::path directory = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const std::string name = file.filename().string();
  DIR* const entries = ::opendir(directory.c_str());
  if (entries == nullptr) return false;
  // The names as the directory gives them: a path made for each entry cost more than the
  // rest of loading the saved game, and a game's directory may hold hundreds.
  bool twin = false;
  while (const dirent* entry = ::readdir(entries)) {
    const std::string_view other = entry->d_name;
    if (other != name && sameIgnoringCase(other, name)) {
      twin = true;
      break;
    }
  }
  ::closedir(entries);
  return twin;
}

}  // namespace console
