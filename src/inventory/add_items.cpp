// The A command's prompt, its echo of the run, and the run itself.
#include "inventory/add_items.h"

#include <algorithm>

#include "console/row_prompt.h"
#include "inventory/slot_image.h"

namespace inventory {

std::vector<SlotItem> itemRun(int firstSlot, int endSlot, int chosen, const app::ItemOrder& order) {
  std::vector<SlotItem> run;
  if (chosen < 1 || chosen > data::kItemCount) return run;
  const int start = order.positionOf(chosen);
  const int lastSlot = std::min(endSlot, data::kSlotCount);
  for (int s = firstSlot; s <= lastSlot; ++s) {
    const int position = start + (s - firstSlot);
    if (position > data::kItemCount) break;
    run.push_back({s, order.itemAt(position)});
  }
  return run;
}

console::Next addItems(InventoryContext& c, console::KeyCode) {
  console::Console& con = c.con;
  const int firstSlot = c.state.inventoryCursor.currentSlot;
  con.clearBottomRows(2);
  const auto typed = console::askNumberOnRow(con, console::prompt_row::kNumber, "Ending at Item Number:");
  // Nothing typed, or Esc, ends the command as an end slot of 0 does.
  const int endSlot = typed.value_or(0);
  con.clearBottomRows(2);
  con.locate(console::prompt_row::kNumber, 1);
  con.printText("Start:");
  con.printNumber(firstSlot);
  con.nextZone();
  con.printText("End:");
  con.printNumber(endSlot);
  if (endSlot == 0) return console::Next::kEverything;

  const auto chosen = c.pick(con, c.state);
  if (!chosen) return console::Next::kEverything;
  // The order is read after the picker returns: the user may have switched it there.
  for (const SlotItem& entry : itemRun(firstSlot, endSlot, *chosen, c.state.itemOrder())) {
    // Each slot is written before the next one's question, as the user answers them.
    setSlotImage(c.state.party, entry.slot, makeSlotImage(con, c.state.catalogue, entry.itemNumber));
  }
  return console::Next::kEverything;
}

}  // namespace inventory
