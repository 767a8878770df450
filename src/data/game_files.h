// The files of the game and of the editor that are no saved game, by name: never
// listed among the saved games, and never written when opened as one.
#pragma once

#include <array>
#include <filesystem>
#include <string_view>

namespace data {

// The game's own data files that share the saved games' extension, upper case.
inline constexpr std::array<std::string_view, 5> kGameDataFileNames = {
    "MSG.DBS", "ORIG.DBS", "SCENARIO.DBS", "NEWGAME.DBS", "PCFILE.DBS"};

// The editor's own database of ready-made item slots.
inline constexpr std::string_view kExtraDbFileName = "ItemOthr.DB";

// The name upper-cased is one of kGameDataFileNames.
bool isGameDataFileName(std::string_view fileName);

// The file at path, by its name in any case, is one of the game's data files or the
// editor's item database: one the editor reads, and must never save a party into.
bool isDataFileNotSavedGame(const std::filesystem::path& path);

}  // namespace data
