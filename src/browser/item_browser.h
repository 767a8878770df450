// The item browser's entry point and key loop: it pages through the game item database
// and gives back the item the user accepts with Enter, or nothing on Esc.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "console/console.h"
#include "console/key_table.h"
#include "data/character_record.h"
#include "state/editor_state.h"

namespace browser {

struct BrowseResult {
  bool accepted = false;
  std::int16_t itemNumber = 0;  // read only when accepted
};

// Owns the screen until Enter or Esc. Opens at view.browserPosition, taken into 1 to
// itemCount first, and leaves the final cursor there and the user's last choice of
// order, view and number base in sortByIndex, wideView and hexView. The wide panel
// checks each item against character. itemCount is taken into 1 to 570.
BrowseResult browseItems(console::Console& con, const app::ItemCatalogue& catalogue, app::ItemListView& view,
                         const data::CharacterRecord& character, int itemCount);

// The browser's key table: the open browser is its handlers' context.
struct BrowserSession;
std::span<const console::KeyBinding<BrowserSession>> browserKeys();

// The cursor after Tab: in item-number order the next item of the cursor's category,
// wrapping round to the first; in index order the first position after the run of the
// cursor's category, or position 1 when that run reaches the end.
int categoryWalk(const app::ItemCatalogue& catalogue, const app::ItemListView& view, int itemCount);

// The position of the first item after the cursor, in the order in force and wrapping
// round to the cursor's own, whose name holds the text, ignoring case; nullopt when no
// name does.
std::optional<int> findName(const app::ItemCatalogue& catalogue, const app::ItemListView& view, int itemCount,
                            std::string_view text);

// Switches the list order and gives the position of the item that was under the cursor.
int switchOrder(const app::ItemCatalogue& catalogue, app::ItemListView& view);

}  // namespace browser
