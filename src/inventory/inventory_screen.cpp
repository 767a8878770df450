// The inventory screen, drawn from a cleared screen in 7 on 9; every highlight goes
// back to 7 on 9 at once, so the blanks between values never take a highlight colour.
#include "inventory/inventory_screen.h"

#include <string>

#include "console/code_page_437.h"
#include "console/number_format.h"
#include "inventory/slot_image.h"
#include "state/save_service.h"

namespace inventory {

namespace {

using console::Console;
using namespace cp437::literals;

// Paints the inventory editor from the editor state and the two view flags, changing neither. A
// full draw lays down the heading, then each section rule with its ten slot rows, and last what
// goes on top of them: labels, saved-game marks and the cursor's slot number. Rows are built on
// fixed columns and expect the plain colour on entry, so each helper that sets another colour
// restores it. A cursor move repaints two slot numbers instead of the whole screen.
constexpr int kSlotCount = data::kSlotCount;
// Bytes 3 to 12 start at columns 29, 34 and so on up to 74: three digits each, two blanks between.
constexpr int byteColumn(int k) { return 5 * k + 14; }

void setPlain(Console& con) { con.setColor(7, 9); }

void drawHeading(Console& con, const app::Party& party) {
  con.locate(1, 1);
  con.printText('{' + console::bareDigits(party.currentIndex) + "/" + console::bareDigits(party.partySize) + "} " +
                party.current().name());
  // Stands over the short-name view's columns: item number from 17, byte 1 from 21, byte 2 from
  // 25. A character name reaching column 17 is overprinted here.
  con.locate(1, 17);
  con.printText("1+2  1   2");
  for (int k = 3; k <= data::kSlotSize; ++k) {
    con.locate(1, byteColumn(k));
    const bool shortcut = k == 7 || k == 8;  // the bytes the 7 and 8 keys edit
    if (shortcut) con.setColor(14, 1);
    con.printNumber(k);
    if (shortcut) setPlain(con);
  }
}

// The dashes must fill the row to 80 columns: 2 + 7 + 70 + 1 for "Primary", 2 + 4 + 73 + 1 for
// "Pack".
void drawSectionRule(Console& con, int row, const char* title, int dashes) {
  con.locate(row, 1);
  con.printText("∩«"_cp437);
  con.printText(title);
  con.printText(cp437::repeated("─"_cp437, dashes));
  con.printText("ε"_cp437);
}

void drawCommandLines(Console& con) {
  con.clearBottomRows(2);
  con.locate(24, 1);
  con.printText("Up Dn Esc Home End PgUp PgDn -/+·Ins=Pull up 4DB at Curr. Itm·Del=Delete Itm"_cp437);
  con.locate(25, 1);
  con.printText("A=Add Items·[Ctrl-N]=Item Name Toggle·*=Ident Togg·78/=Byte Edit·ESC/Tab=Exit"_cp437);
}

// Overprints parts of both section rules, so it must run after them.
void drawLabels(Console& con, const app::EditorState& state) {
  con.locate(2, 28);
  con.printText("│"_cp437);
  con.locate(13, 28);
  con.printText("│Sort by "_cp437);
  con.printText(state.itemList.sortByIndex ? "Index" : "Original Number");
  con.locate(13, 60);
  con.printText(std::string("Debug Mode=") + (state.inventoryCursor.debugMode ? "On" : "Off"));
}

// Row 1 is full, so the saved game's marks go on the rule below it, at its right end
// and clear of the "│" of column 28, as the sheet's title row shows them.
constexpr int kMarksFirstColumn = 30;
constexpr int kMarksLastColumn = 78;

void drawGameMarks(Console& con, const app::EditorState& state) {
  const bool readOnly = app::isReadOnly(state);
  const bool unsaved = app::hasUnsavedChanges(state);
  if (!readOnly && !unsaved) return;
  const std::string before = std::string(" ") + (readOnly ? std::string(app::kReadOnlyMark) + " " : "") + "Saved Game:";
  const std::string after = std::string(unsaved ? app::kUnsavedMark : "") + " ";
  // Only the name is shortened, to what the fixed text leaves of the 49 columns; that text must
  // itself fit, since room is unsigned.
  const std::size_t room = kMarksLastColumn - kMarksFirstColumn + 1 - before.size() - after.size();
  const std::string marks = before + console::shortenedFromLeft(state.savedGame.shownName(), room) + after;
  // Right-aligned: 20 characters start at column 59 and end at 78.
  con.locate(2, kMarksLastColumn + 1 - static_cast<int>(marks.size()));
  con.printText(marks);
}

void drawSlotNumber(Console& con, int s, bool underCursor) {
  con.locate(slotRow(s), 1);
  if (underCursor) con.setColor(9, 7);
  con.printUsing("##", s);
  setPlain(con);
}

bool debugHighlight(const app::InventoryCursor& cursor, int k, std::uint8_t value) {
  if (!cursor.debugMode) return false;
  return (k == 5 && value == 14) || (k == 8 && (value == 192 || value == 193));
}

// Keeps the console's current row, so the caller must already be on the slot's row.
void drawSlotByte(Console& con, const app::InventoryCursor& cursor, const InventoryViews& views, int k,
                  std::uint8_t value) {
  con.locate(con.screen().row(), byteColumn(k));
  int shown = value;
  // For byte 8 the identify view wins over the debug highlight: 132 shows as 4, and 0 stays 0.
  if (k == 8 && views.identifyView) {
    con.setColor(9, 7);
    shown = value == 0 ? 0 : value - 128;
  } else if (debugHighlight(cursor, k, value)) {
    con.setColor(14, 0);
  }
  con.printUsing("###", shown);
  setPlain(con);
}

}  // namespace

// Writes the slot number plain, so a cursor on this slot has to be highlighted again afterwards.
// The bar before byte 3 lands in column 28 in both views if the name fills 20 columns, or 12 in
// the short view.
void drawSlotRow(Console& con, const app::EditorState& state, const InventoryViews& views, int s) {
  const SlotImage image = slotImageOf(state.party, s);
  const int n = data::shownItemNumber(data::slotItemNumber(image));
  const std::string_view name = state.catalogue.items.itemName(n);

  con.locate(slotRow(s), 1);
  con.printUsing("##", s);
  if (!views.shortNameView) {
    con.printText("»"_cp437);
    con.printText(name);
    con.printText("│"_cp437);
    con.printUsing("###", n);
    con.printText("│"_cp437);
  } else {
    con.printText("«"_cp437);
    con.printText(name.substr(0, 12));
    con.printText("│"_cp437);
    con.printUsing("###", n);
    con.printText("│"_cp437);
    con.printUsing("###", image[0]);
    con.printText("∙"_cp437);
    con.printUsing("###", image[1]);
    con.printText("│"_cp437);
  }
  for (int k = 3; k <= data::kSlotSize; ++k) drawSlotByte(con, state.inventoryCursor, views, k, image[k - 1]);
  con.lineEnd();
}

void drawInventoryScreen(Console& con, const app::EditorState& state, const InventoryViews& views) {
  setPlain(con);
  con.clearScreen();
  drawHeading(con, state.party);
  drawSectionRule(con, 2, "Primary", 70);
  for (int s = 1; s <= kPrimaryRows; ++s) drawSlotRow(con, state, views, s);
  drawSectionRule(con, 13, "Pack", 73);
  for (int s = kPrimaryRows + 1; s <= kSlotCount; ++s) drawSlotRow(con, state, views, s);
  drawCommandLines(con);
  drawLabels(con, state);
  drawGameMarks(con, state);
  drawSlotNumber(con, state.inventoryCursor.currentSlot, true);
}

void repaintCursor(Console& con, const app::InventoryCursor& cursor) {
  // Plain first: if both slots are the same, the highlight is drawn last and stays.
  drawSlotNumber(con, cursor.previousSlot, false);
  drawSlotNumber(con, cursor.currentSlot, true);
}

}  // namespace inventory
