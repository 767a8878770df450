// Drawing the item browser: frame, list rows, compact panel, record dump and command
// lines, each at the fixed place the screen gives it.
#include "browser/browser_screen.h"

#include <algorithm>

#include "browser/usability_panel.h"
#include "console/code_page_437.h"
#include "console/number_format.h"

namespace browser {

namespace {

using namespace cp437::literals;

constexpr int kPanelWidth = 24;
constexpr int kPanelLastRow = 23;
constexpr int kFieldColumn = 58;

// At six cells a row the 52 bytes fill nine rows, 15 to 23, the last with four cells. Six cells of
// four characters are exactly the panel's 24 columns.
constexpr int kPropertyCount = 52;
constexpr int kDumpFirstRow = 15;
constexpr int kDumpCellsPerRow = 6;
constexpr int kDumpCellWidth = 4;

// A row's name field is what the 9-character prefix leaves of the window's inside: the
// name and two blanks in the browser's window; a narrower window cuts the name.
constexpr int kNameFieldMargin = 10;

constexpr console::ColorPair kCursorRow{14, 4};
constexpr console::ColorPair kOtherRows{12, 1};

// Item numbers and positions differ here: item picks the record's properties, while the "Current
// Record" line shows the position in the list.
void drawCompactPanel(BrowserScreen& s, const console::ListGeometry& g, int item) {
  console::Console& con = s.con;
  const data::ItemDatabase& items = s.catalogue.items;
  con.locate(2, 63);
  con.printText("Page " + console::formatUsing("##", g.page) + " Of " + console::formatUsing("##", g.pageCount));
  con.locate(4, kFieldColumn);
  con.printText("  I t e m   I n f o ");
  con.locate(5, kFieldColumn);
  con.printText("  # of Records:" + console::formatNumber(s.itemCount));
  con.locate(6, kFieldColumn);
  // "On" is one character shorter than "Off". The key that switches the order redraws everything,
  // panel blanking included, so no letter is left over.
  con.printText(s.view.sortByIndex ? "Sorting is On" : "Sorting is Off");
  con.locate(7, kFieldColumn);
  con.printText("Current Record: " + console::formatUsing("###", s.view.browserPosition));
  // Leaves the colours at 7 on 9, which the lines below rely on.
  drawUsabilityInitials(con, items, item);
  con.locate(10, kFieldColumn);
  // The weight is stored in tenths: 125 shows as 12.5.
  con.printText("Weight:" + console::formatUsing("###.#", items.weightTenths(item) / 10.0));
  con.locate(11, kFieldColumn);
  con.printText("Armor AC: -" + console::formatUsing("###", items.armorClass(item)));
  con.locate(12, kFieldColumn);
  con.printText("(May Not Apply)");
}

void drawRecordDump(BrowserScreen& s, int item) {
  for (int k = 1; k <= kPropertyCount; ++k) {
    // Property numbers start at 1, hence k - 1. Byte 8 goes to row 16, four columns in; byte 52 to
    // row 23, twelve columns in.
    s.con.locate(kDumpFirstRow + (k - 1) / kDumpCellsPerRow,
                 kPanelColumn + kDumpCellWidth * ((k - 1) % kDumpCellsPerRow));
    s.con.printText(dumpCell(s.catalogue.items.propertyByte(item, k), s.view.hexView));
  }
}

}  // namespace

// Both forms are four characters wide, so either overwrites the other in place: 10 is " 10 " in
// decimal and " 0A " in hexadecimal.
std::string dumpCell(std::uint8_t value, bool hex) {
  if (!hex) return console::formatUsing("### ", value);
  constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string{' ', kDigits[value >> 4], kDigits[value & 15], ' '};
}

void drawBrowserFrame(BrowserScreen& s) {
  // Later page draws move this mark, so the frame has to be drawn before the first of them.
  s.mark = console::drawListFrame(s.con, s.view.browserWindow);
}

void drawCommandLines(console::Console& con) {
  con.setColor(7, 9);
  con.clearBottomRows(2);
  con.locate(24, 1);
  con.printText("Up Dn Esc Home End PgUp PgDn · [Tab]=Next Category/Same Category · H=Hex/Dec"_cp437);
  // The find's key, in the four columns the line leaves free.
  con.printText(" [/]");
  con.locate(25, 1);
  con.printText(
      "[S·W]=Item Sort/View Toggles · [Esc]=Abort Selection · [Enter]=Accept Selection"_cp437);
}

// Needed when the layout changes, because the compact and wide panels put their text in different
// cells. It blanks the record dump as well, so a page draw has to follow.
void clearBrowserPanel(console::Console& con) {
  con.setColor(7, 9);
  for (int row = 1; row <= kPanelLastRow; ++row) {
    con.locate(row, kPanelColumn);
    con.printText(std::string(kPanelWidth, ' '));
  }
}

// Only fills the window's line buffer with names; they reach the screen when drawBrowserList runs
// after it.
void drawBrowserPage(BrowserScreen& s) {
  app::ItemListView& view = s.view;
  console::ListWindow& window = view.browserWindow;
  const console::ListGeometry g = console::listGeometry(window, s.itemCount, view.browserPosition);
  const app::ItemOrder order = s.catalogue.order(view);
  const int item = order.itemAt(view.browserPosition);

  s.con.setColor(7, 9);
  // Either layout stays above row 15, where the record dump starts: the class table, the longest,
  // ends on row 14.
  if (view.wideView) {
    drawUsabilityTables(s.con, s.catalogue.items, item, s.character);
  } else {
    drawCompactPanel(s, g, item);
  }
  drawRecordDump(s, item);
  console::moveScrollMark(s.con, window, s.mark, s.itemCount, view.browserPosition);
  const int nameWidth = window.width - kNameFieldMargin;
  // Called with a list position, which the order turns into an item number before the name is
  // looked up.
  console::fillListLines(window, s.itemCount, view.browserPosition, [&](int position) {
    return console::fitted(s.catalogue.items.itemName(order.itemAt(position)), nameWidth);
  });
}

// Draws the names already in the line buffer, so a move to another page needs drawBrowserPage
// first. A cursor move within the page needs only this.
void drawBrowserList(BrowserScreen& s) {
  const app::ItemListView& view = s.view;
  const app::ItemOrder order = s.catalogue.order(view);
  console::drawListRows(
      s.con, view.browserWindow, s.itemCount, view.browserPosition,
      [&](int position) {
        const int item = order.itemAt(position);
        // The prefix is always nine characters, which keeps the names aligned: item 42 of category
        // 3 gives "[ 42| 3] ".
        return console::formatUsing("[###|", item) + console::formatUsing("##] ", s.catalogue.items.category(item));
      },
      kCursorRow, kOtherRows);
}

}  // namespace browser
