// The item browser as the inventory editor's picker: it opens at browserPosition over
// all 570 items and gives the item accepted with Enter.
#pragma once

#include "inventory/inventory_context.h"

namespace inventory {

const ItemPicker& browseItemsPicker();

}  // namespace inventory
