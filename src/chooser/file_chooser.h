// The file chooser: the save-file list in the chooser's list window at the right edge,
// the two list modes, and the two ways in, at start-up and from the sheet's F command.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "chooser/save_file_list.h"
#include "console/console.h"
#include "console/key_table.h"
#include "console/list_window.h"
#include "state/editor_state.h"

namespace chooser {

// Shown, and at start-up the program's last words, when no file qualifies.
inline constexpr std::string_view kNoFiles = "No files";

// The 12-character display form: the base name in 8 columns, ".", the extension in 3,
// both cut or filled with blanks, so the names line up on the point.
std::string formatFileName(std::string_view name);

// The explanatory text that stands beside the list at start-up, rows 1 to 10 from
// column 30.
void printChooserIntro(console::Console& con);

// What a mode switch that finds nothing does.
enum class WhenEmpty {
  kEndProgram,  // at start-up: "No files" and the end, as nothing is lost
  kKeepSheet,   // from the sheet: back to it with the mode as it was, edits kept
};

// One run of the chooser over whatever the screen shows.
struct SaveFileChooser {
  console::Console& con;
  app::EditorState& state;
  SaveFileNames& saveFileNames;
  int start;
  WhenEmpty whenEmpty;
  int cursorPosition = 1;
  console::ScrollMark mark{0};
  std::optional<int> chosen;
};

// The chooser's key table, the list window's six movement keys among them.
std::span<const console::KeyBinding<SaveFileChooser>> chooserKeys();

// Runs the chooser on a list that is not empty, the highlight at start. Gives the
// picked position (1-based) on Enter, nullopt on Esc, or on a mode switch that finds
// nothing when whenEmpty is kKeepSheet (state.notice then says "No files"). Tab may
// replace saveFileNames. Leaves the colours at 7 on 9.
std::optional<int> chooseSaveFile(console::Console& con, app::EditorState& state,
                                  SaveFileNames& saveFileNames, int start, WhenEmpty whenEmpty);

// Start-up without a name: the explanatory text and the chooser, and the picked file
// loaded with the state's partySize and currentIndex 1. A file that cannot be loaded
// says why on the bottom rows, and the list is up again for another pick. Ends the
// program (app::ProgramEnd, status 0) on Esc, with a cleared screen, and with "No
// files" when nothing qualifies; a directory that cannot be read ends it with status
// 1 and the reason.
void chooseAtStartUp(console::Console& con, app::EditorState& state);

// The sheet's F command: the chooser over the sheet, then the picked file loaded with
// currentIndex 1, once the user agrees to lose any unsaved changes. Esc, no such
// agreement, an empty list or a file that cannot be loaded leave the file, the
// records and the sheet as they were, the last two with a notice.
void chooseFromSheet(console::Console& con, app::EditorState& state);

// True when a load may replace the records: they hold no unsaved changes, or the user
// answers Y to the question about losing them, asked on the bottom rows.
bool agreesToLoseUnsavedChanges(console::Console& con, const app::EditorState& state);

}  // namespace chooser
