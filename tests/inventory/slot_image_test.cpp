// New slots built from item records: the quantity and status tables, the bytes copied
// from the record and nothing else, and the extra database question in front of them.
#include "inventory/slot_image.h"

#include <gtest/gtest.h>

#include "inventory/extra_entry_offer.h"
#include "inventory/inventory_fixture.h"

namespace {

using data::SlotImage;
using inventory::defaultSlotImage;
using inventory::quantityAndStatus;
using inventory_test::InventoryTest;
using inventory_test::itemSlot;

// Subtype counts only within category 14: subtype 35 there gives 2 and 192, while category 3 with
// the same subtype gets 0 and 128 and category 13 keeps its own 120 and 128. Within category 14
// the two results vary independently, as subtypes 33, 49, 99 and 115 show with 0/192, 0/128, 1/128
// and 1/192.
TEST(QuantityAndStatus, ByCategoryAndForCategory14BySubtype) {
  struct Case { const char* name; int category; int subtype; int quantity; int status; };
  const Case cases[] = {
      {"category 2", 2, 0, 40, 132},
      {"category 4", 4, 9, 40, 132},
      {"category 12", 12, 0, 40, 132},
      {"category 13", 13, 35, 120, 128},
      {"category 14 subtype 33", 14, 33, 0, 192},
      {"category 14 subtype 35", 14, 35, 2, 192},
      {"category 14 subtype 38", 14, 38, 0, 192},
      {"category 14 subtype 49", 14, 49, 0, 128},
      {"category 14 subtype 99", 14, 99, 1, 128},
      {"category 14 subtype 111", 14, 111, 0, 192},
      {"category 14 subtype 115", 14, 115, 1, 192},
      {"category 14 subtype 0", 14, 0, 0, 128},
      {"category 15", 15, 0, 20, 132},
      {"category 16", 16, 0, 20, 132},
      {"category 17", 17, 0, 0, 128},
      {"category 0", 0, 0, 0, 128},
      {"category 3, subtype of a special key", 3, 35, 0, 128},
      {"category 255", 255, 255, 0, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The table holds plain ints, so both are narrowed to a byte here; a new row must stay within
    // 0 to 255 or it would wrap and test another category.
    const auto qs = quantityAndStatus(static_cast<std::uint8_t>(c.category), static_cast<std::uint8_t>(c.subtype));
    EXPECT_EQ(qs.quantity, c.quantity);
    EXPECT_EQ(qs.status, c.status);
  }
}

using DefaultSlotImage = InventoryTest;

// Two-byte values stand low byte first: item 570 is 58 + 2 * 256, and the weight 45, 1 is 301
// tenths. The blank record still yields its item number 100 and, through category 0, status 128.
TEST_F(DefaultSlotImage, CopiesTheRecordBytesAndChoosesQuantityAndStatus) {
  struct Case { const char* name; int item; SlotImage expected; };
  const Case cases[] = {
      // item, weight pair, category, subtype, quantity, status, record offset 40, 0, 0, AC
      {"category 2", 12, {12, 0, 30, 0, 2, 7, 40, 132, 9, 0, 0, 2}},
      {"category 13, weight above 255 tenths", 36, {36, 0, 45, 1, 13, 1, 120, 128, 3, 0, 0, 4}},
      {"category 14 subtype 35", 13, {13, 0, 3, 0, 14, 35, 2, 192, 1, 0, 0, 0}},
      {"category 14 subtype 49", 37, {37, 0, 1, 0, 14, 49, 0, 128, 0, 0, 0, 0}},
      {"category 17", 38, {38, 0, 80, 0, 17, 2, 0, 128, 5, 0, 0, 6}},
      {"an item number above 255", 570, {58, 2, 1, 0, 16, 0, 20, 132, 0, 0, 0, 0}},
      {"a blank record", 100, {100, 0, 0, 0, 0, 0, 0, 128, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole image is compared, so a byte copied to the wrong place fails too, not just a wrong
    // quantity or status.
    EXPECT_EQ(defaultSlotImage(state.catalogue.items, c.item), c.expected);
  }
}

TEST_F(InventoryTest, TheExtraDatabaseQuestionStandsOnTheBottomRows) {
  state.catalogue.extraItems.loadText("\"x\", 12 , 13 , 0 , 1 , 2 , 3 , 4 , 5 , 6 , 7 , 8 , 9 , 10 \r\n");
  // The answer is queued first because the question reads its key inside the call below.
  keys.type("n");
  EXPECT_FALSE(inventory::offerExtraEntry(con, state.catalogue.extraItems, 12));
  EXPECT_EQ(shownRow(24), "There is an Entry in the Extra Item Database for the selected item.             ");
  EXPECT_EQ(shownRow(25), "Do you wish to use this data, or default? [Y=use Extra Item DB Data]:           ");
}

TEST_F(InventoryTest, MakeSlotImageOffersTheStoredEntryFirst) {
  // The record for item 12 says item 13 in its bytes 1-2: taken, it holds item 13.
  state.catalogue.extraItems.loadText("\"x\", 12 , 13 , 0 , 1 , 2 , 3 , 4 , 5 , 6 , 7 , 8 , 9 , 10 \r\n");
  // The twelve numbers after the key 12, in slot order. Category 3 would get quantity 0 and status
  // 128 by default, but a taken entry keeps its own 5 and 6, and its 8 and 9 where a default slot
  // has zeros.
  const SlotImage stored = {13, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  struct Case { const char* name; int item; std::string answer; SlotImage expected; bool asked; };
  const Case cases[] = {
      {"Y takes the entry as stored", 12, "Y", stored, true},
      {"y takes it too", 12, "y", stored, true},
      {"N builds the default", 12, "N", defaultSlotImage(state.catalogue.items, 12), true},
      {"Enter builds the default", 12, "\r", defaultSlotImage(state.catalogue.items, 12), true},
      {"no entry, no question", 36, "", defaultSlotImage(state.catalogue.items, 36), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh screen for each case, or the question left on row 24 by an earlier one would make
    // the last case look as if it had asked.
    console::ScriptedBackend backend;
    console::Console console{backend};
    backend.type(c.answer);
    EXPECT_EQ(inventory::makeSlotImage(console, state.catalogue, c.item), c.expected);
    // Shows that the answer was really read. For item 36 the script is empty from the start, so
    // there the row 24 check below carries the proof.
    EXPECT_TRUE(backend.exhausted());
    EXPECT_EQ(console.screen().rowText(24).starts_with("There is an Entry"), c.asked);
  }
}

// Bytes 1-2 hold the item number, so 0, 0 names no item. The entry is found under the same key 12
// as in the tests above, yet the call returns false without waiting for a key.
TEST_F(InventoryTest, AnEntryWhoseBytes1And2AreZeroIsNeverOffered) {
  state.catalogue.extraItems.loadText("\"x\", 12 , 0 , 0 , 1 , 2 , 3 , 4 , 5 , 6 , 7 , 8 , 9 , 10 \r\n");
  EXPECT_FALSE(inventory::offerExtraEntry(con, state.catalogue.extraItems, 12));
  EXPECT_TRUE(keys.exhausted());
  EXPECT_EQ(keys.presentCount(), 0) << "nothing was asked";
}

}  // namespace
