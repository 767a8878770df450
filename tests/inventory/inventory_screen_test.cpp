// The inventory screen as drawn from the records: heading, rules, slot rows in both name
// views, the identify and debug colours, the labels and the command lines.
#include "inventory/inventory_screen.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "console/code_page_437.h"
#include "console/faulty_file_calls.h"
#include "inventory/inventory_fixture.h"
#include "state/save_service.h"
#include "support/file_bytes.h"

namespace {

using namespace cp437::literals;

using inventory::InventoryViews;
using inventory_test::InventoryTest;
using inventory_test::itemSlot;

std::string utf8(const std::string& cp437Text) { return cp437::toUtf8(cp437Text); }

// Draws straight from the state without running the key loop. Text is cut by column while still in
// code page 437, one byte to a cell, and converted to UTF-8 afterwards, so expected strings can be
// written as they look and box characters do not shift the columns.
class InventoryScreen : public InventoryTest {
 protected:
  void draw(InventoryViews views = {}) { inventory::drawInventoryScreen(con, state, views); }
  std::string row(int r) const { return utf8(con.screen().rowText(r)); }
  std::string cells(int r, int first, int last) const { return utf8(con.screen().rowText(r, first, last)); }
  const console::Cell& cell(int r, int c) const { return con.screen().cell(r, c); }
  // Columns are 1-based and last is included; every cell is checked, so a colour that stops one
  // column short is reported with its place.
  void expectColour(int r, int first, int last, int fg, int bg) const {
    for (int c = first; c <= last; ++c) {
      EXPECT_EQ(cell(r, c).fg, fg) << "row " << r << " column " << c;
      EXPECT_EQ(cell(r, c).bg, bg) << "row " << r << " column " << c;
    }
  }
};

TEST_F(InventoryScreen, HeadingRulesLabelsAndCommandLines) {
  state.party.currentIndex = 2;
  draw();
  EXPECT_EQ(row(1), "{2/4} HERO2     1+2  1   2   3    4    5    6    7    8    9    10   11   12    ");
  EXPECT_EQ(row(2), "∩«Primary──────────────────│───────────────────────────────────────────────────ε");
  EXPECT_EQ(row(13), "∩«Pack─────────────────────│Sort by Index──────────────────Debug Mode=Off──────ε");
  EXPECT_EQ(row(24), "Up Dn Esc Home End PgUp PgDn -/+·Ins=Pull up 4DB at Curr. Itm·Del=Delete Itm    ");
  EXPECT_EQ(row(25), "A=Add Items·[Ctrl-N]=Item Name Toggle·*=Ident Togg·78/=Byte Edit·ESC/Tab=Exit   ");
  // Byte k has its column heading at 5k + 14, so 7 is at 49 and 8 at 54. These two stand out from
  // their neighbours 6 and 9, checked below at 44 and 59.
  expectColour(1, 49, 51, 14, 1);  // " 7 "
  expectColour(1, 54, 56, 14, 1);  // " 8 "
  expectColour(1, 44, 46, 7, 9);
  expectColour(1, 59, 61, 7, 9);

  state.itemList.sortByIndex = false;
  state.inventoryCursor.debugMode = true;
  draw();
  EXPECT_EQ(row(13), "∩«Pack─────────────────────│Sort by Original Number────────Debug Mode=On───────ε");
}

// The rule under the heading carries the saved game's marks, as the sheet's title row
// does: nothing while the game is writable and as loaded.
TEST_F(InventoryScreen, TheRuleUnderTheHeadingMarksUnsavedChangesAndAReadOnlyGame) {
  struct Case {
    const char* what;
    bool edited;
    bool readOnly;
    std::string marks;  // ending at column 78, before "─ε"
    std::string name = "GAME1.DBS";
  };
  const Case cases[] = {
      {"writable, as loaded", false, false, ""},
      {"edited", true, false, " Saved Game:GAME1.DBS* "},
      {"read-only", false, true, " read-only Saved Game:GAME1.DBS "},
      {"read-only and edited", true, true, " read-only Saved Game:GAME1.DBS* "},
      {"edited, named in UTF-8", true, false, " Saved Game:SPIELä.DBS* ", "SPIELä.DBS"},
  };
  // One file of zeros serves all the cases. Opening it again drops the edit of the case before,
  // which is why "read-only" after "edited" expects no asterisk.
  test_support::writeFileBytes(dir / "GAME1.DBS", test_support::Bytes(584 * 4, 0));
  test_support::FaultyFileCalls writingRefused;
  writingRefused.refuseWritingWith = EACCES;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The calls must be in place before the game is opened, because the refusal to open for
    // writing is what makes it read-only.
    state.fileCalls = c.readOnly ? &writingRefused : &console::systemFileCalls();
    app::openSavedGame(state, dir / "GAME1.DBS", 4);
    // Changes the name shown and nothing else: the file opened is still GAME1.DBS, so no file with
    // a non-ASCII name is needed on disk.
    state.savedGame.saveFileName = c.name;
    if (c.edited) state.party.records[3].bytes[24] = 9;
    draw();
    // The heading part takes 28 cells and "─ε" two, which leaves 50 of the 80 for dashes and
    // marks. " Saved Game:GAME1.DBS* " is 23 cells, so 27 dashes go before it. With the ä the mark
    // is 24 cells but 25 bytes in UTF-8, and counting bytes would lose a dash.
    const std::size_t dashes = 50 - cp437::fromUtf8(c.marks).size();  // cells, not UTF-8 bytes
    std::string expected = "∩«Primary" + cp437::toUtf8(cp437::repeated("─"_cp437, 18)) + "│";
    expected += cp437::toUtf8(cp437::repeated("─"_cp437, static_cast<int>(dashes))) + c.marks + "─ε";
    EXPECT_EQ(row(2), expected);
    state.savedGame.saveFile.reset();  // closed before the calls it was opened with go
  }
}

TEST_F(InventoryScreen, SlotRowsInBothNameViews) {
  setSlot(1, itemSlot(36, {45, 1, 13, 1, 120, 128, 3, 0, 0, 4}));
  // Item 600 is past the last name, so the row shows 571 and the weird name, while the slot itself
  // keeps the real number as 88 and 2 (2 * 256 + 88).
  setSlot(11, itemSlot(600, {1, 2, 3, 4, 5, 6, 7, 8, 9, 255}));
  draw();
  EXPECT_EQ(row(3), " 1»Ashwood Staff       │ 36│ 45    1   13    1  120  128    3    0    0    4    ");
  EXPECT_EQ(cells(4, 1, 28), " 2»····················│  0│");
  EXPECT_EQ(cells(4, 29, 80), "  0    0    0    0    0    0    0    0    0    0    ");
  EXPECT_EQ(row(14), "11»■ Wierd Item D00D! ■│571│  1    2    3    4    5    6    7    8    9  255    ");
  EXPECT_EQ(row(23), "20»····················│  0│  0    0    0    0    0    0    0    0    0    0    ");

  // The short view cuts the name to 12 cells and uses the room for bytes 1 and 2. The columns from
  // 29 on do not move, so bytes 3 to 12 read the same in both views.
  draw({.shortNameView = true});
  EXPECT_EQ(row(3), " 1«Ashwood Staf│ 36│ 36∙  0│ 45    1   13    1  120  128    3    0    0    4    ");
  EXPECT_EQ(cells(14, 1, 28), "11«■ Wierd Item│571│ 88∙  2│") << "bytes 1 and 2 as stored";
}

TEST_F(InventoryScreen, TheCursorSlotNumberStandsOutFromTheOthers) {
  // Slot 12 is on row 15, three below its number, because the Pack rule takes row 13; slots up to
  // 10 are two below theirs. The cursor swaps foreground and background.
  state.inventoryCursor.currentSlot = 12;
  draw();
  expectColour(15, 1, 2, 9, 7);
  expectColour(3, 1, 2, 7, 9);
  EXPECT_EQ(cells(3, 1, 2), " 1") << "slot 1 is not under the cursor";
}

// "Wierd" is the game's own spelling, kept on purpose.
TEST_F(InventoryScreen, ItemNumbersOutsideTheNameTableShowTheWeirdItem) {
  struct Case { const char* name; int item; const char* shown; };
  const Case cases[] = {
      {"570, the last item", 570, "Last of All         │570│"},
      {"571", 571, "■ Wierd Item D00D! ■│571│"},
      {"32767", 32767, "■ Wierd Item D00D! ■│571│"},
      {"-1 (bytes 255, 255)", -1, "■ Wierd Item D00D! ■│571│"},
      {"-32768 (bytes 0, 128)", -32768, "■ Wierd Item D00D! ■│571│"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The number is split into a low and a high byte, so 571 becomes 59 and 2, and a negative
    // number keeps its two's complement bits.
    setSlot(5, itemSlot(c.item));
    draw();
    EXPECT_EQ(cells(7, 4, 28), c.shown);
    EXPECT_EQ(cells(7, 29, 31), "  0") << "the byte columns stay in place";
  }
}

TEST_F(InventoryScreen, IdentifyViewShowsByte8Less128OverTheDebugColour) {
  struct Case { const char* name; int status; const char* shown; };
  // A byte of 0 shows as 0 and not as -128; the others show the value less 128, as 192 gives 64.
  // With debug mode on, 192 and 193 would get the debug colour, but here the identify colour has
  // to win.
  const Case cases[] = {
      {"identified", 128, "  0"}, {"multiple item", 132, "  4"}, {"special", 192, " 64"},
      {"special, debug colour loses", 193, " 65"}, {"unidentified", 0, "  0"}, {"255", 255, "127"},
  };
  state.inventoryCursor.debugMode = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setSlot(2, itemSlot(12, {0, 0, 0, 0, 0, static_cast<std::uint8_t>(c.status)}));
    draw({.identifyView = true});
    EXPECT_EQ(cells(4, 54, 56), c.shown);
    expectColour(4, 54, 56, 9, 7);
    expectColour(4, 57, 58, 7, 9);
  }
}

TEST_F(InventoryScreen, AnIdentifiedByteTooNegativeForItsColumnsOverflowsWithoutMovingByte9) {
  // 1 less 128 is -127, four characters for a field of three. It is printed whole behind a "%",
  // filling columns 54 to 58, so byte 9 still starts at 59.
  setSlot(2, itemSlot(12, {0, 0, 0, 0, 0, 1, 77}));
  draw({.identifyView = true});
  EXPECT_EQ(cells(4, 54, 58), "%-127");
  EXPECT_EQ(cells(4, 59, 61), " 77");
}

TEST_F(InventoryScreen, DebugModeMarksCategory14AndSpecialStatus) {
  struct Case { const char* name; int k; int value; bool marked; };
  // A mark needs the right byte as well as the right value: 14 counts in byte 5 and not in byte 6,
  // 192 in byte 8 and not in byte 7.
  const Case cases[] = {
      {"byte 5 = 14", 5, 14, true},   {"byte 5 = 15", 5, 15, false},   {"byte 8 = 192", 8, 192, true},
      {"byte 8 = 193", 8, 193, true}, {"byte 8 = 194", 8, 194, false}, {"byte 6 = 14", 6, 14, false},
      {"byte 7 = 192", 7, 192, false},
  };
  for (const bool debug : {true, false}) {
    state.inventoryCursor.debugMode = debug;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (debug ? ", debug on" : ", debug off"));
      data::SlotImage image = itemSlot(12);
      image[c.k - 1] = static_cast<std::uint8_t>(c.value);
      setSlot(3, image);
      draw();
      // Bytes are numbered from 1, so byte 5 starts at column 39 and byte 8 at 54. Three cells
      // hold the value, and the two after them keep the normal colour even when it is marked.
      const int column = 5 * c.k + 14;
      if (debug && c.marked) {
        expectColour(5, column, column + 2, 14, 0);
      } else {
        expectColour(5, column, column + 2, 7, 9);
      }
      expectColour(5, column + 3, column + 4, 7, 9);
    }
  }
}

}  // namespace
