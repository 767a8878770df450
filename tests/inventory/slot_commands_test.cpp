// Del, /, 7, 8, Ins, Enter and C on the slot under the cursor: what each changes, where
// the picker opens, and what the extra item database file receives.
#include "inventory/slot_commands.h"

#include <gtest/gtest.h>

#include "console/code_page_437.h"
#include "inventory/inventory_fixture.h"
#include "inventory/slot_image.h"
#include "support/file_bytes.h"

namespace {

namespace scan = console::scan;
using data::SlotImage;
using inventory_test::InventoryTest;
using inventory_test::itemSlot;

using SlotCommands = InventoryTest;

// Item 36 with bytes 3 to 12 all non-zero, so that a byte cleared by mistake shows in a comparison
// of the whole slot.
const SlotImage kFull = {36, 0, 45, 1, 13, 1, 120, 128, 3, 9, 8, 4};

TEST_F(SlotCommands, DelEmptiesTheSlotUnderTheCursorOnly) {
  setSlot(3, kFull);
  setSlot(4, kFull);
  state.inventoryCursor.currentSlot = 3;
  // Deletes slot 3, passes over slot 4 and deletes slot 5, which was empty already.
  keys.pressExtended(scan::kDel).pressExtended(scan::kDown).pressExtended(scan::kDown).pressExtended(scan::kDel);
  keys.type("\x1b");
  run();
  EXPECT_EQ(slot(3), SlotImage{});
  EXPECT_EQ(slot(4), kFull);
  EXPECT_EQ(slot(5), SlotImage{}) << "Del on an empty slot leaves it empty";
  // Rows 5 and 7 are slots 3 and 5. Past the two cells of the slot number, a slot that was emptied
  // must look the same as one that held nothing.
  EXPECT_EQ(shownRow(5).substr(2, 26), shownRow(7).substr(2, 26));
}

TEST_F(SlotCommands, SlashEditsTheTypedByte) {
  // A byte of 0 means the slot must come out unchanged. secondPrompt tells a refused byte number,
  // which ends the command at once, from a refused value, which is asked for first.
  struct Case { const char* name; std::vector<std::string> lines; int byte; int value; bool secondPrompt; };
  // Values from 1 to 255 are stored. 0 is the way to abort, so this command cannot write a zero.
  // Letters repeat the same prompt, while a number out of range or an empty line ends the command.
  const Case cases[] = {
      {"byte 1 makes the item number", {"1", "44"}, 1, 44, true},
      {"byte 12 to 255", {"12", "255"}, 12, 255, true},
      {"byte 0 is refused", {"0"}, 0, 0, false},
      {"byte 13 is refused", {"13"}, 0, 0, false},
      {"byte -1 is refused", {"-1"}, 0, 0, false},
      {"an empty byte number", {""}, 0, 0, false},
      {"value 0 aborts", {"5", "0"}, 0, 0, true},
      {"value 256 is refused", {"5", "256"}, 0, 0, true},
      {"a negative value is refused", {"5", "-3"}, 0, 0, true},
      {"an empty value", {"5", ""}, 0, 0, true},
      {"letters are asked again", {"x", "5", "abc", "77"}, 5, 77, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setSlot(1, kFull);
    state.inventoryCursor.currentSlot = 1;
    // The search for the second prompt below goes through every screen kept, so those of earlier
    // cases have to go.
    keys.screens.clear();
    keys.type("/");
    for (const auto& line : c.lines) keys.typeLine(line);
    keys.type("\x1b");
    run();
    SlotImage expected = kFull;
    if (c.byte != 0) expected[c.byte - 1] = static_cast<std::uint8_t>(c.value);
    EXPECT_EQ(slot(1), expected);
    bool asked = false;
    // The prompt is gone again by the last screen, so it is looked for on all of them.
    for (const auto& screen : keys.screens) asked = asked || screen.rowText(25).starts_with("Enter New Number for:");
    EXPECT_EQ(asked, c.secondPrompt);
  }
}

TEST_F(SlotCommands, TheSlashPromptsNameTheByte) {
  keys.type("/").typeLine("5");
  // The keys run out at the second prompt on purpose: the exception leaves both prompts on the
  // screen to be read. run() would catch it and record a failure, so the editor is called
  // directly.
  EXPECT_THROW(inventory::runInventoryEditor(con, state, pickerFn), console::InputClosed);
  EXPECT_EQ(shownRow(24).substr(0, 22), "Input Byte #[1-12]:? 5");
  EXPECT_EQ(shownRow(25).substr(0, 26), "Enter New Number for: 5 ? ");
}

TEST_F(SlotCommands, SevenAndEightEditQuantityAndStatus) {
  // No value in stored means that the input is refused and the slot stays as it was.
  struct Case { const char* name; const char* key; std::string line; std::optional<int> stored; };
  const Case cases[] = {
      {"7 to 255", "7", "255", 255}, {"8 to 1", "8", "1", 1},
      {"7 with 0", "7", "0", std::nullopt}, {"8 with 256", "8", "256", std::nullopt},
      {"7 with an empty line", "7", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setSlot(2, kFull);
    state.inventoryCursor.currentSlot = 2;
    keys.type(c.key).typeLine(c.line);
    keys.type("\x1b");
    run();
    SlotImage expected = kFull;
    // The key's digit is also the byte number, so '7' changes index 6 of the image.
    const int byte = c.key[0] - '0';
    if (c.stored) expected[byte - 1] = static_cast<std::uint8_t>(*c.stored);
    EXPECT_EQ(slot(2), expected);
  }
  keys.type("8");
  EXPECT_THROW(inventory::runInventoryEditor(con, state, pickerFn), console::InputClosed);
  EXPECT_EQ(shownRow(24).substr(0, 26), "Enter New Number for #8:? ");
}

TEST(PositionForSlotItem, WhereInsOpensThePicker) {
  const app::IndexOrder order;
  struct Case { const char* name; int item; bool sortByIndex; int position; };
  // The position depends on the order in use: item 36 is third by index but 36th by number, and
  // 382 is last by index. An empty slot or a negative number opens at 1, a number above 570 at
  // 570.
  const Case cases[] = {
      {"empty slot, index order", 0, true, 1},
      {"empty slot, number order", 0, false, 1},
      {"item 36, index order", 36, true, 3},
      {"item 36, number order", 36, false, 36},
      {"item 382, index order", 382, true, 570},
      {"item 570, number order", 570, false, 570},
      {"item 600, index order", 600, true, 570},
      {"item 600, number order", 600, false, 570},
      {"item -5, index order", -5, true, 1},
      {"item -5, number order", -5, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(inventory::positionForSlotItem(c.item, app::ItemOrder(order, c.sortByIndex)), c.position);
  }
}

TEST_F(SlotCommands, InsAndEnterPlaceThePickedItemInTheSlotTheyStartedOn) {
  setSlot(6, itemSlot(36));
  state.inventoryCursor.currentSlot = 6;
  picks.answers = {12, std::nullopt, 38};
  // Runs at every opening and leaves the browser at 99, so a later opening at 99 shows that the
  // position was kept.
  picks.meanwhile = [](app::EditorState& s) { s.itemList.browserPosition = 99; };  // the user moved
  keys.pressExtended(scan::kIns);   // opens at item 36's position, picks 12
  keys.type("\r");                  // opens where the browser was left; Esc
  keys.pressExtended(scan::kDown).type("\r");  // slot 7 gets 38
  keys.type("\x1b");
  run();
  // Ins looks up the item in the slot, 36, at index position 3. Enter does no lookup and opens at
  // 99 both times. The empty second answer leaves slot 6 holding item 12.
  EXPECT_EQ(picks.openedAt, (std::vector<int>{3, 99, 99}));
  EXPECT_EQ(slot(6), inventory::defaultSlotImage(state.catalogue.items, 12));
  EXPECT_EQ(slot(7), inventory::defaultSlotImage(state.catalogue.items, 38));
  EXPECT_EQ(shownRow(9).substr(3, 15), "Ironbark Shield");
}

TEST_F(SlotCommands, SortToggleLeavesTheBrowserPositionAlone) {
  state.itemList.browserPosition = 3;
  // No answers are queued, so Enter opens the picker and gets nothing back; the test needs just
  // the place where it opened.
  keys.type("s\r\x1b");
  run();
  EXPECT_EQ(picks.openedAt, (std::vector<int>{3}));
  EXPECT_FALSE(state.itemList.sortByIndex);
}

TEST_F(SlotCommands, InsWithAnEntryInTheExtraDatabaseAsksBeforeFilling) {
  // After the name comes the item number the entry is found by, then the 12 slot bytes. The first
  // of these is 13 and not 12, so a slot filled from the entry cannot be mistaken for the default
  // image of item 12.
  state.catalogue.extraItems.loadText("\"x\", 12 , 13 , 0 , 1 , 2 , 3 , 4 , 5 , 6 , 7 , 8 , 9 , 10 \r\n");
  picks.answers = {12, 12};
  keys.pressExtended(scan::kIns).type("y");
  // Enter at the question does not count as yes, so slot 2 gets the default image although the
  // entry exists.
  keys.pressExtended(scan::kDown).pressExtended(scan::kIns).type("\r");
  keys.type("\x1b");
  run();
  EXPECT_EQ(slot(1), (SlotImage{13, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(slot(2), inventory::defaultSlotImage(state.catalogue.items, 12));
}

std::string fileText(const std::filesystem::path& file) {
  const test_support::Bytes bytes = test_support::readFileBytes(file);
  return {bytes.begin(), bytes.end()};
}

TEST_F(SlotCommands, CAppendsTheSlotAndTheNextPickOfThatItemAsks) {
  // Byte 5 is 1 where the item's own record has category 2, so the image in slot 2 can be told
  // from a default one.
  const SlotImage copied = {12, 0, 30, 0, 1, 3, 1, 128, 0, 0, 0, 2};
  setSlot(1, copied);
  picks.answers = {12};
  // The question that Y answers comes up because C reads the file back after appending, which puts
  // item 12 among the entries.
  keys.type("c").pressExtended(scan::kDown).type("\r").type("Y").type("\x1b");
  run();
  EXPECT_EQ(fileText(dir / "ItemOthr.DB"),
            "\"ABC                 \", 12 , 12 , 0 , 30 , 0 , 1 , 3 , 1 , 128 , 0 , 0 , 0 , 2 \r\n");
  EXPECT_EQ(slot(2), copied) << "the copied image, taken from the reloaded database";
}

// "Wierd" is the game's own spelling, kept on purpose.
TEST_F(SlotCommands, CNamesAWeirdSlotAsTheScreenDoes) {
  struct Case { const char* name; SlotImage slot; const char* line; };
  // The name is the one on the screen but the number is the real one, 600 and not 571. A minus
  // sign takes the place of the space before a positive number, hence ",-1".
  const Case cases[] = {
      {"item 600", itemSlot(600), "\"■ Wierd Item D00D! ■\", 600 , 88 , 2 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 "},
      {"item -1", itemSlot(-1), "\"■ Wierd Item D00D! ■\",-1 , 255 , 255 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 "},
      {"an empty slot", SlotImage{}, "\"····················\", 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // C appends, so a line left from the case before would spoil the comparison of the whole file.
    std::filesystem::remove(dir / "ItemOthr.DB");
    setSlot(1, c.slot);
    keys.type("C\x1b");
    run();
    EXPECT_EQ(fileText(dir / "ItemOthr.DB"), cp437::fromUtf8(c.line) + "\r\n");
    // The numbers written, 600, -1 and 0, are outside 1 to 570, so reading the file back must not
    // create an entry for any real item.
    for (int item = 1; item <= 570; ++item) ASSERT_FALSE(state.catalogue.extraItems.entry(item)) << item;
  }
}

TEST_F(SlotCommands, ACopyThatCannotBeWrittenSaysSoAndReportsNothingCopied) {
  // The missing directory makes a real file error, with no need for scripted file calls.
  state.catalogue.extraDbFileName = (dir / "no such directory" / "ItemOthr.DB").string();
  setSlot(1, itemSlot(12));
  keys.type("C");
  keys.type("x");  // the key that dismisses the message
  keys.type("\x1b");
  run();
  ASSERT_GE(keys.screens.size(), 3u);
  const console::Screen& message = keys.screens[keys.screens.size() - 2];
  // The two rows are joined because the message includes the path, which can run past the end of
  // row 23.
  const std::string text = message.rowText(23) + message.rowText(24);
  EXPECT_TRUE(text.starts_with("Not copied: ")) << text;
  EXPECT_NE(text.find("no such directory/ItemOthr.DB"), std::string::npos) << text;
  EXPECT_EQ(message.cell(23, 1).fg, 14);
  EXPECT_TRUE(message.rowText(25).starts_with("Hit a key"));
  EXPECT_FALSE(state.catalogue.extraItems.entry(12));
  EXPECT_TRUE(shownRow(24).starts_with("Up Dn Esc")) << "the screen is drawn again after the key";
}

}  // namespace
