// The save/exit menu behind Esc on the sheet: quit without saving, save and go on, or
// save and end the program.
#pragma once

#include "app/editor_state.h"
#include "console/console.h"

namespace sheet {

// Returns to the sheet, or ends the program by throwing app::ProgramEnd.
void runSaveExitMenu(console::Console& con, app::EditorState& state);

}  // namespace sheet
