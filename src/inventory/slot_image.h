// Turning a game item into the 12 bytes of an inventory slot: the default image built
// from its record, or the user's ready-made one from the extra item database.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "data/extra_item_database.h"
#include "data/item_database.h"
#include "state/editor_state.h"

namespace inventory {

using data::SlotImage;

// Slot bytes 7 and 8 of a new slot.
struct QuantityStatus {
  std::uint8_t quantity;
  std::uint8_t status;
};

// By the item's category, and for category 14 by its subtype.
QuantityStatus quantityAndStatus(std::uint8_t category, std::uint8_t subtype);

// The slot built from the record of item 0 to 570; shows nothing.
SlotImage defaultSlotImage(const data::ItemDatabase& items, int itemNumber);

// The item's extra database entry if the user takes it, else its default image.
SlotImage makeSlotImage(console::Console& con, const app::ItemCatalogue& catalogue, int itemNumber);

// The 12 bytes of slot s (1-20) of the current character.
SlotImage slotImageOf(const app::Party& party, int s);
void setSlotImage(app::Party& party, int s, const SlotImage& image);

}  // namespace inventory
