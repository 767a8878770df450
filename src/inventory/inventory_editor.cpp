// The editor's key loop and its own commands: the cursor, the character switch, the view
// toggles, the sort toggle, help and leaving. Cursor keys repaint two slot numbers;
// every other command draws the whole screen again.
#include "inventory/inventory_editor.h"

#include "console/bottom_rows.h"
#include "console/screen_loop.h"
#include "help/help_pages.h"
#include "inventory/add_items.h"
#include "inventory/item_pick.h"
#include "inventory/slot_commands.h"
#include "state/undo_redo.h"

namespace inventory {

namespace {

using console::KeyCode;
using console::Next;
namespace key = console::key;

constexpr int kLastSlot = data::kSlotCount;

Next moveCursorTo(InventoryContext& c, int slot) {
  app::InventoryCursor& cursor = c.state.inventoryCursor;
  cursor.previousSlot = cursor.currentSlot;
  cursor.currentSlot = slot;
  return Next::kListRows;
}

// Up on slot 1 and Down on slot 20 are no move at all: nothing is repainted.
Next cursorUp(InventoryContext& c, KeyCode) {
  const int slot = c.state.inventoryCursor.currentSlot;
  return slot > 1 ? moveCursorTo(c, slot - 1) : Next::kNothing;
}
Next cursorDown(InventoryContext& c, KeyCode) {
  const int slot = c.state.inventoryCursor.currentSlot;
  return slot < kLastSlot ? moveCursorTo(c, slot + 1) : Next::kNothing;
}
Next cursorHome(InventoryContext& c, KeyCode) { return moveCursorTo(c, 1); }
Next cursorEnd(InventoryContext& c, KeyCode) { return moveCursorTo(c, kLastSlot); }
Next cursorPgUp(InventoryContext& c, KeyCode) { return moveCursorTo(c, kPrimaryRows); }
Next cursorPgDn(InventoryContext& c, KeyCode) { return moveCursorTo(c, kPrimaryRows + 1); }

// Both redraw even at the ends of the party.
Next previousCharacter(InventoryContext& c, KeyCode) {
  c.state.party.previousCharacter();
  return Next::kEverything;
}
Next nextCharacter(InventoryContext& c, KeyCode) {
  c.state.party.nextCharacter();
  return Next::kEverything;
}

Next toggleShortNames(InventoryContext& c, KeyCode) {
  c.views.shortNameView = !c.views.shortNameView;
  return Next::kEverything;
}
Next toggleIdentify(InventoryContext& c, KeyCode) {
  c.views.identifyView = !c.views.identifyView;
  return Next::kEverything;
}
Next toggleDebug(InventoryContext& c, KeyCode) {
  c.state.inventoryCursor.debugMode = !c.state.inventoryCursor.debugMode;
  return Next::kEverything;
}
// The browser position is not carried over: the next Enter opens at the same number.
Next toggleSort(InventoryContext& c, KeyCode) {
  c.state.itemList.sortByIndex = !c.state.itemList.sortByIndex;
  return Next::kEverything;
}

Next undo(InventoryContext& c, KeyCode) {
  c.state.notice = app::undoEdit(c.state);
  return Next::kEverything;
}

Next redo(InventoryContext& c, KeyCode) {
  c.state.notice = app::redoEdit(c.state);
  return Next::kEverything;
}

Next showHelpPages(InventoryContext& c, KeyCode) {
  sheet::showHelp(c.con, c.state.catalogue.extraDbFileName);
  return Next::kEverything;
}

using console::eitherCase;
using console::keyRow;

constexpr auto kCommands = console::keyRows(
    keyRow(key::kUp, "Up", cursorUp, "Up one slot"),
    keyRow(key::kDown, "Dn", cursorDown, "Down one slot"),
    keyRow(key::kHome, "Home", cursorHome, "Slot 1"),
    keyRow(key::kEnd, "End", cursorEnd, "Slot 20"),
    keyRow(key::kPgUp, "PgUp", cursorPgUp, "The last Primary slot"),
    keyRow(key::kPgDn, "PgDn", cursorPgDn, "The first Pack slot"),
    keyRow('-', "-", previousCharacter, "Previous or next character"),
    keyRow('+', "+", nextCharacter, "Previous or next character"),
    keyRow(key::kCtrlN, "[Ctrl-N]", toggleShortNames, "Short names, bytes 1 and 2"),
    keyRow('*', "*", toggleIdentify, "Byte 8 minus 128, or as is"),
    eitherCase('D', "", toggleDebug, "Debug colours on or off"),
    eitherCase('S', "", toggleSort, "Index order or number order"),
    keyRow(key::kDel, "Del", clearSlot, "Empty the slot"),
    keyRow(key::kIns, "Ins", placeItemAtSlotItem, "Browse from the slot's item"),
    keyRow(key::kEnter, "", placeItemAtLastPosition, "Browse from the last place"),
    keyRow('/', "/", editTypedByte, "Set any byte of the slot"),
    keyRow('7', "7", editShortcutByte<7>, "Set byte 7 or 8 of the slot"),
    keyRow('8', "8", editShortcutByte<8>, "Set byte 7 or 8 of the slot"),
    eitherCase('C', "", copyToExtraDatabase, "Copy the slot to ItemOthr.DB"),
    eitherCase('A', "A", addItems, "Add items to a run of slots"),
    // U and Ctrl-R share a line of the key reference; u follows them.
    keyRow('U', "", undo, "Undo or redo the last edit"),
    keyRow(key::kCtrlR, "", redo, "Undo or redo the last edit"),
    keyRow('u', "", undo),
    keyRow('?', "", showHelpPages, "The help pages"),
    keyRow(key::kEsc, "ESC", console::answer<Next::kLeave, InventoryContext>, "Back to the sheet"),
    keyRow(key::kTab, "Tab", console::answer<Next::kLeave, InventoryContext>, "Back to the sheet"),
    console::keyReferenceRow<InventoryContext>());

// Every command that changes a slot ends in this redraw, so its change becomes one step
// here; an A run is one command, so one step.
void drawEverything(InventoryContext& c) {
  app::recordEdits(c.state);
  drawInventoryScreen(c.con, c.state, c.views);
  if (!c.state.notice.empty()) console::showNotice(c.con, c.state.notice);
  c.state.notice.clear();
}
// A cursor move repaints the two slot numbers only, so walking the list costs no redraw.
void drawCursor(InventoryContext& c) { repaintCursor(c.con, c.state.inventoryCursor); }

constexpr console::Redraws<InventoryContext> kRedraws{drawEverything, nullptr, drawCursor};

}  // namespace

std::span<const console::KeyBinding<InventoryContext>> inventoryCommands() { return kCommands; }

void runInventoryEditor(console::Console& con, app::EditorState& state, const ItemPicker& pick) {
  InventoryContext context{con, state, pick, InventoryViews{}};
  console::runScreen(con, inventoryCommands(), context, kRedraws);
}

void runInventoryEditor(console::Console& con, app::EditorState& state) {
  runInventoryEditor(con, state, browseItemsPicker());
}

}  // namespace inventory
