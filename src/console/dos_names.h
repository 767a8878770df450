// DOS names made safe on Linux: "\" as the separator, names found without regard to
// case, and save paths kept within the current directory.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace console {

// A DOS-style name as a path: "\" becomes the platform separator.
std::filesystem::path dosPath(std::string_view name);

// The existing file or directory whose path matches `path` when each part of it is
// compared without regard to case, as DOS names are. An exact match is preferred.
std::optional<std::filesystem::path> findCaseBlind(const std::filesystem::path& path);

// The directory a DOS path names within the current directory, found without regard to
// case: "." for an empty path. nullopt for a path with a drive letter, one that names no
// directory, and one that lies outside the current directory once ".." and symbolic
// links are resolved (GAMES\..\.., \ETC, a link to /etc).
std::optional<std::filesystem::path> directoryWithinCurrent(std::string_view dosName);

// True when another entry of the file's directory has a name that differs from the
// file's own only in case: upper-cased, as DOS shows names, the two look alike.
bool hasCaseTwin(const std::filesystem::path& file);

}  // namespace console
