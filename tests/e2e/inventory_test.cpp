// The inventory editor and the item browser in the real terminal: Tab from the sheet,
// items placed with Ins and Enter through the browser, the extra database question both
// ways, C into ItemOthr.DB, and the saved game holding the new slots; and one browser
// page cell by cell as the emulator shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "sample_game.h"
#include "support/editor_run.h"

namespace e2e {
namespace {

using Slot = std::array<int, 12>;

std::string threeColumns(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%3d", value);
  return text;
}

// A slot row of the default view, built from the row layout: number, name, item number,
// then bytes 3 to 12 at columns 29, 34, ... 74.
std::string slotRowText(int s, const std::string& name20, const Slot& bytes) {
  char number[4];
  std::snprintf(number, sizeof number, "%2d", s);
  std::string row = std::string(number) + "»" + name20 + "│" + threeColumns(bytes[0] | bytes[1] << 8) + "│";
  for (int k = 3; k <= 12; ++k) row += (k > 3 ? "  " : "") + threeColumns(bytes[static_cast<std::size_t>(k - 1)]);
  return row;
}

std::string name20(int item) {
  std::string name = sample::itemName(item);
  name.resize(20, ' ');
  return name;
}

// The default slot of a sample item whose quantity and status the category table gives.
Slot defaultSlot(int item, int quantity, int status) {
  const auto r = sample::itemRecord(item);
  return {item & 0xFF, item >> 8, r[36], r[37], r[56], r[57], quantity, status, r[40], 0, 0, r[64]};
}

constexpr std::string_view kBrowserCommands1 =
    "Up Dn Esc Home End PgUp PgDn · [Tab]=Next Category/Same Category · H=Hex/Dec [/]";
constexpr std::string_view kQuestion2 = "Do you wish to use this data, or default? [Y=use Extra Item DB Data]:";

class InventoryRun : public ::testing::Test {
 protected:
  testing::AssertionResult inventoryShown() {
    return editor.until([&] { return editor.session.rowText(2).starts_with("∩«Primary"); }, "the inventory screen");
  }
  testing::AssertionResult browserShown() {
    return editor.until([&] { return editor.session.trimmedRow(24) == kBrowserCommands1; }, "the item browser");
  }
  testing::AssertionResult slotShows(int s, int item, const Slot& bytes) {
    const std::string expected = slotRowText(s, name20(item), bytes);
    const int row = s <= 10 ? s + 2 : s + 3;
    return editor.until([&] { return editor.session.trimmedRow(row) == expected; }, expected);
  }
  testing::AssertionResult cursorOn(int s) {
    const int row = s <= 10 ? s + 2 : s + 3;
    return editor.until([&] { return editor.session.cell(row, 1).bg == 7; }, "the cursor on slot " + std::to_string(s));
  }
  testing::AssertionResult panelRecord(int position) {
    const std::string text = "Current Record: " + threeColumns(position);
    return editor.until([&] { return editor.session.rowText(7, 58, 76) == text; }, text);
  }

  EditorRun editor;
};

TEST_F(InventoryRun, ItemsPlacedThroughTheBrowserReachTheSavedGame) {
  TerminalSession& session = editor.session;
  ASSERT_TRUE(editor.started());
  const auto original = readFileBytes(editor.game.gameFile(0));
  const auto extraBefore = readFileBytes(editor.game.dir() / "ItemOthr.DB");

  editor.send("\t");
  ASSERT_TRUE(inventoryShown());
  EXPECT_TRUE(session.rowText(1).starts_with("{1/4} Brannoc"));
  ASSERT_TRUE(slotShows(1, 7, {7, 0, 150, 1, 1, 3, 0, 128, 6, 0, 0, 0}));

  // Slot 6, empty: Ins opens the browser at position 1; one down is item 2.
  for (int i = 0; i < 5; ++i) session.pressKey(VTERM_KEY_DOWN);
  ASSERT_TRUE(cursorOn(6));
  session.pressKey(VTERM_KEY_INS);
  ASSERT_TRUE(browserShown());
  ASSERT_TRUE(panelRecord(1));
  session.pressKey(VTERM_KEY_DOWN);
  ASSERT_TRUE(panelRecord(2));
  editor.send("\r");
  const Slot tabard = defaultSlot(2, 0, 128);  // category 7
  ASSERT_TRUE(slotShows(6, 2, tabard));

  // Slot 7 becomes item 12 by hand; Ins then opens at item 12 and the question comes.
  session.pressKey(VTERM_KEY_DOWN);
  editor.send("/");
  ASSERT_TRUE(editor.row(24, "Input Byte #[1-12]:?"));
  editor.send("1\r");
  ASSERT_TRUE(editor.row(25, "Enter New Number for: 1 ?"));
  editor.send("12\r");
  ASSERT_TRUE(slotShows(7, 12, {12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  session.pressKey(VTERM_KEY_INS);
  ASSERT_TRUE(browserShown());
  ASSERT_TRUE(panelRecord(33)) << "item 12 stands at position 33 of the index order";
  editor.send("\r");
  ASSERT_TRUE(editor.row(24, "There is an Entry in the Extra Item Database for the selected item."));
  ASSERT_TRUE(editor.row(25, std::string(kQuestion2)));
  editor.send("Y");
  const Slot stored = {12, 0, 3, 0, 14, 49, 2, 192, 7, 0, 0, 1};  // the later of its two records
  ASSERT_TRUE(slotShows(7, 12, stored));

  // Slot 8: Enter opens where the browser was left; another key than Y builds the default.
  session.pressKey(VTERM_KEY_DOWN);
  editor.send("\r");
  ASSERT_TRUE(browserShown());
  ASSERT_TRUE(panelRecord(33));
  editor.send("\r");
  ASSERT_TRUE(editor.row(25, std::string(kQuestion2)));
  editor.send("n");
  const Slot charm = defaultSlot(12, 0, 128);  // category 14, subtype 49
  ASSERT_TRUE(slotShows(8, 12, charm));

  // C copies slot 8 into ItemOthr.DB; Esc goes back to the sheet.
  editor.send("C");
  editor.send("\x1b");
  ASSERT_TRUE(editor.sheet(1));
  const auto extraAfter = readFileBytes(editor.game.dir() / "ItemOthr.DB");
  const std::string appended = "\"Mooncalf Charm      \", 12 , 12 , 0 , 3 , 0 , 14 , 49 , 0 , 128 , 1 , 0 , 0 , 0 \r\n";
  ASSERT_EQ(extraAfter.size(), extraBefore.size() + appended.size());
  EXPECT_TRUE(std::equal(extraBefore.begin(), extraBefore.end(), extraAfter.begin()));
  EXPECT_EQ(std::string(extraAfter.begin() + static_cast<long>(extraBefore.size()), extraAfter.end()), appended);

  ASSERT_TRUE(editor.savesAndExits());

  auto expected = original;
  const std::size_t record1 = recordOffset(expected.size(), 1);
  const std::array<std::pair<int, Slot>, 3> placed = {{{6, tabard}, {7, stored}, {8, charm}}};
  for (const auto& [s, bytes] : placed) {
    for (int k = 0; k < 12; ++k) {
      expected[record1 + 64 + 12 * static_cast<std::size_t>(s - 1) + static_cast<std::size_t>(k)] =
          static_cast<unsigned char>(bytes[static_cast<std::size_t>(k)]);
    }
  }
  const auto saved = readFileBytes(editor.game.gameFile(0));
  ASSERT_EQ(saved.size(), expected.size());
  for (std::size_t i = 0; i < saved.size(); ++i) ASSERT_EQ(saved[i], expected[i]) << "file offset " << i;
}

// "/" in the browser and a part of a name, typed in the real terminal: the cursor goes to
// an item whose name holds it, the command lines come back, and Enter places that item.
TEST_F(InventoryRun, FindInTheBrowserPlacesTheItemFound) {
  TerminalSession& session = editor.session;
  ASSERT_TRUE(editor.started());
  editor.send("\t");
  ASSERT_TRUE(inventoryShown());
  for (int i = 0; i < 5; ++i) session.pressKey(VTERM_KEY_DOWN);
  ASSERT_TRUE(cursorOn(6));
  session.pressKey(VTERM_KEY_INS);
  ASSERT_TRUE(browserShown());
  ASSERT_TRUE(panelRecord(1));
  editor.send("/");
  ASSERT_TRUE(editor.row(25, "Find Item Name?"));
  editor.send("cinder darts\r");
  ASSERT_TRUE(editor.until([&] { return session.trimmedRow(24) == kBrowserCommands1; }, "the command lines back"));

  // The cursor row: its prefix names the item, its name holds the text.
  int item = 0;
  ASSERT_TRUE(editor.until(
      [&] {
        for (int row = 2; row <= 22; ++row) {
          if (session.cell(row, 24).bg != 4) continue;
          item = std::atoi(session.rowText(row, 25, 27).c_str());
          return session.rowText(row, 33, 54).starts_with("Cinder Darts");
        }
        return false;
      },
      "the cursor on Cinder Darts"));
  editor.send("\r");
  ASSERT_TRUE(editor.until([&] { return session.trimmedRow(8).starts_with(" 6»" + name20(item) + "│"); },
                           "slot 6 holding " + name20(item)));
}

// The items at positions 22 to 42 of the index order: page 2 of the browser.
constexpr std::array<int, 21> kPage2 = {110, 17, 85, 19, 16, 20, 86, 419, 18, 504, 479,
                                        12, 64, 108, 100, 41, 6, 105, 5, 102, 65};

std::string repeated(const char* utf8, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += utf8;
  return text;
}

bool bitSet(unsigned mask, int n) { return ((mask >> n) & 1U) != 0; }

TEST_F(InventoryRun, OneBrowserPageAsTheTerminalShowsIt) {
  TerminalSession& session = editor.session;
  ASSERT_TRUE(editor.started());
  const int item = sample::item::kHumanMookHammer;  // only some races may use it
  const auto record = sample::itemRecord(item);

  // Put the item into empty slot 6 by hand, then Ins opens the browser on it.
  editor.send("\t");
  ASSERT_TRUE(inventoryShown());
  for (int i = 0; i < 5; ++i) session.pressKey(VTERM_KEY_DOWN);
  ASSERT_TRUE(cursorOn(6));
  editor.send("/1\r" + std::to_string(item) + "\r");
  ASSERT_TRUE(slotShows(6, item, {item, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  session.pressKey(VTERM_KEY_INS);
  ASSERT_TRUE(browserShown());
  ASSERT_TRUE(panelRecord(27)) << "item 20 stands at position 27 of the index order";

  // The frame, its scroll track and the mark.
  EXPECT_EQ(session.rowText(1, 23, 56), "╔" + repeated("═", 31) + "╦╕");
  EXPECT_EQ(session.rowText(23, 23, 56), "╚" + repeated("═", 31) + "╩╛");
  for (int row = 2; row <= 22; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_EQ(session.cell(row, 23).text, "║");
    EXPECT_EQ(session.cell(row, 55).text, "║");
    EXPECT_EQ(session.cell(row, 56).text, row == 2 ? "≡" : "│") << "27 x 21 / 570 is below 1: the mark is on row 2";
    EXPECT_EQ(session.cell(row, 56).fg, 7);
  }

  // List rows: number and category prefix, the name, the cursor row in its colours.
  for (int o = 1; o <= 21; ++o) {
    SCOPED_TRACE("list row " + std::to_string(o));
    const int n = kPage2[static_cast<std::size_t>(o - 1)];
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "[%3d|%2d] ", n, sample::itemRecord(n)[56]);
    EXPECT_EQ(session.rowText(o + 1, 24, 54), std::string(prefix) + name20(n) + "  ");
    const bool cursor = o == 6;
    EXPECT_EQ(session.cell(o + 1, 24).fg, cursor ? 14 : 12);
    EXPECT_EQ(session.cell(o + 1, 54).bg, cursor ? shownBackground(4) : shownBackground(1));
  }

  // The compact panel.
  char weight[16], armour[16];
  std::snprintf(weight, sizeof weight, "Weight:%5.1f", record[36] / 10.0);
  std::snprintf(armour, sizeof armour, "Armor AC: -%3d", record[64]);
  EXPECT_EQ(session.rowText(2, 63, 75), "Page  2 Of 28");
  EXPECT_EQ(session.rowText(4, 58, 77), "  I t e m   I n f o ");
  EXPECT_EQ(session.rowText(5, 58, 77), "  # of Records: 570 ");
  EXPECT_EQ(session.rowText(6, 58, 70), "Sorting is On");
  EXPECT_EQ(session.rowText(10, 58, 69), weight);
  EXPECT_EQ(session.rowText(11, 58, 71), armour);
  EXPECT_EQ(session.rowText(12, 58, 72), "(May Not Apply)");
  const unsigned raceMask = record[52] | record[53] << 8, sexMask = record[54];
  const unsigned classMask = record[50] | record[51] << 8;
  EXPECT_EQ(session.rowText(8, 58, 72), "HEDGHFLDFRM  MF");
  EXPECT_EQ(session.rowText(9, 58, 71), "FMPTRABPVBLSMN");
  for (int n = 0; n <= 10; ++n) EXPECT_EQ(session.cell(8, 58 + n).fg, bitSet(raceMask, n) ? 15 : 7) << "race " << n;
  for (int n = 0; n <= 1; ++n) EXPECT_EQ(session.cell(8, 71 + n).fg, bitSet(sexMask, n) ? 15 : 7) << "sex " << n;
  for (int n = 0; n <= 13; ++n) EXPECT_EQ(session.cell(9, 58 + n).fg, bitSet(classMask, n) ? 15 : 7) << "class " << n;

  // The record dump, decimal and then hexadecimal.
  const auto dumpCell = [&](int k) {
    return session.rowText(15 + (k - 1) / 6, 57 + 4 * ((k - 1) % 6), 60 + 4 * ((k - 1) % 6));
  };
  for (int k = 1; k <= 52; ++k) {
    char cell[8];
    std::snprintf(cell, sizeof cell, "%3d ", record[static_cast<std::size_t>(19 + k)]);
    EXPECT_EQ(dumpCell(k), cell) << "property byte " << k;
  }
  const auto hexCell = [&](int k) {
    char cell[8];
    std::snprintf(cell, sizeof cell, " %02X ", record[static_cast<std::size_t>(19 + k)]);
    return std::string(cell);
  };
  editor.send("H");
  ASSERT_TRUE(editor.until([&] { return dumpCell(52) == hexCell(52) && dumpCell(1) == hexCell(1); },
                           "the dump in hexadecimal"));
  for (int k = 1; k <= 52; ++k) EXPECT_EQ(dumpCell(k), hexCell(k)) << "property byte " << k;

  // The wide view: written-out tables, an arrow after the character's own race, sex and
  // class (Brannoc is a male human fighter), each entry bright when it may use the item.
  const auto character = sample::character(0, 1);
  ASSERT_EQ(character.race(), 0);
  ASSERT_EQ(character.sex(), 0);
  ASSERT_EQ(character.characterClass(), 0);
  editor.send("W");
  ASSERT_TRUE(editor.until([&] { return session.rowText(1, 57, 68) == "Human     «∞"; }, "the wide view"));
  const std::array<const char*, 11> races = {"Human     ", "Elf       ", "Dwarf     ", "Gnome     ",
                                             "Hobbit    ", "Faerie    ", "Lizardman ", "Dracon    ",
                                             "Felpurr   ", "Rawulf    ", "Mook      "};
  const std::array<const char*, 14> classes = {"Fighter  ", "Mage     ", "Priest   ", "Thief    ", "Ranger   ",
                                               "Alchemist", "Bard     ", "Psionic  ", "Valkyrie ", "Bishop   ",
                                               "Lord     ", "Samurai  ", "Monk     ", "Ninja    "};
  for (int n = 0; n <= 10; ++n) {
    SCOPED_TRACE(races[static_cast<std::size_t>(n)]);
    EXPECT_EQ(session.rowText(n + 1, 57, 68), std::string(races[static_cast<std::size_t>(n)]) + (n == 0 ? "«∞" : "  "));
    EXPECT_EQ(session.cell(n + 1, 57).fg, bitSet(raceMask, n) ? 15 : 7);
  }
  EXPECT_EQ(session.cell(1, 67).fg, session.cell(1, 57).fg) << "the arrow takes its entry's colour";
  EXPECT_EQ(session.rowText(13, 57, 68), "Male      «∞");
  EXPECT_EQ(session.rowText(14, 57, 68), "Female      ");
  for (int n = 0; n <= 13; ++n) {
    SCOPED_TRACE(classes[static_cast<std::size_t>(n)]);
    EXPECT_EQ(session.rowText(n + 1, 70, 80), std::string(classes[static_cast<std::size_t>(n)]) + (n == 0 ? "«∞" : "  "));
    EXPECT_EQ(session.cell(n + 1, 70).fg, bitSet(classMask, n) ? 15 : 7);
  }
  EXPECT_EQ(dumpCell(1), hexCell(1)) << "the dump stays below the wide tables, still in hexadecimal";

  // Esc leaves the browser; the slot keeps what it held.
  editor.send("\x1b");
  ASSERT_TRUE(inventoryShown());
  ASSERT_TRUE(slotShows(6, item, {item, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  editor.send("\x1b");
  ASSERT_TRUE(editor.sheet(1));
}

}  // namespace
}  // namespace e2e
