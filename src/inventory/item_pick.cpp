// The item browser as the inventory editor's picker.
#include "inventory/item_pick.h"

#include "browser/item_browser.h"

namespace inventory {

// Hands out one shared picker, built on the first call, that runs the item browser and turns a
// browse ended without acceptance into an empty result.
const ItemPicker& browseItemsPicker() {
  static const ItemPicker browser = [](console::Console& con, app::EditorState& state) -> std::optional<int> {
    const browser::BrowseResult result =
        browser::browseItems(con, state.catalogue, state.itemList, state.party.current(), data::kItemCount);
    if (!result.accepted) return std::nullopt;
    return result.itemNumber;
  };
  return browser;
}

}  // namespace inventory
