// What every inventory command works on: the console, the program state, the item
// picker (the item browser in the program), and the views of the current visit.
#pragma once

#include <functional>
#include <optional>

#include "console/console.h"
#include "inventory/inventory_screen.h"
#include "state/editor_state.h"

namespace inventory {

// Lets the user choose an item, starting at state.itemList.browserPosition: the item number
// accepted, or nothing when the user backs out. It may change browserPosition and
// sortByIndex, as the browser does.
using ItemPicker = std::function<std::optional<int>(console::Console&, app::EditorState&)>;

struct InventoryContext {
  console::Console& con;
  app::EditorState& state;
  const ItemPicker& pick;
  InventoryViews views;
};

}  // namespace inventory
