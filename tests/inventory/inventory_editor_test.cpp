// The editor's key loop on a scripted console: cursor keys that repaint two slot
// numbers, the character switch, the view toggles and what outlives a visit.
#include "inventory/inventory_editor.h"

#include <gtest/gtest.h>

#include "console/code_page_437.h"
#include "inventory/inventory_fixture.h"
#include "support/shown_keys.h"

namespace {

namespace scan = console::scan;
using inventory_test::changedCells;
using inventory_test::InventoryTest;
using inventory_test::itemSlot;

using InventoryEditor = InventoryTest;

TEST_F(InventoryEditor, CursorKeysMoveBetweenSlots) {
  struct Case { const char* name; int from; std::uint8_t scan; int to; };
  // Up and Down stop at slots 1 and 20 instead of wrapping. PgUp goes to slot 10 and PgDn to slot
  // 11 from wherever the cursor is, so PgUp from slot 3 moves it down the screen.
  const Case cases[] = {
      {"Up", 5, scan::kUp, 4},           {"Up on slot 1", 1, scan::kUp, 1},
      {"Down", 10, scan::kDown, 11},      {"Down on slot 20", 20, scan::kDown, 20},
      {"PgUp from slot 3", 3, scan::kPgUp, 10}, {"PgUp from slot 15", 15, scan::kPgUp, 10},
      {"PgDn from slot 20", 20, scan::kPgDn, 11}, {"PgDn from slot 2", 2, scan::kPgDn, 11},
      {"Home", 17, scan::kHome, 1},       {"End", 4, scan::kEnd, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state.inventoryCursor.currentSlot = c.from;
    // Esc has to end the script: run() records a failure if the editor still wants a key when none
    // is left.
    keys.pressExtended(c.scan).type("\x1b");
    run();
    EXPECT_EQ(state.inventoryCursor.currentSlot, c.to);
  }
}

TEST_F(InventoryEditor, ACursorMoveRepaintsOnlyTheTwoSlotNumbers) {
  setSlot(4, itemSlot(36, {45, 1, 13, 1, 120, 128, 3, 0, 0, 4}));
  state.inventoryCursor.currentSlot = 10;
  keys.pressExtended(scan::kDown).pressExtended(scan::kHome).type("\x1b");
  run();
  // The backend keeps one screen per key read, taken before that key acts, so screens[n] shows the
  // effect of the first n keys. The Esc adds no screen of its own.
  ASSERT_EQ(keys.screens.size(), 3u);  // drawn, after Down, after Home
  // Slots 1 to 10 are on rows 3 to 12 and slots 11 to 20 on rows 14 to 23, with the Pack rule on
  // row 13 between them. Down from slot 10 to 11 therefore touches rows 12 and 14, two number
  // cells on each.
  const std::vector<std::pair<int, int>> downCells = {{12, 1}, {12, 2}, {14, 1}, {14, 2}};
  EXPECT_EQ(changedCells(keys.screens[0], keys.screens[1]), downCells);
  EXPECT_EQ(keys.screens[1].rowText(12, 1, 2), "10");
  EXPECT_EQ(keys.screens[1].cell(12, 1).bg, 9);
  EXPECT_EQ(keys.screens[1].cell(14, 1).bg, 7);
  // Home came last, so the slot left behind is 11 and not the 10 the test started on.
  EXPECT_EQ(state.inventoryCursor.previousSlot, 11);

  // The screen a move leaves equals the one a full redraw gives.
  console::ScriptedBackend other;
  // A console of its own makes the full redraw start without anything the key loop painted, so a
  // cell the partial repaint forgot shows up as a difference.
  console::Console redrawn{other};
  inventory::drawInventoryScreen(redrawn, state, {});
  EXPECT_TRUE(changedCells(keys.screens[2], redrawn.screen()).empty());
}

TEST_F(InventoryEditor, UpOnTheFirstSlotRepaintsNothing) {
  keys.pressExtended(scan::kUp).type("\x1b");
  run();
  ASSERT_EQ(keys.screens.size(), 2u);
  EXPECT_TRUE(changedCells(keys.screens[0], keys.screens[1]).empty());
}

TEST_F(InventoryEditor, KeysThatAreNoCommandChangeNothing) {
  setSlot(1, itemSlot(36));
  state.inventoryCursor.currentSlot = 2;
  keys.type("xZ0 \x01").pressExtended(scan::kLeft).pressExtended(scan::kF1 + 1).type("\x1b");
  run();
  // Five typed keys, two extended ones and the Esc make eight reads, hence eight screens. A key
  // that was swallowed without a new read would change the count.
  ASSERT_EQ(keys.screens.size(), 8u);
  for (std::size_t i = 1; i < keys.screens.size(); ++i) {
    EXPECT_TRUE(changedCells(keys.screens[0], keys.screens[i]).empty()) << "after key " << i;
  }
  EXPECT_EQ(state.inventoryCursor.currentSlot, 2);
  EXPECT_EQ(slot(1), itemSlot(36));
  EXPECT_TRUE(picks.openedAt.empty());
}

TEST_F(InventoryEditor, MinusAndPlusSwitchCharacterAndKeepTheSlot) {
  // The fixture fills more than three records, so the second "+" reaching 3 and the third staying
  // there shows that the party size sets the limit.
  state.party.partySize = 3;
  // Character 2 alone holds the staff, so the name on row 9 tells whose slots are drawn, not just
  // whose name is in the heading.
  setSlot(7, itemSlot(36), 2);
  state.inventoryCursor.currentSlot = 7;
  struct Step { const char* key; int index; };
  const Step steps[] = {{"+", 2}, {"+", 3}, {"+", 3}, {"-", 2}, {"-", 1}, {"-", 1}};
  for (const Step& step : steps) keys.type(step.key);
  keys.type("\x1b");
  run();
  ASSERT_EQ(keys.screens.size(), 7u);
  // screens[0] is the screen on entry, so the result of step i is at i + 1. The repeated "+" and
  // "-" at the ends must leave the index where it was.
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    const console::Screen& after = keys.screens[i + 1];
    EXPECT_EQ(after.rowText(1, 1, 13), '{' + std::to_string(steps[i].index) + "/3} HERO" +
                                           std::to_string(steps[i].index) + "  ");
    EXPECT_EQ(after.cell(9, 1).bg, 7) << "the cursor stays on slot 7";
    // Both sides are truth values: the staff has to be there for character 2 and has to be missing
    // for the others.
    EXPECT_EQ(after.rowText(9, 4, 16) == "Ashwood Staff", steps[i].index == 2);
  }
  EXPECT_EQ(state.party.currentIndex, 1);
  EXPECT_EQ(state.inventoryCursor.currentSlot, 7);
}

TEST_F(InventoryEditor, LeavingKeepsCursorDebugModeAndSortButNotTheViews) {
  // Byte 8 is 128, which reads "128" as stored but "  0" in the identify view, so the second visit
  // can tell which view is on.
  setSlot(1, itemSlot(36, {0, 0, 0, 0, 0, 128}));
  // Ctrl-N, *, D, S and a move, then Tab; then the editor again.
  keys.type("\x0e*Ds").pressExtended(scan::kEnd).type("\t");
  run();
  EXPECT_TRUE(state.inventoryCursor.debugMode);
  EXPECT_FALSE(state.itemList.sortByIndex);
  EXPECT_EQ(state.inventoryCursor.currentSlot, 20);
  // This is the screen that was up when Tab was read. The mark after the slot number gives the
  // name view: « for short names, » for full ones.
  const console::Screen& lastVisit = keys.screens.back();
  EXPECT_EQ(cp437::toUtf8(lastVisit.rowText(3, 3, 3)), "«");

  keys.type("\x1b");
  // A second run on the same state separates what the state keeps from what belongs to one visit:
  // the cursor, debug mode and sort order carry over, both views start again switched off.
  run();
  EXPECT_EQ(cp437::toUtf8(shownRow(3).substr(2, 1)), "»") << "the short-name view is off again";
  // Offset 53 is column 54, where byte 8 starts.
  EXPECT_EQ(shownRow(3).substr(53, 3), "128") << "the identify view is off again";
  EXPECT_EQ(shown().cell(23, 1).bg, 7) << "the cursor is still on slot 20";
  EXPECT_NE(shownRow(13).find("Sort by Original Number"), std::string::npos);
  EXPECT_NE(shownRow(13).find("Debug Mode=On"), std::string::npos);
}

TEST_F(InventoryEditor, TogglesFlipBackOnTheSecondPress) {
  // The letters come once in each case, so this also shows that d and D, and s and S, are the same
  // command.
  keys.type("dDsS**\x0e\x0e\x1b");
  run();
  EXPECT_FALSE(state.inventoryCursor.debugMode);
  EXPECT_TRUE(state.itemList.sortByIndex);
  EXPECT_EQ(cp437::toUtf8(shownRow(3).substr(2, 1)), "»");
}

TEST_F(InventoryEditor, EscAndTabLeaveAtOnce) {
  for (const char* key : {"\x1b", "\t"}) {
    SCOPED_TRACE(key[0] == '\t' ? "Tab" : "Esc");
    // Screens add up over runs, so without this the count for Tab would include the one from Esc.
    keys.screens.clear();
    keys.type(key);
    run();
    EXPECT_EQ(keys.screens.size(), 1u) << "only the screen drawn on entry";
  }
}

TEST_F(InventoryEditor, QuestionMarkShowsHelpThenTheEditorAgain) {
  keys.type("?");
  keys.type("\x1b");  // leaves help at its first page
  keys.type("\x1b");
  run();
  ASSERT_GE(keys.screens.size(), 3u);
  // The last screen is the editor again, drawn after the first Esc left help, so the help page is
  // the one before it.
  EXPECT_EQ(keys.screens[keys.screens.size() - 2].rowText(1, 1, 16), "Orlo's Help File");
  EXPECT_EQ(shownRow(2).substr(0, 9), cp437::fromUtf8("∩«Primary"));
}

// The two command lines name exactly these keys, and they and the key table agree: each
// has a row, and each row with a label is shown by it.
TEST_F(InventoryEditor, TheCommandLinesShowTheKeysOfTheKeyTable) {
  // Drawn directly without the key loop, since the text of rows 24 and 25 is all this test reads.
  inventory::drawInventoryScreen(con, state, {});
  const test_support::ShownKeys keysShown = test_support::keysOnRows(con.screen(), 24, 25, test_support::commandLineKeys);
  using Shown = std::pair<std::string, console::KeyCode>;
  // The order counts, because the lists are compared as a whole. Esc is listed twice: row 24 shows
  // it as "Esc" and row 25 as "ESC", both with the same key code.
  const std::vector<Shown> expected = {
      // Row 24
      {"Up", console::key::kUp}, {"Dn", console::key::kDown}, {"Esc", console::key::kEsc},
      {"Home", console::key::kHome}, {"End", console::key::kEnd}, {"PgUp", console::key::kPgUp},
      {"PgDn", console::key::kPgDn}, {"-", '-'}, {"+", '+'}, {"Ins", console::key::kIns},
      {"Del", console::key::kDel},
      // Row 25, the keys in brackets last
      {"A", 'A'}, {"*", '*'}, {"7", '7'}, {"8", '8'}, {"/", '/'}, {"ESC", console::key::kEsc},
      {"Tab", console::key::kTab}, {"Ctrl-N", console::key::kCtrlN},
  };
  std::vector<Shown> read;
  for (const test_support::ShownKey& key : keysShown) read.emplace_back(key.label, key.key);
  EXPECT_EQ(read, expected);
  test_support::expectTableMatchesScreen(inventory::inventoryCommands(), keysShown);
}

}  // namespace
