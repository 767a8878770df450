// Tests of the shared list window: page arithmetic and scroll mark against worked
// figures, the movement keys at the list's edges, the frame, and the list rows.
#include "console/list_window.h"

#include <gtest/gtest.h>

#include <string>

#include "console/code_page_437.h"
#include "console/console.h"
#include "console/scripted_backend.h"

namespace console {
namespace {

// The arguments are left column, width, top border row and last list row. The right edge stands at
// 23 + 32 = 55 with the scroll track beside it in column 56, and the list fills rows 2 to 22, 21
// entries a page.
ListWindow browserWindow() { return ListWindow(23, 32, 1, 22); }
// The right edge falls at 65 + 13 = 78 and the track in column 79. Rows 2 to 20 hold 19 entries,
// so this window and the browser's give different page sizes to test with.
ListWindow chooserWindow() { return ListWindow(65, 13, 1, 20); }

struct GeometryCase {
  const char* name;
  ListWindow window;
  int count;
  int cursor;
  ListGeometry expected;
};

// The mark's offset is cursor x rows per page / count, rounded with exact halves going to the even
// number and never below 1. The first position is (page - 1) x rows per page + 1, so page 14 of
// the browser starts at 13 x 21 + 1 = 274.
TEST(ListGeometry, PagesAndScrollMarkOfTheWorkedFigures) {
  const GeometryCase cases[] = {
      // 1 x 21 / 570 rounds to 0, which is raised to 1.
      {"browser first", browserWindow(), 570, 1, {21, 28, 1, 1, 1}},
      {"browser last row of page 1", browserWindow(), 570, 21, {21, 28, 1, 1, 1}},
      {"browser first row of page 2", browserWindow(), 570, 22, {21, 28, 2, 22, 1}},
      // 285 x 21 / 570 = 10.5 exactly: to the even 10.
      {"browser exact half down to even", browserWindow(), 570, 285, {21, 28, 14, 274, 10}},
      {"browser last", browserWindow(), 570, 570, {21, 28, 28, 568, 21}},
      {"chooser first", chooserWindow(), 45, 1, {19, 3, 1, 1, 1}},
      {"chooser below half", chooserWindow(), 45, 22, {19, 3, 2, 20, 9}},    // 9.29
      {"chooser above half", chooserWindow(), 45, 23, {19, 3, 2, 20, 10}},   // 9.71
      {"chooser a fraction above half", chooserWindow(), 45, 32, {19, 3, 2, 20, 14}},  // 13.51
      {"chooser last", chooserWindow(), 45, 45, {19, 3, 3, 39, 19}},
      // 3 x 19 / 38 = 1.5 exactly: to the even 2.
      {"chooser exact half up to even", chooserWindow(), 38, 3, {19, 2, 1, 1, 2}},
      {"one full page", browserWindow(), 21, 21, {21, 1, 1, 1, 21}},
      {"a single entry", chooserWindow(), 1, 1, {19, 1, 1, 1, 19}},
  };
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ListGeometry g = listGeometry(c.window, c.count, c.cursor);
    EXPECT_EQ(g.rowsPerPage, c.expected.rowsPerPage);
    EXPECT_EQ(g.pageCount, c.expected.pageCount);
    EXPECT_EQ(g.page, c.expected.page);
    EXPECT_EQ(g.firstPosition, c.expected.firstPosition);
    EXPECT_EQ(g.thumbOffset, c.expected.thumbOffset);
  }
}

// A count of zero must not reach the division: it gives one page with the mark at the bottom of
// the track. A cursor outside the list counts as the nearest entry, so 900 gives the figures of
// 570 and -4 those of 1.
TEST(ListGeometry, AnEmptyListOrAStrayCursorStaysInsideTheWindow) {
  const ListGeometry empty = listGeometry(chooserWindow(), 0, 1);
  EXPECT_EQ(empty.pageCount, 1);
  EXPECT_EQ(empty.thumbOffset, 19);
  const ListGeometry past = listGeometry(browserWindow(), 570, 900);
  EXPECT_EQ(past.page, 28);
  EXPECT_EQ(past.thumbOffset, 21);
  const ListGeometry before = listGeometry(browserWindow(), 570, -4);
  EXPECT_EQ(before.page, 1);
  EXPECT_EQ(before.thumbOffset, 1);
}

struct MovementCase {
  const char* name;
  ListWindow window;
  int count;
  KeyCode key;
  int cursor;
  int expectedCursor;
  ListRedraw expectedRedraw;
};

// PgUp and PgDn go by page, not by the entries left: from 568 on the last page PgDn stays put,
// though two entries follow. Where there is a next page the step is a full page, held to the
// count: 560 + 21 = 581 becomes 570. A refused step asks for kList, while Home and End ask for
// kPage even when the cursor is already there.
TEST(ApplyMovementKey, MovesAndRedrawLevelsAtTheEdges) {
  const ListRedraw page = ListRedraw::kPage;
  const ListRedraw list = ListRedraw::kList;
  const MovementCase cases[] = {
      {"Up at the top", browserWindow(), 570, key::kUp, 1, 1, list},
      {"Up onto the top", browserWindow(), 570, key::kUp, 2, 1, page},
      {"Down at the bottom", browserWindow(), 570, key::kDown, 570, 570, list},
      {"Down off the last row of a page", browserWindow(), 570, key::kDown, 21, 22, page},
      {"Up off the first row of a page", browserWindow(), 570, key::kUp, 22, 21, page},
      {"PgUp on page 1", browserWindow(), 570, key::kPgUp, 5, 5, list},
      {"PgUp keeps the list row", browserWindow(), 570, key::kPgUp, 30, 9, page},
      {"PgDn keeps the list row", browserWindow(), 570, key::kPgDn, 10, 31, page},
      {"PgDn onto the short last page", browserWindow(), 570, key::kPgDn, 560, 570, page},
      {"PgDn on the last page", browserWindow(), 570, key::kPgDn, 568, 568, list},
      {"Home already at the top", browserWindow(), 570, key::kHome, 1, 1, page},
      {"Home", browserWindow(), 570, key::kHome, 300, 1, page},
      {"End already at the bottom", browserWindow(), 570, key::kEnd, 570, 570, page},
      {"End", browserWindow(), 570, key::kEnd, 2, 570, page},
      {"chooser PgDn from 20", chooserWindow(), 45, key::kPgDn, 20, 39, page},
      {"chooser PgDn on page 3", chooserWindow(), 45, key::kPgDn, 39, 39, list},
      {"chooser PgUp from 39", chooserWindow(), 45, key::kPgUp, 39, 20, page},
      {"one full page, PgDn", browserWindow(), 21, key::kPgDn, 5, 5, list},
      {"one full page, PgUp", browserWindow(), 21, key::kPgUp, 21, 21, list},
      {"a single entry, Down", chooserWindow(), 1, key::kDown, 1, 1, list},
  };
  for (const MovementCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto movement = applyMovementKey(c.window, c.key, c.count, c.cursor);
    ASSERT_TRUE(movement.has_value());
    EXPECT_EQ(movement->cursor, c.expectedCursor);
    // The redraw level does not tell whether the cursor moved: Home at position 1 has moved false
    // and still asks for kPage.
    EXPECT_EQ(movement->moved, c.expectedCursor != c.cursor);
    EXPECT_EQ(movement->redraw, c.expectedRedraw);
  }
}

// An empty result means the key is not a movement key at all. A movement key that is blocked at an
// edge still returns a value, with the cursor unchanged.
TEST(ApplyMovementKey, OtherKeysAreNoMovement) {
  for (const KeyCode other : {key::kTab, key::kEnter, key::kEsc, key::kIns, KeyCode{'S'}}) {
    SCOPED_TRACE(other);
    EXPECT_FALSE(applyMovementKey(browserWindow(), other, 570, 10).has_value());
  }
}

class ListWindowScreen : public ::testing::Test {
 protected:
  // Both column bounds are included, so columns 11 to 17 give seven characters.
  std::string text(int row, int first, int last) const { return con.screen().rowText(row, first, last); }
  // Box-drawing characters take several bytes in UTF-8 but one in code page 437. After conversion,
  // the text compares with screen cells and its size is a number of columns.
  static std::string cp(const char* utf8) { return cp437::fromUtf8(utf8); }

  // The backend must stay declared before the console, because members are built in declaration
  // order and the console is built from it.
  ScriptedBackend keys;
  Console con{keys};
};

struct FrameCase {
  const char* name;
  ListWindow window;
  // The row of the bottom border, one below the window's last list row: 23 for a list that ends at
  // row 22.
  int lastRow;
  int firstColumn;
  const char* top;
  const char* inside;
  const char* bottom;
};

TEST_F(ListWindowScreen, FramesOfBothWindows) {
  const FrameCase cases[] = {
      {"browser", browserWindow(), 23, 23, "╔═══════════════════════════════╦╕",
       "║                               ║│", "╚═══════════════════════════════╩╛"},
      {"chooser", chooserWindow(), 21, 65, "╔════════════╦╕", "║            ║│", "╚════════════╩╛"},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases draw on the same console, so each starts from a cleared screen. The checks for
    // blanks around the frame depend on that.
    con.setColor(7, 9);
    con.clearScreen();
    // Drawing the frame may correct the left column in the window it is given, so a copy of the
    // constant case is passed.
    ListWindow window = c.window;
    const ScrollMark mark = drawListFrame(con, window);
    // The browser's top line has 34 characters, so it ends at 23 + 34 - 1 = 56, which takes in the
    // scroll track.
    const int last = c.firstColumn + static_cast<int>(cp(c.top).size()) - 1;
    EXPECT_EQ(window.leftColumn, c.firstColumn);
    EXPECT_EQ(mark.row, 2);
    EXPECT_EQ(text(1, c.firstColumn, last), cp(c.top));
    for (int row = 2; row < c.lastRow; ++row) {
      SCOPED_TRACE(row);
      EXPECT_EQ(text(row, c.firstColumn, last), cp(c.inside));
    }
    EXPECT_EQ(text(c.lastRow, c.firstColumn, last), cp(c.bottom));
    // Nothing drawn around the frame.
    EXPECT_EQ(con.screen().cell(1, c.firstColumn - 1).ch, ' ');
    EXPECT_EQ(con.screen().cell(c.lastRow + 1, c.firstColumn).ch, ' ');
  }
}

TEST_F(ListWindowScreen, FrameIsDrawnInTheColoursInForce) {
  con.setColor(14, 1);
  ListWindow window = chooserWindow();
  drawListFrame(con, window);
  EXPECT_EQ(con.screen().cell(1, 65), (Cell{201, 14, 1}));
  EXPECT_EQ(con.screen().cell(10, 79), (Cell{179, 14, 1}));
}

// The right edge, left + width, may be at most 78, which leaves column 79 for the track: 70 + 13 =
// 83 moves the window left to 78 - 13 = 65. The limit of column 1 is applied last and wins: 78 -
// 90 = -12 becomes 1. The corrected column is stored in the window, so later drawing finds the
// frame where it really is.
TEST(ListWindowFrame, LeftColumnIsCorrectedToFitAndKeepsTheCorrection) {
  struct Case {
    const char* name;
    int left;
    int width;
    int expected;
  } const cases[] = {
      {"fits", 65, 13, 65},
      {"right edge past 78", 70, 13, 65},
      {"right edge one past 78", 66, 13, 65},
      {"wider than the screen", 5, 90, 1},
      {"left of column 1", -3, 10, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedBackend keys;
    Console con{keys};
    ListWindow window(c.left, c.width, 1, 5);
    drawListFrame(con, window);
    EXPECT_EQ(window.leftColumn, c.expected);
    EXPECT_EQ(con.screen().cell(1, c.expected).ch, 201);
  }
}

// The mark's row is the top border row plus the offset: position 285 gives 1 + 10 = 11. The same
// mark is carried through all steps, since its stored row tells which cell to turn back into
// track.
TEST_F(ListWindowScreen, ScrollMarkMovesAlongTheTrack) {
  ListWindow window = browserWindow();
  ScrollMark mark = drawListFrame(con, window);
  struct Step {
    int cursor;
    int markRow;
  } const steps[] = {{1, 2}, {285, 11}, {570, 22}, {22, 2}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.cursor);
    moveScrollMark(con, window, mark, 570, step.cursor);
    EXPECT_EQ(mark.row, step.markRow);
    // The whole track is read after each step, so a mark left behind at its former row would show
    // up.
    for (int row = 2; row <= 22; ++row) {
      const std::uint8_t expected = row == step.markRow ? 240 : 179;
      EXPECT_EQ(con.screen().cell(row, 56), (Cell{expected, 7, 9})) << "row " << row;
    }
  }
}

// The right edge is at 10 + 8 = 18, leaving columns 11 to 17 for text. Position 4 has prefix '@' +
// 4 = 'D', which makes "Ditem4  " one character too long, and its last blank is dropped rather
// than drawn over the edge.
TEST_F(ListWindowScreen, ListRowsLeadWithPrefixesAndHighlightTheCursor) {
  ListWindow window(10, 8, 1, 4);  // three rows of seven characters
  drawListFrame(con, window);
  const PositionText name = [](int p) { return "item" + std::to_string(p) + "  "; };
  const PositionText prefix = [](int p) { return std::string(1, static_cast<char>('@' + p)); };
  // Five entries: page 2 shows positions 4 and 5 and a row past the end.
  fillListLines(window, 5, 5, name);
  // The rows are drawn from the lines already filled into the window, so filling comes first and
  // with the same count and cursor. The first colour pair is for the cursor's row, the second for
  // all others, blank rows included.
  drawListRows(con, window, 5, 5, prefix, ColorPair{14, 4}, ColorPair{12, 1});

  EXPECT_EQ(text(2, 11, 17), "Ditem4 ");  // cut to the window's inside
  EXPECT_EQ(text(3, 11, 17), "Eitem5 ");
  EXPECT_EQ(text(4, 11, 17), "       ");  // past the count: blanks, no prefix
  EXPECT_EQ(con.screen().cell(2, 11), (Cell{'D', 12, 1}));
  EXPECT_EQ(con.screen().cell(3, 11), (Cell{'E', 14, 4}));
  EXPECT_EQ(con.screen().cell(4, 17), (Cell{' ', 12, 1}));
  EXPECT_EQ(con.screen().cell(3, 18).ch, 186) << "the right edge stays whole";
  // Drawing the rows puts back the colours that were in force before it.
  EXPECT_EQ(con.screen().foreground(), 7);
  EXPECT_EQ(con.screen().background(), 9);
}

TEST_F(ListWindowScreen, ListRowsWithoutPrefix) {
  ListWindow window = chooserWindow();
  drawListFrame(con, window);
  fillListLines(window, 2, 1, [](int p) { return p == 1 ? std::string("GAME1.DBS   ") : std::string("QUEST2.DBS  "); });
  // With a null prefix, names begin in the first inside column, and all twelve columns from 66 to
  // 77 are left for the text.
  drawListRows(con, window, 2, 1, nullptr, ColorPair{14, 0}, ColorPair{7, 9});
  EXPECT_EQ(text(2, 66, 77), "GAME1.DBS   ");
  EXPECT_EQ(text(3, 66, 77), "QUEST2.DBS  ");
  EXPECT_EQ(text(4, 66, 77), "            ");
  EXPECT_EQ(con.screen().cell(2, 66), (Cell{'G', 14, 0}));
  EXPECT_EQ(con.screen().cell(3, 66), (Cell{'Q', 7, 9}));
}

}  // namespace
}  // namespace console
