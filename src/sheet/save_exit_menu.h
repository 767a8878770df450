// The save/exit menu behind Esc on the sheet: quit without saving, save and go on, or
// save and end the program; a save that cannot be made says why and keeps the edits.
#pragma once

#include <span>

#include "console/console.h"
#include "console/key_table.h"
#include "sheet/command_context.h"
#include "state/editor_state.h"

namespace sheet {

// The menu's choices, by upper-cased character.
std::span<const console::KeyBinding<SheetContext>> saveMenuKeys();

// Returns to the sheet, or ends the program by throwing app::ProgramEnd.
void runSaveExitMenu(console::Console& con, app::EditorState& state);

}  // namespace sheet
