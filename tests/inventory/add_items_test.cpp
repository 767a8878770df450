// The A command: which items a run gives which slots in either order, where it stops,
// and the prompts, picker and questions it goes through.
#include "inventory/add_items.h"

#include <gtest/gtest.h>

#include "inventory/inventory_fixture.h"
#include "inventory/slot_image.h"

namespace {

using data::SlotImage;
using inventory::itemRun;
using inventory::SlotItem;
using inventory_test::InventoryTest;
using inventory_test::itemSlot;
using SlotItems = std::vector<SlotItem>;

TEST(ItemRun, ConsecutiveListPositionsFromTheChosenItem) {
  const app::IndexOrder order;
  // `first` and `end` are slots, both included, while `chosen` is an item number and not a
  // position in the list. Slots 3 to 5 therefore make three pairs.
  struct Case { const char* name; int first, end, chosen; bool byIndex; SlotItems run; };
  // A run ends at whichever comes first: its end slot, slot 20 or the end of the list. From item
  // 568 in number order, slots 1 to 5 get just 568, 569 and 570, and slots 4 and 5 have no pair.
  const Case cases[] = {
      {"index order: positions 3, 4, 5", 3, 5, 36, true, {{3, 36}, {4, 60}, {5, 80}}},
      {"number order", 3, 5, 36, false, {{3, 36}, {4, 37}, {5, 38}}},
      {"end equal to the first slot", 7, 7, 36, true, {{7, 36}}},
      {"end below the first slot", 7, 6, 36, true, {}},
      {"a negative end", 7, -4, 36, false, {}},
      {"an end above 20 stops at slot 20", 18, 25, 100, false, {{18, 100}, {19, 101}, {20, 102}}},
      {"the largest end", 20, 32767, 1, false, {{20, 1}}},
      {"number order stops after item 570", 1, 5, 568, false, {{1, 568}, {2, 569}, {3, 570}}},
      {"index order stops after position 570", 1, 4, 381, true, {{1, 381}, {2, 387}, {3, 385}, {4, 382}}},
      {"index order, the last position chosen", 10, 20, 382, true, {{10, 382}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(itemRun(c.first, c.end, c.chosen, app::ItemOrder(order, c.byIndex)), c.run);
  }
}

using AddItems = InventoryTest;

// The order is read once the picker has closed, not when the command starts: the third case begins
// in index order and must still fill 36, 37, 38.
TEST_F(AddItems, FillsTheRunWithDefaultImagesInTheOrderInForceAfterThePicker) {
  struct Case { const char* name; bool sortBefore; bool switchInPicker; std::vector<int> items; };
  const Case cases[] = {
      {"index order", true, false, {36, 60, 80}},
      {"number order", false, false, {36, 37, 38}},
      {"switched to number order in the picker", true, true, {36, 37, 38}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so every slot is refilled first. Item 570 is in none of the
    // expected runs, which makes an unfilled or overfilled slot show.
    for (int s = 1; s <= 20; ++s) setSlot(s, itemSlot(570));
    state.itemList.sortByIndex = c.sortBefore;
    state.inventoryCursor.currentSlot = 3;
    picks = {};
    picks.answers = {36};
    if (c.switchInPicker) {
      // Called while the picker is open, standing in for a player who switches the order there.
      picks.meanwhile = [](app::EditorState& s) { s.itemList.sortByIndex = !s.itemList.sortByIndex; };
    }
    keys.type("a").typeLine("5").type("\x1b");
    run();
    for (int s = 1; s <= 20; ++s) {
      const bool inRun = s >= 3 && s <= 5;
      // Slots 3, 4 and 5 take `items` 0, 1 and 2; the index is evaluated only inside the run, so
      // it stays in range.
      EXPECT_EQ(slot(s), inRun ? inventory::defaultSlotImage(state.catalogue.items, c.items[s - 3]) : itemSlot(570))
          << "slot " << s;
    }
    EXPECT_EQ(state.inventoryCursor.currentSlot, 3);
  }
}

TEST_F(AddItems, ShowsTheRunBeforeThePickerOpens) {
  state.inventoryCursor.currentSlot = 5;
  std::string echo;
  // Copies row 24 while the picker is open. If the picker never opened, `echo` would stay empty
  // and the last check would fail.
  picks.meanwhile = [&](app::EditorState&) { echo = con.screen().rowText(24); };
  keys.type("A").typeLine("7").type("\x1b");
  run();
  // Must stop the test here, since the next line reads the second screen.
  ASSERT_GE(keys.screens.size(), 2u);
  EXPECT_EQ(keys.screens[1].rowText(24).substr(0, 22), "Ending at Item Number:");
  // The parts add up to the full row: 9 + 5 + 7 + 59 = 80, with `End:` starting in column 15.
  EXPECT_EQ(echo, std::string("Start: 5 ") + std::string(5, ' ') + "End: 7 " + std::string(59, ' '));
}

TEST_F(AddItems, AnEndOfZeroOrEscInThePickerChangesNothing) {
  struct Case { const char* name; std::string line; bool pickerOpens; };
  const Case cases[] = {{"end 0", "0", false}, {"empty end", "", false}, {"Esc in the picker", "4", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setSlot(2, itemSlot(12));
    state.inventoryCursor.currentSlot = 2;
    // No answers are queued, so a picker that opens is left with Esc. This also sets the count of
    // openings back to zero for each case.
    picks = {};
    keys.type("a").typeLine(c.line).type("\x1b");
    run();
    EXPECT_EQ(slot(2), itemSlot(12));
    // The end 4 would have covered slots 2 to 4, so slot 3 shows whether a cancelled run wrote
    // beyond the cursor.
    EXPECT_EQ(slot(3), SlotImage{});
    EXPECT_EQ(picks.openedAt.size(), c.pickerOpens ? 1u : 0u);
  }
}

// Unlike an end of 0, an end below the cursor is not a cancel: the picker opens and takes its
// answer, but the run from 9 to 4 is empty.
TEST_F(AddItems, AnEndBelowTheCursorOpensThePickerAndFillsNothing) {
  state.inventoryCursor.currentSlot = 9;
  picks.answers = {36};
  keys.type("a").typeLine("4").type("\x1b");
  run();
  EXPECT_EQ(picks.openedAt.size(), 1u);
  for (int s = 1; s <= 20; ++s) EXPECT_EQ(slot(s), SlotImage{}) << "slot " << s;
}

TEST_F(AddItems, AnEndPastSlot20FillsUpToSlot20AndLeavesTheRestOfTheRecord) {
  data::CharacterRecord& hero = state.party.records[0];
  // A non-zero pattern in every byte makes a stray write of zeros visible too.
  for (auto& b : hero.bytes) b = 0xA5;
  const data::CharacterRecord before = hero;
  state.inventoryCursor.currentSlot = 19;
  picks.answers = {36};
  state.itemList.sortByIndex = false;
  keys.type("a").typeLine("30").type("\x1b");
  run();
  EXPECT_EQ(slot(19), inventory::defaultSlotImage(state.catalogue.items, 36));
  EXPECT_EQ(slot(20), inventory::defaultSlotImage(state.catalogue.items, 37));
  // The offset of slot 21 is used just as the end of slot 20, so the loop skips the bytes of slots
  // 19 and 20 and compares all others.
  const int afterItems = data::CharacterRecord::slotOffset(21);
  for (int i = 0; i < data::kRecordSize; ++i) {
    if (i >= data::CharacterRecord::slotOffset(19) && i < afterItems) continue;
    EXPECT_EQ(hero.bytes[i], before.bytes[i]) << "record offset " << i;
  }
}

TEST_F(AddItems, AsksTheExtraDatabaseQuestionForEachSlotWithAnEntry) {
  // Entries for items 37 and 38 of a run 36, 37, 38: two questions, answered Y and N.
  state.catalogue.extraItems.loadText(
      "\"x\", 37 , 37 , 0 , 9 , 9 , 9 , 9 , 9 , 9 , 9 , 9 , 9 , 9 \r\n"
      "\"y\", 38 , 38 , 0 , 8 , 8 , 8 , 8 , 8 , 8 , 8 , 8 , 8 , 8 \r\n");
  state.itemList.sortByIndex = false;
  picks.answers = {36};
  // Item 36 has no entry and asks nothing, so `Y` answers for slot 2 and `n` for slot 3. After `n`
  // the slot still gets its default image.
  keys.type("a").typeLine("3").type("Yn").type("\x1b");
  run();
  EXPECT_EQ(slot(1), inventory::defaultSlotImage(state.catalogue.items, 36));
  EXPECT_EQ(slot(2), (SlotImage{37, 0, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}));
  EXPECT_EQ(slot(3), inventory::defaultSlotImage(state.catalogue.items, 38));
  int questions = 0;
  // Counts the recorded screens that show the question, so a question asked for item 36 as well
  // would make three.
  for (const auto& screen : keys.screens) questions += screen.rowText(24).starts_with("There is an Entry") ? 1 : 0;
  EXPECT_EQ(questions, 2);
}

}  // namespace
