// The question asked before an item with an entry in the extra item database goes
// into a slot: use the stored image, or build the default one.
#pragma once

#include <optional>

#include "console/console.h"
#include "data/extra_item_database.h"

namespace inventory {

// For an item with a present entry, asks on rows 24 and 25 and gives the entry's 12
// bytes when the answer is Y or y; nothing otherwise, and nothing asked without one.
std::optional<data::SlotImage> offerExtraEntry(console::Console& con, const data::ExtraItemDatabase& extra,
                                               int itemNumber);

}  // namespace inventory
