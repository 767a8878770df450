// The editor's key loop and its own commands: the cursor, the character switch, the view
// toggles, the sort toggle, help and leaving. Cursor keys repaint two slot numbers;
// every other command draws the whole screen again.
#include "inventory/inventory_editor.h"

#include <array>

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
  c.state.previousSlot = c.state.currentSlot;
  c.state.currentSlot = slot;
  repaintCursor(c.con, c.state);
  return Next::kStay;
}

// Up on slot 1 and Down on slot 20 are no move at all: nothing is repainted.
Next cursorUp(InventoryContext& c, KeyCode) {
  return c.state.currentSlot > 1 ? moveCursorTo(c, c.state.currentSlot - 1) : Next::kStay;
}
Next cursorDown(InventoryContext& c, KeyCode) {
  return c.state.currentSlot < kLastSlot ? moveCursorTo(c, c.state.currentSlot + 1) : Next::kStay;
}
Next cursorHome(InventoryContext& c, KeyCode) { return moveCursorTo(c, 1); }
Next cursorEnd(InventoryContext& c, KeyCode) { return moveCursorTo(c, kLastSlot); }
Next cursorPgUp(InventoryContext& c, KeyCode) { return moveCursorTo(c, kPrimaryRows); }
Next cursorPgDn(InventoryContext& c, KeyCode) { return moveCursorTo(c, kPrimaryRows + 1); }

// Both redraw even at the ends of the party.
Next previousCharacter(InventoryContext& c, KeyCode) {
  c.state.previousCharacter();
  return Next::kRedraw;
}
Next nextCharacter(InventoryContext& c, KeyCode) {
  c.state.nextCharacter();
  return Next::kRedraw;
}

Next toggleShortNames(InventoryContext& c, KeyCode) {
  c.views.shortNameView = !c.views.shortNameView;
  return Next::kRedraw;
}
Next toggleIdentify(InventoryContext& c, KeyCode) {
  c.views.identifyView = !c.views.identifyView;
  return Next::kRedraw;
}
Next toggleDebug(InventoryContext& c, KeyCode) {
  c.state.debugMode = !c.state.debugMode;
  return Next::kRedraw;
}
// The browser position is not carried over: the next Enter opens at the same number.
Next toggleSort(InventoryContext& c, KeyCode) {
  c.state.sortByIndex = !c.state.sortByIndex;
  return Next::kRedraw;
}

Next showHelpPages(InventoryContext& c, KeyCode) {
  sheet::showHelp(c.con, c.state.extraDbFileName);
  return Next::kRedraw;
}

Next leave(InventoryContext&, KeyCode) { return Next::kLeave; }

using Binding = console::KeyBinding<InventoryContext>;

constexpr std::array<Binding, 27> kCommands = {{
    {key::kUp, "Up", cursorUp},
    {key::kDown, "Dn", cursorDown},
    {key::kHome, "Home", cursorHome},
    {key::kEnd, "End", cursorEnd},
    {key::kPgUp, "PgUp", cursorPgUp},
    {key::kPgDn, "PgDn", cursorPgDn},
    {'-', "-", previousCharacter},
    {'+', "+", nextCharacter},
    {key::kCtrlN, "[Ctrl-N]", toggleShortNames},
    {'*', "*", toggleIdentify},
    {'D', "", toggleDebug},
    {'d', "", toggleDebug},
    {'S', "", toggleSort},
    {'s', "", toggleSort},
    {key::kDel, "Del", clearSlot},
    {key::kIns, "Ins", placeItemAtSlotItem},
    {key::kEnter, "", placeItemAtLastPosition},
    {'/', "/", editTypedByte},
    {'7', "7", editShortcutByte},
    {'8', "8", editShortcutByte},
    {'C', "", copyToExtraDatabase},
    {'c', "", copyToExtraDatabase},
    {'A', "A", addItems},
    {'a', "", addItems},
    {'?', "", showHelpPages},
    {key::kEsc, "ESC", leave},
    {key::kTab, "Tab", leave},
}};

}  // namespace

std::span<const console::KeyBinding<InventoryContext>> inventoryCommands() { return kCommands; }

void runInventoryEditor(console::Console& con, app::EditorState& state, const ItemPicker& pick) {
  InventoryContext context{con, state, pick, InventoryViews{}};
  drawInventoryScreen(con, state, context.views);
  while (true) {
    const auto next = console::dispatch(inventoryCommands(), con.waitForKey(), context);
    if (next == Next::kLeave) return;
    if (next == Next::kRedraw) drawInventoryScreen(con, state, context.views);
  }
}

void runInventoryEditor(console::Console& con, app::EditorState& state) {
  runInventoryEditor(con, state, browseItemsPicker());
}

}  // namespace inventory
