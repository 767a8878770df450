// The editor's key loop and its own commands: the cursor, the character switch, the view
// toggles, the sort toggle, help and leaving. Cursor keys repaint two slot numbers;
// every other command draws the whole screen again.
#include "inventory/inventory_editor.h"

#include "console/screen_loop.h"
#include "inventory/add_items.h"
#include "inventory/item_pick.h"
#include "inventory/slot_commands.h"
#include "sheet/help_pages.h"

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

Next showHelpPages(InventoryContext& c, KeyCode) {
  sheet::showHelp(c.con, c.state.catalogue.extraDbFileName);
  return Next::kEverything;
}

using console::eitherCase;
using console::keyRow;

constexpr auto kCommands = console::keyRows(
    keyRow(key::kUp, "Up", cursorUp),
    keyRow(key::kDown, "Dn", cursorDown),
    keyRow(key::kHome, "Home", cursorHome),
    keyRow(key::kEnd, "End", cursorEnd),
    keyRow(key::kPgUp, "PgUp", cursorPgUp),
    keyRow(key::kPgDn, "PgDn", cursorPgDn),
    keyRow('-', "-", previousCharacter),
    keyRow('+', "+", nextCharacter),
    keyRow(key::kCtrlN, "[Ctrl-N]", toggleShortNames),
    keyRow('*', "*", toggleIdentify),
    eitherCase('D', "", toggleDebug),
    eitherCase('S', "", toggleSort),
    keyRow(key::kDel, "Del", clearSlot),
    keyRow(key::kIns, "Ins", placeItemAtSlotItem),
    keyRow(key::kEnter, "", placeItemAtLastPosition),
    keyRow('/', "/", editTypedByte),
    keyRow('7', "7", editShortcutByte<7>),
    keyRow('8', "8", editShortcutByte<8>),
    eitherCase('C', "", copyToExtraDatabase),
    eitherCase('A', "A", addItems),
    keyRow('?', "", showHelpPages),
    keyRow(key::kEsc, "ESC", console::answer<Next::kLeave, InventoryContext>),
    keyRow(key::kTab, "Tab", console::answer<Next::kLeave, InventoryContext>));

void drawEverything(InventoryContext& c) { drawInventoryScreen(c.con, c.state, c.views); }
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
