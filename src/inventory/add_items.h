// The A command: fills the slots from the cursor to a typed end slot with the items at
// consecutive list positions, starting with the one chosen in the picker.
#pragma once

#include <vector>

#include "console/key_table.h"
#include "inventory/inventory_context.h"

namespace inventory {

struct SlotItem {
  int slot;
  int itemNumber;
  bool operator==(const SlotItem&) const = default;
};

// The slots firstSlot..endSlot and the item each receives: chosen, then the items at the
// following list positions of the order in force. The run never goes past slot 20 and
// stops at the last list position, so every slot it names gets an item that exists.
std::vector<SlotItem> itemRun(int firstSlot, int endSlot, int chosen, const app::ItemOrder& order);

console::Next addItems(InventoryContext& c, console::KeyCode key);

}  // namespace inventory
