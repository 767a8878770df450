// Tests of one browser page on the virtual screen: frame, list rows and colours, compact
// panel, record dump in both bases, usability initials, wide tables, command lines.
#include "browser/browser_screen.h"

#include <gtest/gtest.h>

#include "browser/browser_fixture.h"
#include "browser/usability_panel.h"
#include "console/code_page_437.h"
#include "console/number_format.h"
#include "console/scripted_backend.h"
#include "support/screen_text.h"

namespace browser {
namespace {

using console::Cell;
using console::key::kEsc;

// Scripted keys drive the browser, and the tests read characters and colours back from the virtual
// screen by row and column. The fixture fills one item richly and its neighbour lightly, loads
// them, and puts the cursor on the first in item-number order. A test then adjusts the state or
// queues keys, and open() runs the browser until its closing Esc, leaving the page to be read.
// Item data set after the fixture's load() needs another load(). The usability-initials test skips
// the browser and draws onto a console of its own.
constexpr int kShown = 12;  // the item the page tests look at

std::string cp(const char* utf8) { return cp437::fromUtf8(utf8); }

class BrowserPage : public BrowserTest {
 protected:
  void SetUp() override {
    // Each property holds its own number, so a dump cell tells which property it shows. Properties
    // 1 and 2 then become 10 and 255, giving a hex letter digit and a three-digit decimal. The
    // weight of 25 set below lands on property 17, which is why the dump test expects 25 there and
    // not 17.
    for (int k = 1; k <= 52; ++k) items.setPropertyByte(kShown, k, static_cast<std::uint8_t>(k));
    items.setPropertyByte(kShown, 1, 10);
    items.setPropertyByte(kShown, 2, 255);
    items.setName(kShown, "Ember Lantern");
    items.setCategory(kShown, 3);
    items.setByte(kShown, data::item_offset::kWeightTenths, 25);
    items.setByte(kShown, data::item_offset::kArmorClass, 4);
    items.setWord(kShown, data::item_offset::kRaceMask, 0x0100);   // Felpurr only
    items.setByte(kShown, data::item_offset::kSexMask, 2);         // female only
    // Bits count from 0 in the order of the initials: 0x2001 has bits 0 and 13, the first and the
    // fourteenth class. Likewise 0x0100 above is bit 8, the ninth race.
    items.setWord(kShown, data::item_offset::kClassMask, 0x2001);  // Fighter and Ninja
    // Exactly 20 characters: with the 9-character prefix it takes 29 of the row's 31 columns, so
    // two blanks remain.
    items.setName(11, "Twenty Character Nam");
    items.setCategory(11, 14);
    load();
    state.itemList.sortByIndex = false;
    state.itemList.browserPosition = kShown;
  }
  // Keys queued earlier with press() are handled before this Esc, so a test queues its keys first
  // and calls open() last.
  void open() { browseTo(kEsc); }
};

TEST_F(BrowserPage, FrameAndCommandLines) {
  open();
  EXPECT_EQ(text(1, 23, 56), cp("╔═══════════════════════════════╦╕"));
  EXPECT_EQ(text(23, 23, 56), cp("╚═══════════════════════════════╩╛"));
  EXPECT_EQ(shown().cell(5, 23).ch, 186);
  EXPECT_EQ(shown().cell(5, 55).ch, 186);
  EXPECT_EQ(text(24, 1, 80), cp("Up Dn Esc Home End PgUp PgDn · [Tab]=Next Category/Same Category · H=Hex/Dec [/]"));
  const std::string second = cp("[S·W]=Item Sort/View Toggles · [Esc]=Abort Selection · [Enter]=Accept Selection");
  EXPECT_EQ(text(25, 1, 80), test_support::padded(second));
  // The second line is 79 characters long, so its last letter stands in column 79 and the padding
  // covers just column 80.
  EXPECT_EQ(shown().cell(25, 79), (Cell{'n', 7, 9}));
}

TEST_F(BrowserPage, ListRowsHaveNumberAndCategoryPrefixAndTheCursorIsHighlighted) {
  open();
  // The first item of a page is on row 2, so item 12 is on row 13 and item 11 on row 12.
  EXPECT_EQ(text(13, 24, 54), "[ 12| 3] Ember Lantern         ");
  EXPECT_EQ(text(12, 24, 54), "[ 11|14] Twenty Character Nam  ");
  EXPECT_EQ(text(2, 24, 54), "[  1| 0]                       ") << "a blank name keeps its prefix";
  // The colours must run over the full 31 columns, trailing blanks included, not just over the
  // text.
  for (int column = 24; column <= 54; ++column) {
    EXPECT_EQ(shown().cell(13, column).fg, 14);
    EXPECT_EQ(shown().cell(13, column).bg, 4);
    EXPECT_EQ(shown().cell(12, column).fg, 12);
    EXPECT_EQ(shown().cell(12, column).bg, 1);
  }
  EXPECT_EQ(shown().cell(2, 56).ch, 240) << "12 x 21 / 570 rounds to 0, raised to 1";
}

TEST_F(BrowserPage, CompactPanelFields) {
  open();
  EXPECT_EQ(text(1, 57, 80), std::string(24, ' '));
  // 570 items at 21 a page make 27 full pages and a 28th of three items.
  EXPECT_EQ(text(2, 57, 80), "      Page  1 Of 28     ");
  EXPECT_EQ(text(3, 57, 80), std::string(24, ' '));
  EXPECT_EQ(text(4, 58, 77), "  I t e m   I n f o ");
  EXPECT_EQ(text(5, 58, 77), "  # of Records: 570 ");
  EXPECT_EQ(text(6, 58, 71), "Sorting is Off");
  EXPECT_EQ(text(7, 58, 76), "Current Record:  12");
  EXPECT_EQ(text(8, 58, 72), "HEDGHFLDFRM  MF");
  EXPECT_EQ(text(9, 58, 71), "FMPTRABPVBLSMN");
  EXPECT_EQ(text(10, 58, 69), "Weight:  2.5");
  EXPECT_EQ(text(11, 58, 71), "Armor AC: -  4");
  EXPECT_EQ(text(12, 58, 72), "(May Not Apply)");
  EXPECT_EQ(text(13, 57, 80), std::string(24, ' '));
  EXPECT_EQ(text(14, 57, 80), std::string(24, ' '));
  // Only the Felpurr's F, the female's F, and Fighter and Ninja are bright.
  EXPECT_EQ(shown().cell(8, 63).fg, 7) << "Faerie";
  // The column is 58 plus the bit number, so bit 8 gives 66. Faerie has the same letter at 63, and
  // only the colour shows which of the two is meant.
  EXPECT_EQ(shown().cell(8, 66).fg, 15) << "Felpurr";
  EXPECT_EQ(shown().cell(8, 71).fg, 7) << "Male";
  EXPECT_EQ(shown().cell(8, 72).fg, 15) << "Female";
  EXPECT_EQ(shown().cell(9, 58).fg, 15) << "Fighter";
  EXPECT_EQ(shown().cell(9, 70).fg, 7) << "Monk";
  EXPECT_EQ(shown().cell(9, 71).fg, 15) << "Ninja";
}

TEST_F(BrowserPage, RecordDumpInBothBases) {
  // Six properties to a row, four columns each: row 15 + (k - 1) / 6, column 57 + 4 * ((k - 1) %
  // 6). For k = 17 that is row 15 + 2 = 17 and column 57 + 16 = 73.
  struct Cellwise {
    int k;
    int row;
    int column;
    const char* decimal;
    const char* hex;
  } const cells[] = {
      {1, 15, 57, " 10 ", " 0A "}, {2, 15, 61, "255 ", " FF "}, {6, 15, 77, "  6 ", " 06 "},
      {7, 16, 57, "  7 ", " 07 "}, {17, 17, 73, " 25 ", " 19 "}, {48, 22, 77, " 48 ", " 30 "},
      {49, 23, 57, " 49 ", " 31 "}, {52, 23, 69, " 52 ", " 34 "},
  };
  for (const bool hex : {false, true}) {
    SCOPED_TRACE(hex ? "hexadecimal" : "decimal");
    state.itemList.hexView = hex;
    open();
    for (const Cellwise& c : cells) {
      SCOPED_TRACE(c.k);
      EXPECT_EQ(text(c.row, c.column, c.column + 3), hex ? c.hex : c.decimal);
    }
    // Property 52 ends at column 72, so the last two places of the bottom row have no property and
    // must stay blank.
    EXPECT_EQ(text(23, 73, 80), std::string(8, ' '));
  }
}

TEST_F(BrowserPage, HTogglesTheDumpBase) {
  press('H');
  open();
  EXPECT_TRUE(state.itemList.hexView);
  EXPECT_EQ(text(15, 57, 64), " 0A  FF ");
}

TEST_F(BrowserPage, LastPageShowsThreeItemsThenBlankRows) {
  state.itemList.browserPosition = 570;
  open();
  EXPECT_EQ(text(2, 63, 75), "Page 28 Of 28");
  // Page 28 starts at 27 * 21 + 1 = 568, which puts 568, 569 and 570 on rows 2 to 4.
  EXPECT_EQ(text(2, 24, 32), "[568| 0] ");
  EXPECT_EQ(text(4, 24, 32), "[570| 0] ");
  EXPECT_EQ(shown().cell(4, 24).bg, 4);
  for (int row = 5; row <= 22; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(text(row, 24, 54), std::string(31, ' '));
    EXPECT_EQ(shown().cell(row, 40), (Cell{' ', 12, 1}));
  }
  // 570 x 21 / 570 is 21, the lowest place of the mark, on row 22; row 2 shows the plain bar.
  EXPECT_EQ(shown().cell(22, 56).ch, 240);
  EXPECT_EQ(shown().cell(2, 56).ch, 179);
}

TEST_F(BrowserPage, MarkOfTheExactHalfGoesToTheEvenRow) {
  state.itemList.browserPosition = 285;
  open();
  // 285 x 21 / 570 is 10.5. Rounding to even gives 10, hence row 11; rounding halves up would put
  // the mark on row 12.
  EXPECT_EQ(shown().cell(11, 56).ch, 240);
  EXPECT_EQ(shown().cell(12, 56).ch, 179);
}

TEST_F(BrowserPage, IndexOrderShowsItemNumbersAndThePosition) {
  state.itemList.sortByIndex = true;
  state.itemList.browserPosition = 1;
  open();
  // The expected item is looked up in the order itself. The list row shows this item number, while
  // the record number below shows the position, 1.
  const int first = state.catalogue.indexOrder.itemAtPosition(1);
  EXPECT_EQ(text(2, 24, 28), console::formatUsing("[###|", first));
  EXPECT_EQ(text(6, 58, 71), "Sorting is On ");
  EXPECT_EQ(text(7, 58, 76), "Current Record:   1");
}

TEST_F(BrowserPage, ACategoryTooWideForItsFieldLeavesTheFrameWhole) {
  state.itemList.browserPosition = 1;
  items.setCategory(1, 123);
  items.setName(1, "Twenty Character Nam");
  load();
  open();
  // A number too wide for its field is printed whole after a percent sign, so the prefix grows
  // from 9 to 11 characters. With the 20-character name that is exactly 31, and the frame at
  // column 55 survives.
  EXPECT_EQ(text(2, 24, 54), "[  1|%123] Twenty Character Nam");
  EXPECT_EQ(shown().cell(2, 55), (Cell{186, 7, 9}));
}

// The three bytes count from 0 and the rows from 1: race 8 points at row 9, sex 1 at row 14 (the
// sexes start on row 13), class 13 at row 14. The values 11, 2 and 14 are the first past the ends
// of their tables.
struct WideCase {
  const char* name;
  std::uint8_t race;
  std::uint8_t sex;
  std::uint8_t characterClass;
  int raceArrowRow;   // 0: none
  int sexArrowRow;
  int classArrowRow;
};

TEST_F(BrowserPage, WideTablesWithTheCharactersArrows) {
  const WideCase cases[] = {
      {"female Felpurr Ninja", 8, 1, 13, 9, 14, 14},
      {"male Human Fighter", 0, 0, 0, 1, 13, 1},
      {"bytes outside the tables", 11, 2, 14, 0, 0, 0},
  };
  state.itemList.wideView = true;
  for (const WideCase& c : cases) {
    SCOPED_TRACE(c.name);
    data::CharacterRecord& character = state.party.current();
    character.setByte(data::offset::kRace, c.race);
    character.setByte(data::offset::kSex, c.sex);
    character.setByte(data::offset::kClass, c.characterClass);
    open();
    EXPECT_EQ(text(1, 57, 66), "Human     ");
    EXPECT_EQ(text(9, 57, 66), "Felpurr   ");
    EXPECT_EQ(text(11, 57, 66), "Mook      ");
    EXPECT_EQ(text(12, 57, 69), std::string(13, ' '));
    EXPECT_EQ(text(12, 70, 78), "Samurai  ");
    EXPECT_EQ(text(13, 57, 63), "Male   ");
    EXPECT_EQ(text(14, 57, 63), "Female ");
    EXPECT_EQ(text(1, 70, 78), "Fighter  ");
    EXPECT_EQ(text(14, 70, 78), "Ninja    ");
    for (int row = 1; row <= 14; ++row) {
      SCOPED_TRACE(row);
      const bool raceArrow = row <= 11 && row == c.raceArrowRow;
      const bool sexArrow = row >= 13 && row == c.sexArrowRow;
      // Races and sexes share the arrow columns 67 and 68, so one expected string serves both. The
      // two bytes are code page 437 characters, 0xEC being the 236 checked in the next test.
      const std::string leftArrow = raceArrow || sexArrow ? "\xAE\xEC" : "  ";
      EXPECT_EQ(text(row, 67, 68), leftArrow);
      EXPECT_EQ(text(row, 79, 80), row == c.classArrowRow ? "\xAE\xEC" : "  ");
    }
  }
}

TEST_F(BrowserPage, WideArrowsTakeTheColoursOfTheirEntry) {
  state.itemList.wideView = true;
  data::CharacterRecord& character = state.party.current();
  character.setByte(data::offset::kRace, 8);
  // The character is male but the item is for females, so this arrow must be dim: the colour
  // follows the item's masks, not the character.
  character.setByte(data::offset::kSex, 0);
  character.setByte(data::offset::kClass, 13);
  open();
  EXPECT_EQ(shown().cell(9, 57).fg, 15);
  EXPECT_EQ(shown().cell(9, 68), (Cell{236, 15, 9})) << "Felpurr may";
  EXPECT_EQ(shown().cell(13, 57).fg, 7);
  EXPECT_EQ(shown().cell(13, 68), (Cell{236, 7, 9})) << "Male may not";
  EXPECT_EQ(shown().cell(14, 80), (Cell{236, 15, 9})) << "Ninja may";
  EXPECT_EQ(shown().cell(2, 70).fg, 7) << "Mage may not";
  EXPECT_EQ(shown().foreground(), 7);
}

struct InitialsCase {
  const char* name;
  std::uint16_t raceMask;
  std::uint8_t sexMask;
  std::uint16_t classMask;
  const char* raceRow;  // 'b' bright, 'd' dim, ' ' the gap: columns 58 to 72
  const char* classRow;
};

TEST(UsabilityInitials, BrightWhereTheMaskAllows) {
  const InitialsCase cases[] = {
      {"nothing allowed", 0, 0, 0, "ddddddddddd  dd", "dddddddddddddd"},
      {"everything allowed", 0x07FF, 3, 0x3FFF, "bbbbbbbbbbb  bb", "bbbbbbbbbbbbbb"},
      {"Felpurr, not Faerie", 0x0100, 0, 0, "ddddddddbdd  dd", "dddddddddddddd"},
      {"Hobbit, not Human", 0x0010, 1, 0x1000, "ddddbdddddd  bd", "ddddddddddddbd"},
      {"bits beyond the tables", 0xF800, 0xFC, 0xC000, "ddddddddddd  dd", "dddddddddddddd"},
      {"Mook lights the gap", 0x0400, 0, 0x0080, "ddddddddddb  dd", "dddddddbdddddd"},
  };
  for (const InitialsCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new database and console for each case, so colours left by the case before cannot satisfy
    // the checks.
    GeneratedItems generated;
    generated.setWord(1, data::item_offset::kRaceMask, c.raceMask);
    generated.setByte(1, data::item_offset::kSexMask, c.sexMask);
    generated.setWord(1, data::item_offset::kClassMask, c.classMask);
    data::ItemDatabase items;
    generated.loadInto(items);
    console::ScriptedBackend keys;
    console::Console con{keys};
    drawUsabilityInitials(con, items, 1);
    EXPECT_EQ(con.screen().rowText(8, 58, 72), "HEDGHFLDFRM  MF");
    EXPECT_EQ(con.screen().rowText(9, 58, 71), "FMPTRABPVBLSMN");
    for (int i = 0; i < 15; ++i) {
      // The gap takes the colours of the last race, Mook.
      const char expected = c.raceRow[i] == ' ' ? c.raceRow[10] : c.raceRow[i];
      // Indexes 0 to 10 are the races, 11 and 12 the gap, 13 and 14 the sexes. With race mask
      // 0x0400 bit 10 is set, so columns 68 to 70 are all expected bright.
      EXPECT_EQ(con.screen().cell(8, 58 + i).fg, expected == 'b' ? 15 : 7) << "row 8 column " << 58 + i;
    }
    for (int i = 0; i < 14; ++i) {
      EXPECT_EQ(con.screen().cell(9, 58 + i).fg, c.classRow[i] == 'b' ? 15 : 7) << "row 9 column " << 58 + i;
    }
    EXPECT_EQ(con.screen().foreground(), 7);
  }
}

}  // namespace
}  // namespace browser
