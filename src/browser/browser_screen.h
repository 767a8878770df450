// The item browser's screen: the framed item list, the panel about the item under the
// cursor (compact or wide), the 52-byte record dump, and the two command lines.
#pragma once

#include <string>

#include "console/console.h"
#include "console/list_window.h"
#include "data/character_record.h"
#include "state/editor_state.h"

namespace browser {

// One opening of the browser: what its drawing steps read (the items, how their list
// is shown, and the character the wide panel checks each item against), and the
// scroll-mark cell that lives as long as the opening.
struct BrowserScreen {
  console::Console& con;
  const app::ItemCatalogue& catalogue;
  app::ItemListView& view;
  const data::CharacterRecord& character;
  int itemCount;
  console::ScrollMark mark{};
};

// The browser window's frame, once per opening; settles the mark cell.
void drawBrowserFrame(BrowserScreen& screen);
// Rows 24 and 25.
void drawCommandLines(console::Console& con);
// Blanks the panel, columns 57 to 80 of rows 1 to 23.
void clearBrowserPanel(console::Console& con);
// The page redraw: the panel (compact or wide) and the record dump of the current item,
// the scroll mark, and the names of the page in the window's line buffer. Every field
// keeps its width, so it writes over the last page's fields in place.
void drawBrowserPage(BrowserScreen& screen);
// The list redraw: the page's rows with their number and category prefix.
void drawBrowserList(BrowserScreen& screen);

// The four characters of one record-dump cell.
std::string dumpCell(std::uint8_t value, bool hex);

}  // namespace browser
