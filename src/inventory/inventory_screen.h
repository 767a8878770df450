// What the inventory editor shows: the heading, the twenty slot rows in either name
// view with their highlights, the command lines, and the cursor's slot number.
#pragma once

#include "console/console.h"
#include "state/editor_state.h"

namespace inventory {

// The per-visit views; both start clear on every entry.
struct InventoryViews {
  bool shortNameView = false;  // Ctrl-N: short names, bytes 1 and 2 shown apart
  bool identifyView = false;   // *: byte 8 shown less 128
};

constexpr int kPrimaryRows = 10;  // slots 1-10 are "Primary", 11-20 "Pack"

// Screen row of slot s (1-20): rows 3-12 and 14-23, the "Pack" rule between them.
constexpr int slotRow(int s) { return s <= kPrimaryRows ? s + 2 : s + 3; }

void drawInventoryScreen(console::Console& con, const app::EditorState& state, const InventoryViews& views);
void drawSlotRow(console::Console& con, const app::EditorState& state, const InventoryViews& views, int s);

// Repaints only the slot numbers of cursor.previousSlot (plain) and cursor.currentSlot
// (the cursor colours).
void repaintCursor(console::Console& con, const app::InventoryCursor& cursor);

}  // namespace inventory
