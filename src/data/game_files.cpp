// Which file names are the game's data files and the editor's databases, compared as
// DOS compares names, without regard to case.
#include "data/game_files.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "console/console.h"
#include "console/dos_names.h"

namespace data {

// The table is upper case already, so only the argument is folded: "msg.dbs" becomes "MSG.DBS" and
// matches. The whole string is compared, so a caller must strip any directory first.
bool isGameDataFileName(std::string_view fileName) {
  const std::string upper = console::toUpper(fileName);
  return std::find(kGameDataFileNames.begin(), kGameDataFileNames.end(), upper) != kGameDataFileNames.end();
}

bool isDataFileNotSavedGame(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  // kExtraDbFileName is in mixed case, so both sides have to be folded here.
  return isGameDataFileName(name) || console::toUpper(name) == console::toUpper(kExtraDbFileName);
}

namespace {

bool holdsScenario(const std::filesystem::path& directory) {
  return console::findCaseBlind(directory / kScenarioFileName).has_value();
}

}  // namespace

std::optional<std::filesystem::path> otherDirectoryOf(const std::filesystem::path& savedGame) {
  const std::filesystem::path directory = savedGame.parent_path();
  std::error_code error;
  // A bare file name has an empty parent and is settled before the file system is asked. The
  // error_code form does not throw: a directory that cannot be compared gives false and counts as
  // another one.
  if (directory.empty() || std::filesystem::equivalent(directory, ".", error)) return std::nullopt;
  return directory;
}

std::filesystem::path databaseDirectoryFor(const std::filesystem::path& savedGame) {
  const std::filesystem::path current;
  // The current directory wins even when both hold the file.
  if (holdsScenario(current)) return current;
  const auto besideTheGame = otherDirectoryOf(savedGame);
  return besideTheGame && holdsScenario(*besideTheGame) ? *besideTheGame : current;
}

}  // namespace data
