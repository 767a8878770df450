// Start-up: the built-in tables and EditorState, the item databases, the saved game
// named on the command line or picked in the file chooser, then the character sheet.
#pragma once

#include <filesystem>
#include <string_view>

#include "console/console.h"
#include "state/editor_state.h"

namespace app {

// Names the saved game after the command-line tail: saveFileName is the tail trimmed of
// blanks and upper-cased, and the spelling typed is kept for finding the file.
void takeSaveFileName(EditorState& state, std::string_view commandTail);

// data::databaseDirectoryFor the saved game the state names; the current directory
// without a name.
std::filesystem::path databaseDirectory(const EditorState& state);

// Makes a file-size limit a failed write rather than a kill, loads the databases (see
// databaseDirectory, with a notice when they are not the current directory's) and the
// saved game named by the state's saveFileName, or picked in the chooser without one,
// then runs the sheet. A saved game named that cannot be loaded is a
// console::FileError; the program otherwise ends by app::ProgramEnd.
void startUp(console::Console& con, EditorState& state);

// The messages shown when SCENARIO.DBS is missing: from the current directory, where
// the saved game also is; from there and from the saved game's directory.
extern const char* const kNoScenarioNotice;
extern const char* const kNoScenarioAnywhereNotice;

}  // namespace app
