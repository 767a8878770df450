// Del, /, 7, 8, Ins, Enter and C. A value outside its range changes nothing and says
// nothing; every command ends with the whole screen drawn again.
#include "inventory/slot_commands.h"

#include <string>

#include "console/code_page_437.h"
#include "console/file_error.h"
#include "console/number_format.h"
#include "console/row_prompt.h"
#include "data/extra_item_append.h"
#include "data/field_ranges.h"
#include "inventory/slot_image.h"

namespace inventory {

namespace {

using console::KeyCode;
using console::Next;

// 0 aborts, as nothing typed and Esc do: no byte is set to 0.
bool isByteValue(const std::optional<std::int16_t>& v) {
  return v && *v != 0 && data::range::kSlotByte.holds(*v);
}

void setByte(InventoryContext& c, int byteNumber, int value) {
  const auto image = c.state.party.current().slot(c.state.inventoryCursor.currentSlot);
  image[byteNumber - 1] = static_cast<std::uint8_t>(value);
}

Next placeItem(InventoryContext& c) {
  const int slot = c.state.inventoryCursor.currentSlot;
  if (const auto chosen = c.pick(c.con, c.state)) {
    setSlotImage(c.state.party, slot, makeSlotImage(c.con, c.state.catalogue, *chosen));
  }
  return Next::kEverything;
}

// Shown until a key is pressed, since the redraw that follows would wipe it at once. A
// message naming a long path runs on over two rows.
void reportFailure(console::Console& con, const std::string& message) {
  const std::string text = cp437::fromUtf8(message);
  con.clearBottomRows(3);
  con.setColor(14, 4);
  for (int line = 0; line < 2 && line * console::kColumns < static_cast<int>(text.size()); ++line) {
    con.locate(console::prompt_row::kQuestion + line, 1);
    con.printText(text.substr(static_cast<std::size_t>(line * console::kColumns), console::kColumns));
  }
  con.setColor(7, 9);
  con.locate(console::prompt_row::kFollowUp, 1);
  con.printText("Hit a key");
  con.waitForKey();
}

}  // namespace

int positionForSlotItem(int itemNumber, const app::ItemOrder& order) {
  if (itemNumber == 0) itemNumber = 1;
  if (itemNumber < 1) return 1;
  if (itemNumber > data::kItemCount) return data::kItemCount;
  return order.positionOf(itemNumber);
}

Next clearSlot(InventoryContext& c, KeyCode) {
  setSlotImage(c.state.party, c.state.inventoryCursor.currentSlot, data::SlotImage{});
  return Next::kEverything;
}

Next editTypedByte(InventoryContext& c, KeyCode) {
  c.con.clearBottomRows(2);
  const auto byteNumber = console::askNumberOnRow(c.con, console::prompt_row::kNumber, "Input Byte #[1-12]:");
  if (!byteNumber || !data::range::kSlotByteNumber.holds(*byteNumber)) return Next::kEverything;
  const auto value = console::askNumberOnRow(c.con, console::prompt_row::kFollowUp,
                                             "Enter New Number for:" + console::formatNumber(*byteNumber));
  if (isByteValue(value)) setByte(c, *byteNumber, *value);
  return Next::kEverything;
}

template <int byteNumber>
Next editShortcutByte(InventoryContext& c, KeyCode) {
  c.con.clearBottomRows(2);
  const auto value = console::askNumberOnRow(c.con, console::prompt_row::kNumber,
                                             "Enter New Number for #" + std::to_string(byteNumber) + ":");
  if (isByteValue(value)) setByte(c, byteNumber, *value);
  return Next::kEverything;
}

template Next editShortcutByte<7>(InventoryContext& c, KeyCode key);
template Next editShortcutByte<8>(InventoryContext& c, KeyCode key);

Next placeItemAtSlotItem(InventoryContext& c, KeyCode) {
  const int item = data::slotItemNumber(slotImageOf(c.state.party, c.state.inventoryCursor.currentSlot));
  c.state.itemList.browserPosition =
      static_cast<std::int16_t>(positionForSlotItem(item, c.state.itemOrder()));
  return placeItem(c);
}

Next placeItemAtLastPosition(InventoryContext& c, KeyCode) { return placeItem(c); }

Next copyToExtraDatabase(InventoryContext& c, KeyCode) {
  app::ItemCatalogue& catalogue = c.state.catalogue;
  const data::SlotImage image = slotImageOf(c.state.party, c.state.inventoryCursor.currentSlot);
  // The name the screen shows for the slot, so the record reads like the row it came from.
  const std::string_view name = catalogue.items.itemName(data::shownItemNumber(data::slotItemNumber(image)));
  try {
    data::appendExtraRecord(catalogue.extraDbFileName, image, name, *c.state.fileCalls);
  } catch (const console::FileError& error) {
    reportFailure(c.con, std::string("Not copied: ") + error.what());
    return Next::kEverything;
  }
  try {
    catalogue.extraItems.load(catalogue.extraDbFileName, *c.state.fileCalls);
  } catch (const console::FileError& error) {
    reportFailure(c.con, std::string("Copied, but not reloaded: ") + error.what());
  }
  return Next::kEverything;
}

}  // namespace inventory
