// Which file names are the game's data files and the editor's databases, compared as
// DOS compares names, without regard to case.
#include "data/game_files.h"

#include <algorithm>
#include <string>

#include "console/console.h"

namespace data {

bool isGameDataFileName(std::string_view fileName) {
  const std::string upper = console::toUpper(fileName);
  return std::find(kGameDataFileNames.begin(), kGameDataFileNames.end(), upper) != kGameDataFileNames.end();
}

bool isDataFileNotSavedGame(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  return isGameDataFileName(name) || console::toUpper(name) == console::toUpper(kExtraDbFileName);
}

}  // namespace data
