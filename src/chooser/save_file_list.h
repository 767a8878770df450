// The save-file list: the candidate saved games of the save directory, in one of the two
// modes of fileMask, sorted by character codes, as many as there are.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "console/directory_search.h"
#include "console/file_calls.h"
#include "data/game_files.h"
#include "state/editor_state.h"

namespace chooser {

inline constexpr std::string_view kAllFilesMask = "*.*";
inline constexpr std::string_view kSavedGamesMask = "*.dbs";

using SaveFileNames = std::vector<console::FoundFile>;

// The files of the directory that qualify under the mask: "*.*" lists every file, any
// other mask its matches less the game's own data files (data::kGameDataFileNames, in
// any case). Names beginning with "." (hidden on
// Linux, "." and ".." on DOS) are skipped. Sorted by the character codes of the listed
// names, so GAME1.DBS comes before GAME10.DBS and B.DBS before BA.DBS. Names whose
// display forms would repeat one another's are then listed under numbered short forms
// in that order (campaign_alpha.dbs as CAMPAI~1.DBS, campaign_beta.dbs as CAMPAI~2.DBS;
// game1.dbs as GAME1~1.DBS beside GAME1.DBS, which keeps its name), so every name
// shows once. A directory that cannot be read is a console::FileError.
SaveFileNames listSaveFiles(const std::filesystem::path& directory, std::string_view fileMask,
                            console::FileCalls& calls = console::systemFileCalls());

// The directory the saved games are in: the current directory, or savePath below it.
// A path that does not name a directory within the current one (a drive letter,
// nothing there, a way out by a separator at its start, ".." or a link) gives nullopt,
// so nothing outside is ever listed.
std::optional<std::filesystem::path> saveDirectory(std::string_view savePath);

// The list for the state's savePath and fileMask; empty when nothing qualifies, a
// console::FileError when the directory cannot be read.
SaveFileNames buildSaveFileList(const app::EditorState& state);

}  // namespace chooser
