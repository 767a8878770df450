// The item browser as the inventory editor's picker.
#include "inventory/item_pick.h"

namespace inventory {

// Until the item browser is linked in, nothing can be picked.
const ItemPicker& browseItemsPicker() {
  static const ItemPicker none = [](console::Console&, app::EditorState&) -> std::optional<int> {
    return std::nullopt;
  };
  return none;
}

}  // namespace inventory
