// Which races, sexes and classes may use the item under the browser's cursor: the two
// rows of initials in the compact panel, and the written-out tables of the wide view.
#pragma once

#include "console/console.h"
#include "data/character_record.h"
#include "data/item_database.h"

namespace browser {

// The first column of the panel right of the list window, shared by its parts.
constexpr int kPanelColumn = 57;

// Rows 8 and 9 of the compact panel: the race and sex initials, then the class initials,
// each bright when it may use the item. Ends in 7 on 9.
void drawUsabilityInitials(console::Console& con, const data::ItemDatabase& items, int item);

// Rows 1 to 14 of the panel: races and sexes from column 57, classes from column 70,
// each bright when it may use the item, with an arrow after the character's own race,
// sex and class. Ends in 7 on 9.
void drawUsabilityTables(console::Console& con, const data::ItemDatabase& items, int item,
                         const data::CharacterRecord& character);

}  // namespace browser
