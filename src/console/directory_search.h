// Directory search for the save-file list: the files of one directory whose names match
// a DOS wildcard mask, found without regard to case and reported as DOS would list them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "console/file_calls.h"

namespace console {

// One file found by a search. Linux names keep their case, DOS names do not: the list
// shows listedName, the name upper-cased as an 8.3 file system reports it, and the file
// is opened by diskName, its real name, so two names differing only in case stay apart.
struct FoundFile {
  std::string listedName;
  std::string diskName;
  bool operator==(const FoundFile&) const = default;
};

// The DOS rule: a mask with a point matches the part of the name before its last point
// and the part after it separately, so "*.*" matches a name without any point (README)
// and "*.dbs" only names whose extension is DBS. "*" is any run of characters, "?" one
// character; letters match without regard to case.
bool matchesWildcard(std::string_view name, std::string_view mask);

// The regular files of the directory (symbolic links to them included) whose names
// match the mask, in the order the directory delivers them. Directories, devices and
// the like are never found. A directory that does not exist gives nothing; one that
// cannot be opened or read to its end is a FileError, never a shorter list.
std::vector<FoundFile> findFiles(const std::filesystem::path& directory, std::string_view mask,
                                 FileCalls& calls = systemFileCalls());

}  // namespace console
