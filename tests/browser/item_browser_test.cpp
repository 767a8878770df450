// Tests of the browser's keys: the category walk in both orders, the order switch, the
// result of Enter and Esc, starts outside the list, and how much each key redraws.
#include "browser/item_browser.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "browser/browser_fixture.h"
#include "browser/browser_screen.h"
#include "console/code_page_437.h"
#include "console/number_format.h"
#include "support/shown_keys.h"

namespace browser {
namespace {

using console::key::kDown;
using console::key::kEnter;
using console::key::kEsc;
using console::key::kPgDn;
using console::key::kTab;

// Each test prepares items and list state, queues keys, and lets browseTo() add the closing key
// and run the browser. Two results are kept apart: the cursor's position, which counts in the
// order in force and stays in the state afterwards, and the item number, which the browser
// returns. The backend also records one screen per key waited for, so a run of n queued keys plus
// the closing one gives n + 1 screens, and comparing neighbours shows what a single key redrew.
struct WalkCase {
  const char* name;
  int start;
  int expected;
};

// Item-number order: category 7 is items 5, 100 and 570; item 300 is alone in
// category 9; items 10 to 12 are category 3; every other item is category 0.
class CategoryWalkByNumber : public BrowserTest {
 protected:
  void SetUp() override {
    for (int item : {5, 100, 570}) items.setCategory(item, 7);
    items.setCategory(300, 9);
    for (int item : {10, 11, 12}) items.setCategory(item, 3);
    load();
    // Set explicitly because the state starts in index order, where Tab follows a different rule.
    state.itemList.sortByIndex = false;
  }
};

TEST_F(CategoryWalkByNumber, TabGoesToTheNextItemOfTheSameCategoryAndWraps) {
  const WalkCase cases[] = {
      {"to the next of the category", 5, 100},
      {"across most of the list", 100, 570},
      {"from item 570 round to the first", 570, 5},
      {"the only item of its category stays", 300, 300},
      {"inside a run", 10, 11},
      {"the last of a run wraps to its first", 12, 10},
      {"category 0 skips the other categories", 4, 6},
  };
  // The search starts after the cursor and comes back to it last, so item 300, alone in its
  // category, finds itself. From item 4 it passes over item 5, which is in category 7, and stops
  // at 6.
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    state.itemList.browserPosition = static_cast<std::int16_t>(c.start);
    press(kTab);
    // Esc accepts nothing, yet the position Tab reached is still written to the state, which is
    // what the next check reads.
    EXPECT_FALSE(browseTo(kEsc).accepted);
    EXPECT_EQ(state.itemList.browserPosition, c.expected);
  }
}

// Index order, by position: positions 1-3 category 4, 4-9 category 5, 300 category 8,
// 560-570 category 6, every other position category 0.
class CategoryWalkByIndex : public BrowserTest {
 protected:
  void SetUp() override {
    const auto setAt = [&](int first, int last, std::uint8_t category) {
      // Categories belong to items, so each position is first turned into its item number. The
      // order can be asked before load().
      for (int p = first; p <= last; ++p) items.setCategory(state.catalogue.indexOrder.itemAtPosition(p), category);
    };
    setAt(1, 3, 4);
    setAt(4, 9, 5);
    setAt(300, 300, 8);
    setAt(560, 570, 6);
    load();
    state.itemList.sortByIndex = true;
  }
};

TEST_F(CategoryWalkByIndex, TabGoesPastTheRunOfTheCursorsCategory) {
  const WalkCase cases[] = {
      {"from the start of a run", 1, 4},
      {"from the end of a run", 3, 4},
      {"run into run", 4, 10},
      {"a run of one", 300, 301},
      {"into a run of one", 299, 300},
      {"a run reaching 570 goes to 1", 560, 1},
      {"from 570 itself", 570, 1},
  };
  // In this order Tab does not look for the same category again: it stops at the first position
  // whose category differs. From 4 it passes the run 4 to 9 and stops at 10. A run that reaches
  // 570 has nothing after it, so the cursor goes to 1.
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    state.itemList.browserPosition = static_cast<std::int16_t>(c.start);
    press(kTab);
    EXPECT_FALSE(browseTo(kEsc).accepted);
    EXPECT_EQ(state.itemList.browserPosition, c.expected);
  }
}

class OrderSwitch : public BrowserTest {
 protected:
  void SetUp() override {
    for (int n = 1; n <= data::kItemCount; ++n) items.setName(n, "Item " + std::to_string(n));
    load();
  }
};

TEST_F(OrderSwitch, SKeepsTheItemAndSThenSReturnsToTheStart) {
  struct Case {
    const char* name;
    bool byIndex;
    int start;
  } const cases[] = {
      {"from index order", true, 100},
      {"from number order", false, 100},
      {"index order, last position", true, 570},
      {"number order, first item", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state.itemList.sortByIndex = c.byIndex;
    state.itemList.browserPosition = static_cast<std::int16_t>(c.start);
    // Taken before the switch, while the start position still means a place in the starting order.
    const int item = state.itemOrder().itemAt(c.start);

    press('S');
    // Enter closes the browser here, so the switched order and the new position can be checked
    // before the second S.
    const BrowseResult once = browseTo(kEnter);
    EXPECT_EQ(state.itemList.sortByIndex, !c.byIndex);
    EXPECT_EQ(once.itemNumber, item);
    // The switch has to translate the position. Keeping the old number would leave the cursor on a
    // different item wherever the two orders disagree.
    EXPECT_EQ(state.itemOrder().itemAt(state.itemList.browserPosition), item);
    // Pages hold 21 items and start on row 2. Position 100 gives 99 % 21 = 15, so row 17; position
    // 22 starts a page and gives row 2.
    const int expectedRow = 1 + (state.itemList.browserPosition - 1) % 21 + 1;
    EXPECT_EQ(shown().cell(expectedRow, 24).fg, 14) << "cursor row " << expectedRow;
    EXPECT_EQ(text(expectedRow, 24, 28), console::formatUsing("[###|", item));

    // Lower case this time, so both cases of the letter are covered. Coming back to the exact
    // start position needs each item to have one place in each order.
    press('s');
    const BrowseResult twice = browseTo(kEnter);
    EXPECT_EQ(state.itemList.sortByIndex, c.byIndex);
    EXPECT_EQ(state.itemList.browserPosition, c.start);
    EXPECT_EQ(twice.itemNumber, item);
  }
}

TEST_F(OrderSwitch, EnterGivesTheItemNumberNotThePosition) {
  state.itemList.sortByIndex = true;
  state.itemList.browserPosition = 3;
  const int indexed = state.catalogue.indexOrder.itemAtPosition(4);
  // Down goes from position 3 to 4. If item 4 stood there in index order too, returning the
  // position by mistake would pass unseen, so the test stops here in that case.
  ASSERT_NE(indexed, 4) << "the index order must differ from number order here";
  press(kDown);
  const BrowseResult byIndex = browseTo(kEnter);
  EXPECT_TRUE(byIndex.accepted);
  EXPECT_EQ(byIndex.itemNumber, indexed);
  EXPECT_EQ(state.itemList.browserPosition, 4);

  // The position stays 4 and just the order changes, so the same place now gives item 4.
  state.itemList.sortByIndex = false;
  const BrowseResult byNumber = browseTo(kEnter);
  EXPECT_TRUE(byNumber.accepted);
  EXPECT_EQ(byNumber.itemNumber, 4);
}

TEST_F(OrderSwitch, EscKeepsWhereTheUserLeftAndTheChoicesMade) {
  state.itemList.sortByIndex = false;
  state.itemList.browserPosition = 10;
  for (const console::KeyCode k : {kPgDn, kDown, console::KeyCode{'w'}, console::KeyCode{'H'}}) press(k);
  const BrowseResult left = browseTo(kEsc);
  EXPECT_FALSE(left.accepted);
  // 10 + 21 for PgDn + 1 for Down.
  EXPECT_EQ(state.itemList.browserPosition, 32);
  EXPECT_TRUE(state.itemList.wideView);
  EXPECT_TRUE(state.itemList.hexView);
  EXPECT_FALSE(state.itemList.sortByIndex);

  // The next opening starts there, in the same view and base.
  press('W');
  press('h');
  const BrowseResult again = browseTo(kEnter);
  // No cursor key was pressed in this opening, so 32 can only come from the stored position. The
  // two toggles turning off shows that both views were still on when it opened.
  EXPECT_EQ(again.itemNumber, 32);
  EXPECT_FALSE(state.itemList.wideView);
  EXPECT_FALSE(state.itemList.hexView);
}

TEST_F(BrowserTest, AStartOutsideTheListOpensAtTheNearerEnd) {
  load();
  struct Case {
    const char* name;
    bool byIndex;
    int start;
    int expected;
  } const cases[] = {
      {"a slot item above 570", false, 600, 570},
      {"the largest position", true, 32767, 570},
      {"zero", false, 0, 1},
      {"below zero in index order", true, -3, 1},
      {"the smallest position", true, -32768, 1},
  };
  // Positions are clamped: above 570 becomes 570, and 0 or less becomes 1. 32767 and -32768 are
  // the limits of the 16-bit position, where arithmetic done before the clamp could overflow.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state.itemList.sortByIndex = c.byIndex;
    state.itemList.browserPosition = static_cast<std::int16_t>(c.start);
    const BrowseResult result = browseTo(kEnter);
    EXPECT_EQ(state.itemList.browserPosition, c.expected);
    EXPECT_EQ(result.itemNumber, state.itemOrder().itemAt(c.expected));
    // The first screen shown is already in range.
    EXPECT_EQ(keys.screens.back().rowText(7, 58, 76), "Current Record: " + console::formatUsing("###", c.expected));
  }
}

TEST_F(BrowserTest, WithoutAnItemDatabaseTheListShowsBlankNames) {
  const test_support::TempDir empty{"noscen"};
  // The directory is empty, so the load fails and the browser has to work without item data.
  EXPECT_FALSE(state.catalogue.items.load(empty / "SCENARIO.DBS"));
  state.itemList.sortByIndex = false;
  state.itemList.browserPosition = 1;
  press(kDown);
  // The wide tables are drawn once without data as well.
  press('W');
  const BrowseResult result = browseTo(kEnter);
  EXPECT_TRUE(result.accepted);
  EXPECT_EQ(result.itemNumber, 2);
  // The view is still wide from the run before; this returns to the compact panel, which holds the
  // weight checked below.
  press('w');
  browseTo(kEsc);
  EXPECT_EQ(text(2, 24, 54), "[  1| 0]                       ");
  EXPECT_EQ(text(3, 24, 54), "[  2| 0]                       ");
  EXPECT_EQ(text(10, 58, 69), "Weight:  0.0");
}

TEST_F(BrowserTest, OtherKeysChangeNothing) {
  load();
  state.itemList.browserPosition = 40;
  // Four keys that do nothing, then Up. Up moving from 40 to 39 shows that the browser was still
  // taking keys after the ignored ones.
  for (const console::KeyCode k : {console::KeyCode{'x'}, console::KeyCode{'1'}, console::key::kIns,
                                   console::extendedKeyCode(console::scan::kF1 + 1), console::key::kUp}) {
    press(k);
  }
  browseTo(kEsc);
  // Five keys and the Esc. Counted first, because the loop below relies on which screen follows
  // which key.
  ASSERT_EQ(keys.screens.size(), 6u);
  // The last screen is left out: it comes after Up and does differ.
  for (std::size_t i = 1; i + 1 < keys.screens.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(changedCells(keys.screens[0], keys.screens[i]).empty());
  }
  EXPECT_EQ(state.itemList.browserPosition, 39);
}

// Items 1 to 3 share every property, so a step between them changes only the two list
// rows and the record number.
TEST_F(BrowserTest, DownInsideAPageChangesOnlyTheTwoRowsAndTheRecordNumber) {
  for (int n = 1; n <= 30; ++n) {
    items.setName(n, "Same Item");
    items.setCategory(n, 2);
    items.setPropertyByte(n, 17, 25);
  }
  load();
  state.itemList.sortByIndex = false;
  state.itemList.browserPosition = 1;
  press(kDown);
  browseTo(kEsc);
  ASSERT_EQ(keys.screens.size(), 2u);
  const auto changed = changedCells(keys.screens[0], keys.screens[1]);
  for (const auto& [row, column] : changed) {
    // Rows 2 and 3 change over their whole width because the highlight moves from one to the
    // other.
    const bool listRow = (row == 2 || row == 3) && column >= 24 && column <= 54;
    const bool recordNumber = row == 7 && column == 76;
    EXPECT_TRUE(listRow || recordNumber) << "row " << row << " column " << column;
  }
  // 2 rows of 31 columns and one digit, 63 cells. The exact count also proves that each of these
  // cells did change. The position mark adds none: 1 x 21 / 570 and 2 x 21 / 570 are both raised
  // to 1.
  EXPECT_EQ(changed.size(), 2u * 31u + 1u);
}

TEST_F(BrowserTest, PageMovesRedrawTheRowsInPlaceWithoutBlankingThePanel) {
  // PgDn goes from item 1 to item 22. With the same armour class on both, that panel row reads
  // alike before and after, so a row blanked and not redrawn would show up as a change.
  items.setByte(1, data::item_offset::kArmorClass, 5);
  items.setByte(22, data::item_offset::kArmorClass, 5);
  load();
  state.itemList.sortByIndex = false;
  state.itemList.browserPosition = 1;
  press(kPgDn);
  browseTo(kEsc);
  const auto changed = changedCells(keys.screens[0], keys.screens[1]);
  for (const auto& [row, column] : changed) {
    const bool list = row >= 2 && row <= 22 && column >= 24 && column <= 54;
    // Row 2 holds the page number and row 7 the record number. Column 56 is in neither range: 22 x
    // 21 / 570 is 0.81, so the mark stays on its first row.
    const bool panel = column >= 57 && (row == 2 || row == 7);
    EXPECT_TRUE(list || panel) << "row " << row << " column " << column;
  }
  EXPECT_EQ(text(2, 63, 75), "Page  2 Of 28");
  EXPECT_EQ(text(2, 24, 32), "[ 22| 0] ");
}

TEST_F(BrowserTest, TogglesBlankThePanelBeforeDrawingTheOtherView) {
  load();
  state.itemList.wideView = true;
  press('W');
  browseTo(kEsc);
  ASSERT_EQ(keys.screens.size(), 2u);
  EXPECT_EQ(keys.screens[0].rowText(1, 70, 78), "Fighter  ");
  // The wide view has table entries on rows 1 and 13 where the compact panel prints nothing, so
  // text left over from it would show here.
  EXPECT_EQ(keys.screens[1].rowText(1, 57, 80), std::string(24, ' '));
  EXPECT_EQ(keys.screens[1].rowText(13, 57, 80), std::string(24, ' '));
  EXPECT_EQ(keys.screens[1].rowText(6, 58, 71), "Sorting is On ");
}

TEST_F(BrowserTest, SortSwitchBlanksTheLongerOrderText) {
  load();
  state.itemList.sortByIndex = false;
  press('S');
  browseTo(kEsc);
  ASSERT_EQ(keys.screens.size(), 2u);
  EXPECT_EQ(keys.screens[0].rowText(6, 58, 71), "Sorting is Off");
  // On is one letter shorter than Off, so without the trailing blank the last f would remain.
  EXPECT_EQ(keys.screens[1].rowText(6, 58, 71), "Sorting is On ");
}

// The two command lines show the browser's keys: each has a row, and each row with a
// label is shown by it.
TEST_F(BrowserTest, TheCommandLinesShowTheKeysOfTheKeyTable) {
  load();
  browseTo(kEsc);
  test_support::expectTableMatchesScreen(
      browserKeys(), test_support::keysOnRows(shown(), 24, 25, test_support::commandLineKeys));
}

// Three swords, by item number 3, 36 and 300: in index order at positions 6, 3 and 48.
// Item 10 is the only dagger.
class Find : public BrowserTest {
 protected:
  void SetUp() override {
    // Each item first gets a name without the words searched for, so the four names set below are
    // the only matches.
    for (int n = 1; n <= data::kItemCount; ++n) items.setName(n, "Item " + std::to_string(n));
    items.setName(3, "Short Sword");
    items.setName(36, "Long SWORD");
    items.setName(300, "Swordfish");
    items.setName(10, "Dagger");
    load();
  }
};

TEST_F(Find, SlashGoesToTheNextNameHoldingTheTextInTheOrderInForce) {
  struct Case {
    const char* name;
    bool byIndex;
    int start;
    const char* typed;  // after "/"; each find ends with Enter or Esc
    int expected;       // the position the cursor ends on
  } const cases[] = {
      {"the first after the cursor", false, 1, "sword\r", 3},
      {"not the cursor's own", false, 3, "sword\r", 36},
      {"case ignored", false, 36, "sWoRd\r", 300},
      {"round from the last to the first", false, 300, "sword\r", 3},
      {"index order, the first after the cursor", true, 1, "sword\r", 3},
      {"index order, next", true, 3, "sword\r", 6},
      {"index order, past a long gap", true, 6, "sword\r", 48},
      {"index order, round", true, 48, "sword\r", 3},
      {"only the cursor's own name holds it", false, 10, "dagger\r", 10},
      {"a part inside the name", false, 1, "fish\r", 300},
      {"nothing typed repeats the last find", false, 1, "sword\r/\r", 36},
      {"nothing typed with no find before", false, 5, "\r", 5},
      {"Esc finds nothing", false, 1, "sword\x1b", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state.itemList.sortByIndex = c.byIndex;
    state.itemList.browserPosition = static_cast<std::int16_t>(c.start);
    // The last find is kept in the state, so without this the case with no find before would
    // repeat the text of the case above it.
    state.itemList.browserFind.clear();
    // The typed text carries its own Enter or Esc, which ends the find; the Enter from browseTo()
    // then closes the browser. In the repeat case the cursor goes from 1 to 3, and the empty find
    // takes it on to 36.
    keys.type("/").type(c.typed);
    const BrowseResult result = browseTo(kEnter);
    EXPECT_EQ(state.itemList.browserPosition, c.expected);
    EXPECT_EQ(result.itemNumber, state.itemOrder().itemAt(c.expected));
    EXPECT_EQ(shown().rowText(25).substr(0, 8), "[S" + cp437::fromUtf8("·") + "W]=It") << "command lines back";
  }
}

TEST_F(Find, ATextNoNameHoldsLeavesTheCursorAndSaysSo) {
  state.itemList.sortByIndex = false;
  state.itemList.browserPosition = 36;
  keys.type("/axe\r");
  // Down moves on from wherever the find left the cursor, so a result of 37 proves it was still on
  // 36.
  press(kDown);
  EXPECT_EQ(browseTo(kEnter).itemNumber, 37) << "the find left the cursor on 36";
  ASSERT_GE(keys.screens.size(), 2u);
  // The last screen is the one that waited for Enter, after Down. The one before it waited for
  // Down and so still shows the message.
  const console::Screen& afterFind = keys.screens[keys.screens.size() - 2];
  EXPECT_EQ(afterFind.rowText(25, 1, 24), "No item name holds \"axe\"");
  // The next key gives the command lines back.
  EXPECT_EQ(text(25, 1, 8), "[S" + cp437::fromUtf8("·") + "W]=It");
}

TEST_F(Find, TheLastFindOutlivesTheOpening) {
  state.itemList.sortByIndex = false;
  keys.type("/sword\r");
  browseTo(kEsc);
  EXPECT_EQ(state.itemList.browserFind, "sword");
  // An empty find in a second opening: the stored text is used again, and the search goes on from
  // item 3, where the first opening ended.
  keys.type("/\r");
  EXPECT_EQ(browseTo(kEnter).itemNumber, 36);
}

}  // namespace
}  // namespace browser
