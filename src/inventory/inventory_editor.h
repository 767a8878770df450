// The inventory editor: the current character's twenty item slots, walked with the
// cursor keys and changed by the slot commands, until Esc or Tab goes back.
#pragma once

#include <span>

#include "console/console.h"
#include "console/key_table.h"
#include "inventory/inventory_context.h"
#include "state/editor_state.h"

namespace inventory {

// Runs the editor with the item browser as its picker.
void runInventoryEditor(console::Console& con, app::EditorState& state);
// Runs the editor with another picker (tests).
void runInventoryEditor(console::Console& con, app::EditorState& state, const ItemPicker& pick);

// The key table, in the order the keys are matched.
std::span<const console::KeyBinding<InventoryContext>> inventoryCommands();

}  // namespace inventory
