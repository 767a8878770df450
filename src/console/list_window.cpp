// The framed list window: page arithmetic in whole numbers, the double-line frame with
// its scroll track, the scroll mark, the list rows and the movement keys.
#include "console/list_window.h"

#include <algorithm>

#include "console/console.h"

namespace console {

namespace {

// The double-line frame with its scroll track, as code-page-437 bytes.
namespace glyph {
// Each glyph is given by its number because the character typed in UTF-8 source would take several
// bytes, while the row strings count one byte per screen column. The cast is needed since these
// values exceed what a signed char holds.
constexpr char kTopLeft = static_cast<char>(201);       // ╔
constexpr char kTopRight = static_cast<char>(203);      // ╦
constexpr char kTrackTop = static_cast<char>(184);      // ╕
constexpr char kBottomLeft = static_cast<char>(200);    // ╚
constexpr char kBottomRight = static_cast<char>(202);   // ╩
constexpr char kTrackBottom = static_cast<char>(190);   // ╛
constexpr char kHorizontal = static_cast<char>(205);    // ═
constexpr char kVertical = static_cast<char>(186);      // ║
constexpr char kTrack = static_cast<char>(179);         // │
constexpr char kMark = static_cast<char>(240);          // ≡
}  // namespace glyph

// The frame's right track must stay inside the 80 columns with a column to spare.
constexpr int kLastRightEdge = 78;

// Colours of the scroll track; drawListRows also sets them again at its end, so a highlight does
// not carry over into later output.
constexpr ColorPair kPlainText{7, 9};

// numerator / denominator to the nearest whole number, an exact half to the even one.
// Both are positive; the remainder test keeps halves exact.
int roundHalfToEven(int numerator, int denominator) {
  // Doubling the remainder compares it with one half without fractions: 5/2 leaves quotient 2 and
  // a tie, and 2 is even, so it stays 2; 7/2 ties at 3, which is odd, and becomes 4.
  const int quotient = numerator / denominator;
  const int twiceRemainder = 2 * (numerator % denominator);
  if (twiceRemainder > denominator) return quotient + 1;
  if (twiceRemainder == denominator) return quotient + (quotient % 2);
  return quotient;
}

void putAt(Console& con, int row, int column, char ch) {
  con.locate(row, column);
  con.printText(std::string_view(&ch, 1));
}

}  // namespace

// Slot 0 of lines stays unused: the row loops index from 1, so that slot o belongs to screen row
// topRow + o. The minimum of 1 keeps a negative height from turning into a huge unsigned size.
ListWindow::ListWindow(int left, int frameWidth, int top, int frameHeight)
    : leftColumn(static_cast<std::int16_t>(left)),
      width(static_cast<std::int16_t>(frameWidth)),
      topRow(static_cast<std::int16_t>(top)),
      height(static_cast<std::int16_t>(frameHeight)),
      lines(static_cast<std::size_t>(std::max(frameHeight, 1))) {}

// An empty list counts as one entry and the cursor is pulled into 1..count, so no division meets
// zero. With 20 rows, 45 entries and the cursor on 21: 3 pages, page 2, first position 21, and
// mark offset 420/45, rounded to 9. The lower limit of 1 matters near the top of long lists:
// cursor 1 gives 20/45, which rounds to 0.
ListGeometry listGeometry(const ListWindow& window, int count, int cursor) {
  const int rows = std::max(window.rowsPerPage(), 1);
  count = std::max(count, 1);
  cursor = std::clamp(cursor, 1, count);
  ListGeometry g{};
  g.rowsPerPage = rows;
  g.pageCount = (count + rows - 1) / rows;
  g.page = (cursor + rows - 1) / rows;
  g.firstPosition = (g.page - 1) * rows + 1;
  g.thumbOffset = std::max(roundHalfToEven(cursor * rows, count), 1);
  return g;
}

// Draws in whatever colour is set. The window itself is changed when it has to move, so later
// calls that take their columns from it agree with the frame on screen.
ScrollMark drawListFrame(Console& con, ListWindow& window) {
  // A window at column 20 with width 70 would end at 90, so it moves to column 8 and ends at 78,
  // with the track at 79.
  if (window.leftColumn + window.width > kLastRightEdge) {
    window.leftColumn = static_cast<std::int16_t>(kLastRightEdge - window.width);
  }
  // Comes second so that the left edge wins when the frame is too wide to satisfy both limits.
  if (window.leftColumn < 1) window.leftColumn = 1;

  const int left = window.leftColumn;
  const int right = left + window.width;
  const int top = window.topRow;
  const int bottom = top + window.height;
  const std::string edge(static_cast<std::size_t>(window.width), glyph::kHorizontal);
  con.locate(top, left);
  con.printText(edge);
  con.locate(bottom, left);
  con.printText(edge);

  // One string covers left to right + 1: border, blanks, border, track. Printing it also clears
  // what stood inside the frame.
  std::string inside;
  inside += glyph::kVertical;
  inside.append(static_cast<std::size_t>(std::max(window.width - 1, 0)), ' ');
  inside += glyph::kVertical;
  inside += glyph::kTrack;
  for (int row = top + 1; row < bottom; ++row) {
    con.locate(row, left);
    con.printText(inside);
  }

  // Corners go on after the edges, whose first character sits on the left corner's place.
  putAt(con, top, left, glyph::kTopLeft);
  putAt(con, top, right, glyph::kTopRight);
  putAt(con, top, right + 1, glyph::kTrackTop);
  putAt(con, bottom, left, glyph::kBottomLeft);
  putAt(con, bottom, right, glyph::kBottomRight);
  putAt(con, bottom, right + 1, glyph::kTrackBottom);
  return ScrollMark{top + 1};
}

// The mark must be the one drawListFrame returned for this window, since its row tells where the
// old glyph has to be replaced by track before the new one is drawn.
void moveScrollMark(Console& con, const ListWindow& window, ScrollMark& mark, int count, int cursor) {
  const ListGeometry g = listGeometry(window, count, cursor);
  con.setColor(kPlainText.foreground, kPlainText.background);
  putAt(con, mark.row, window.trackColumn(), glyph::kTrack);
  mark.row = window.topRow + g.thumbOffset;
  putAt(con, mark.row, window.trackColumn(), glyph::kMark);
}

// Stores the text of the cursor's page for drawListRows, so call it again whenever the page or the
// entries change. Rows past count become blanks, which wipe older text on a short last page.
void fillListLines(ListWindow& window, int count, int cursor, const PositionText& textOf) {
  const ListGeometry g = listGeometry(window, count, cursor);
  const std::string blankRow(static_cast<std::size_t>(std::max(window.textWidth(), 0)), ' ');
  for (int o = 1; o <= g.rowsPerPage && o < static_cast<int>(window.lines.size()); ++o) {
    const int position = g.firstPosition + o - 1;
    window.lines[static_cast<std::size_t>(o)] = position <= count ? textOf(position) : blankRow;
  }
}

// Prints the lines stored by fillListLines without checking that they belong to the cursor's page.
// Prefixes are asked for afresh on each call, so they can change without a refill.
void drawListRows(Console& con, const ListWindow& window, int count, int cursor,
                  const PositionText& prefixOf, ColorPair highlight, ColorPair plain) {
  const ListGeometry g = listGeometry(window, count, cursor);
  const auto room = static_cast<std::size_t>(std::max(window.textWidth(), 0));
  for (int o = 1; o <= g.rowsPerPage && o < static_cast<int>(window.lines.size()); ++o) {
    const int position = g.firstPosition + o - 1;
    const ColorPair colors = position == cursor ? highlight : plain;
    std::string row = position <= count && prefixOf ? prefixOf(position) : std::string();
    row += window.lines[static_cast<std::size_t>(o)];
    // The prefix pushes the text to the right, so the excess is cut from the end to keep the row
    // off the border.
    if (row.size() > room) row.resize(room);
    con.locate(window.topRow + o, window.textColumn());
    con.setColor(colors.foreground, colors.background);
    con.printText(row);
  }
  con.setColor(kPlainText.foreground, kPlainText.background);
}

namespace {

// One row per movement key: where it takes the cursor, and whether it redraws the page
// even when the cursor stays.
struct MovementRule {
  KeyCode key;
  int (*next)(int cursor, int count, const ListGeometry& g);
  bool alwaysPage;
};

// PgUp and PgDn keep the cursor's place on the page where they can: with 45 entries and 20 rows,
// PgDn takes 21 to 41, but 30 to 45, as 50 is past the end. PgUp needs no lower limit, because
// beyond page 1 the cursor exceeds rowsPerPage.
constexpr MovementRule kMovementRules[] = {
    {key::kUp, [](int cursor, int, const ListGeometry&) { return cursor > 1 ? cursor - 1 : cursor; }, false},
    {key::kDown, [](int cursor, int count, const ListGeometry&) { return cursor + 1 <= count ? cursor + 1 : cursor; },
     false},
    {key::kPgUp, [](int cursor, int, const ListGeometry& g) { return g.page > 1 ? cursor - g.rowsPerPage : cursor; },
     false},
    {key::kPgDn,
     [](int cursor, int count, const ListGeometry& g) {
       return g.page < g.pageCount ? std::min(cursor + g.rowsPerPage, count) : cursor;
     },
     false},
    {key::kHome, [](int, int, const ListGeometry&) { return 1; }, true},
    {key::kEnd, [](int, int count, const ListGeometry&) { return count; }, true},
};

const MovementRule* movementRule(KeyCode key) {
  for (const MovementRule& rule : kMovementRules) {
    if (rule.key == key) return &rule;
  }
  return nullptr;
}

}  // namespace

// Only computes the move; storing the cursor and redrawing are left to the caller. An empty result
// means the key is no movement key, which differs from a movement key that leaves the cursor in
// place, such as Up on entry 1, answered with kList.
std::optional<Movement> applyMovementKey(const ListWindow& window, KeyCode key, int count, int cursor) {
  const MovementRule* rule = movementRule(key);
  if (rule == nullptr) return std::nullopt;
  const int next = rule->next(cursor, count, listGeometry(window, count, cursor));
  const bool moved = next != cursor;
  return Movement{next, moved, moved || rule->alwaysPage ? ListRedraw::kPage : ListRedraw::kList};
}

}  // namespace console
