// The framed, paged list window that the item browser and the save-file chooser share:
// its values, page arithmetic, frame, scroll mark, list rows and the six movement keys.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/key_table.h"
#include "console/keys.h"

namespace console {

class Console;

struct ListWindow {
  // Every window has the double-line frame with a scroll track; no window asks for
  // another style, so none is kept.
  ListWindow(int left, int frameWidth, int top, int frameHeight);

  // Column of the left edge; drawListFrame may correct it, and the correction stays.
  std::int16_t leftColumn;
  std::int16_t width;   // left edge to right edge, in columns
  std::int16_t topRow;
  std::int16_t height;  // top edge to bottom edge, in rows
  // Entries 1 to height - 1 hold the row texts of the page on show; entry 0 is unused.
  std::vector<std::string> lines;

  int rowsPerPage() const { return height - 1; }
  int textColumn() const { return leftColumn + 1; }
  int textWidth() const { return width - 1; }
  int trackColumn() const { return leftColumn + width + 1; }
};

struct ListGeometry {
  int rowsPerPage;
  int pageCount;
  int page;
  int firstPosition;  // the position on list row 1
  int thumbOffset;    // 1 to rowsPerPage: the track row of the scroll mark below the top edge
};

// The page arithmetic for a cursor (1 to count) in a list of count entries. A count
// below 1 counts as 1 and the cursor is taken inside 1 to count, so nothing divides by
// zero and no row lies outside the window.
ListGeometry listGeometry(const ListWindow& window, int count, int cursor);

// Where the scroll mark stands: a track row. It lives for one opening of a screen.
struct ScrollMark {
  int row;
};

// Corrects leftColumn so the frame fits, draws the frame and the empty track in the
// colours in force, and gives the mark cell at the top of the track.
ScrollMark drawListFrame(Console& con, ListWindow& window);

// Clears the old mark and draws the mark at the cursor's track row, in 7 on 9.
void moveScrollMark(Console& con, const ListWindow& window, ScrollMark& mark, int count, int cursor);

// The text of one list position, for the line buffer or in front of it.
using PositionText = std::function<std::string(int position)>;

// Fills line buffer entries 1 to rowsPerPage with the texts of the cursor's page; a row
// past the count is textWidth() blanks.
void fillListLines(ListWindow& window, int count, int cursor, const PositionText& textOf);

struct ColorPair {
  int foreground;
  int background;
};

// The list redraw: each list row from the line buffer, the cursor's row in the highlight
// colours, a position inside the list led by its prefix (none when prefixOf is empty).
// A row never runs past the window's inside, so the right edge stays whole whatever a
// prefix prints. Ends in 7 on 9.
void drawListRows(Console& con, const ListWindow& window, int count, int cursor,
                  const PositionText& prefixOf, ColorPair highlight, ColorPair plain);

// How much of a list screen a key asks to draw again.
enum class ListRedraw {
  kPage,  // geometry, what the screen shows beside the window, scroll mark, line buffer, rows
  kList,  // the rows from the line buffer only
};

struct Movement {
  int cursor;
  bool moved;
  ListRedraw redraw;
};

// The cursor after one of the six movement keys, and the redraw it needs: a page redraw
// when the cursor moved, and after Home and End always; else a list redraw. nullopt for
// any other key.
std::optional<Movement> applyMovementKey(const ListWindow& window, KeyCode key, int count, int cursor);

// What a list screen draws after a movement: the page, or only the rows.
constexpr Next nextAfter(const Movement& movement) {
  return movement.redraw == ListRedraw::kPage ? Next::kPage : Next::kListRows;
}

}  // namespace console
