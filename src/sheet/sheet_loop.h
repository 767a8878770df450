// The program's main loop: draw the sheet, read one character, dispatch it to a party
// command, an editing command, help, the inventory editor or the save/exit menu.
#pragma once

#include <cstdint>
#include <span>

#include "console/console.h"
#include "console/key_table.h"
#include "sheet/command_context.h"
#include "state/editor_state.h"

namespace sheet {

// The sheet's commands in the order they are matched, keyed by the upper-cased character.
std::span<const console::KeyBinding<SheetContext>> sheetCommands();

// Never returns normally; the program ends by app::ProgramEnd from the save/exit menu.
void runSheet(console::Console& con, app::EditorState& state);

}  // namespace sheet
