// The commands on the slot under the cursor: clear it, set one byte, fill it with an
// item from the picker, copy it into the extra item database.
#pragma once

#include "console/key_table.h"
#include "inventory/inventory_context.h"

namespace inventory {

console::Next clearSlot(InventoryContext& c, console::KeyCode key);
// "/": asks for the byte number, then its value.
console::Next editTypedByte(InventoryContext& c, console::KeyCode key);
// "7" and "8": the quantity and status bytes, asked for at once.
template <int byteNumber>
console::Next editShortcutByte(InventoryContext& c, console::KeyCode key);
extern template console::Next editShortcutByte<7>(InventoryContext& c, console::KeyCode key);
extern template console::Next editShortcutByte<8>(InventoryContext& c, console::KeyCode key);
// Ins: the picker opens at the slot's own item.
console::Next placeItemAtSlotItem(InventoryContext& c, console::KeyCode key);
// Enter: the picker opens where it was last left.
console::Next placeItemAtLastPosition(InventoryContext& c, console::KeyCode key);
// C: appends the slot to the extra item database file and reloads the file.
console::Next copyToExtraDatabase(InventoryContext& c, console::KeyCode key);

// The list position the picker opens at for Ins on a slot holding itemNumber. Item
// numbers without a list position are brought to the nearer end of the list.
int positionForSlotItem(int itemNumber, const app::ItemOrder& order);

}  // namespace inventory
