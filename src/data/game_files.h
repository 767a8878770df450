// The files of the game and of the editor that are no saved game, by name: never
// listed among the saved games, and never written when opened as one.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>

namespace data {

// The game's item database, read for the item names and properties.
inline constexpr std::string_view kScenarioFileName = "SCENARIO.DBS";

// The game's own data files that share the saved games' extension, upper case.
inline constexpr std::array<std::string_view, 5> kGameDataFileNames = {
    "MSG.DBS", "ORIG.DBS", kScenarioFileName, "NEWGAME.DBS", "PCFILE.DBS"};

// The editor's own database of ready-made item slots.
inline constexpr std::string_view kExtraDbFileName = "ItemOthr.DB";

// The name upper-cased is one of kGameDataFileNames.
bool isGameDataFileName(std::string_view fileName);

// The file at path, by its name in any case, is one of the game's data files or the
// editor's item database: one the editor reads, and must never save a party into.
bool isDataFileNotSavedGame(const std::filesystem::path& path);

// The saved game's directory when its path leads out of the current one.
std::optional<std::filesystem::path> otherDirectoryOf(const std::filesystem::path& savedGame);

// The directory SCENARIO.DBS and ItemOthr.DB are read from for the saved game at that
// path: the current one (an empty path, so names show as "SCENARIO.DBS") when it holds
// a SCENARIO.DBS, otherwise the saved game's when that one does; the current one again
// when neither has it.
std::filesystem::path databaseDirectoryFor(const std::filesystem::path& savedGame);

}  // namespace data
