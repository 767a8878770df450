// The keys the sheet, its menus and the help pager show against their key tables, read
// off the drawn screen, and the keys the help pages document against their screens' tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "browser/item_browser.h"
#include "console/key_table.h"
#include "console/scripted_backend.h"
#include "help/help_pages.h"
#include "inventory/inventory_editor.h"
#include "sheet/character_sheet.h"
#include "sheet/point_commands.h"
#include "sheet/save_exit_menu.h"
#include "sheet/sheet_loop.h"
#include "sheet/skill_editor.h"
#include "state/editor_state.h"
#include "support/shown_keys.h"

namespace {

using console::KeyCode;
using test_support::append;
using test_support::bracketedKeys;
using test_support::commandLineKeys;
using test_support::expectEveryShownKeyHasARow;
using test_support::expectTableMatchesScreen;
using test_support::keyWords;
using test_support::ShownKey;
using test_support::ShownKeys;
using test_support::unbracketedKeys;

std::string shownText(const console::Console& con, int row, int first = 1, int last = console::kColumns) {
  return test_support::shownText(con.screen(), row, first, last);
}

ShownKeys bracketedKeysOfScreen(const console::Console& con) {
  return test_support::keysOnRows(con.screen(), 1, console::kRows, bracketedKeys);
}

// The realm labels of the spell-point box belong to the realm question that L asks.
constexpr int kRealmRows[] = {7, 8, 9};
constexpr int kRealmFirstColumn = 25;
constexpr int kRealmLastColumn = 64;

class ShownKeysTest : public ::testing::Test {
 protected:
  app::EditorState state;
  console::ScriptedBackend keys;
  console::Console con{keys};
};

// Row 1 is left out: its "[1/4]" is the party position, no key.
TEST_F(ShownKeysTest, SheetShowsTheKeysOfItsCommandTable) {
  sheet::drawSheet(con, state);
  ShownKeys shown;
  for (int row = 2; row <= console::kRows; ++row) {
    std::string text = shownText(con, row);
    if (std::ranges::find(kRealmRows, row) != std::end(kRealmRows)) {
      text = shownText(con, row, 1, kRealmFirstColumn - 1) + shownText(con, row, kRealmLastColumn + 1);
    }
    append(shown, bracketedKeys(text));
  }
  for (int row = 23; row <= 24; ++row) append(shown, unbracketedKeys(shownText(con, row)));
  expectTableMatchesScreen(sheet::sheetCommands(), shown);
}

TEST_F(ShownKeysTest, SpellPointBoxShowsTheRealmKeys) {
  sheet::drawSheet(con, state);
  ShownKeys shown;
  for (int row : kRealmRows) append(shown, bracketedKeys(shownText(con, row, kRealmFirstColumn, kRealmLastColumn)));
  expectTableMatchesScreen(sheet::realmQuestionKeys(), shown);
}

TEST_F(ShownKeysTest, RealmQuestionShowsItsKeys) {
  keys.type("\x1b");  // no realm: the question is left on screen
  sheet::editSpellPoints(con, state.party.current());
  expectTableMatchesScreen(sheet::realmQuestionKeys(), bracketedKeysOfScreen(con));
}

TEST_F(ShownKeysTest, SkillMenuShowsItsKeys) {
  keys.type("\x1b");
  sheet::editSkills(con, state.party.current());
  expectTableMatchesScreen(sheet::skillMenuKeys(), bracketedKeysOfScreen(con));
}

TEST_F(ShownKeysTest, SaveMenuShowsItsKeys) {
  keys.type(" ");  // any other key: back to the sheet, nothing written
  sheet::runSaveExitMenu(con, state);
  expectTableMatchesScreen(sheet::saveMenuKeys(), bracketedKeysOfScreen(con));
}

// Every page's hint names the pager's one key of its own; any other key turns the page.
TEST_F(ShownKeysTest, HelpPagesShowThePagersKeys) {
  for (int page = 1; page <= sheet::kHelpPageCount; ++page) {
    SCOPED_TRACE(page);
    keys.type(std::string(static_cast<std::size_t>(page - 1), ' ') + "\x1b");  // Esc leaves the page shown
    sheet::showHelp(con, "ItemOthr.DB");
    expectTableMatchesScreen(sheet::helpPagerKeys(), keyWords(shownText(con, 24)));
  }
}

// The keys the help documents are commands of the screens it documents them for: the
// item menu's list on page 3 and the [C] of page 5 the inventory editor's, the [/] of
// page 4 the browser's, and the [#] of page 6 the sheet's.
TEST(ShownKeys, HelpPagesDocumentKeysTheirScreensHave) {
  ShownKeys itemMenu;
  for (const std::string& line : sheet::helpPageLines(3, "ItemOthr.DB")) append(itemMenu, unbracketedKeys(line));
  for (const std::string& line : sheet::helpPageLines(5, "ItemOthr.DB")) append(itemMenu, bracketedKeys(line));
  std::vector<KeyCode> read;
  for (const ShownKey& s : itemMenu) read.push_back(s.key);
  EXPECT_EQ(read, (std::vector<KeyCode>{'A', '*', '/', '7', '8', 'S', '?', 'C'}));
  expectEveryShownKeyHasARow(inventory::inventoryCommands(), itemMenu);

  ShownKeys browserKeys;
  for (const std::string& line : sheet::helpPageLines(4, "ItemOthr.DB")) append(browserKeys, bracketedKeys(line));
  ASSERT_EQ(browserKeys.size(), 1u);
  EXPECT_EQ(browserKeys[0].key, '/');
  expectEveryShownKeyHasARow(browser::browserKeys(), browserKeys);

  ShownKeys sheetKeys;
  for (const std::string& line : sheet::helpPageLines(6, "ItemOthr.DB")) append(sheetKeys, bracketedKeys(line));
  ASSERT_EQ(sheetKeys.size(), 1u);
  EXPECT_EQ(sheetKeys[0].key, '#');
  expectEveryShownKeyHasARow(sheet::sheetCommands(), sheetKeys);
}

// The reading itself, on texts of each form the screens use.
TEST(ShownKeys, AreReadFromEveryFormOfKeyText) {
  struct Case {
    const char* what;
    ShownKeys keys;
    std::vector<KeyCode> want;
  };
  const Case cases[] = {
      {"a letter in a word, upper-cased", bracketedKeys("E[x]it, Sp[e]ed"), {'X', 'E'}},
      {"a list with a blank", bracketedKeys("Also:[HL A]"), {'H', 'L', 'A'}},
      {"a range", bracketedKeys("max [1-4] or"), {'1', '2', '3', '4'}},
      {"a named key", bracketedKeys("[Tab]=Edit Items"), {console::key::kTab}},
      {"keys before \"=\" and a pair with \"/\"",
       unbracketedKeys("+/-∙\\=Restore∙[M]ax Out∙Esc=Save/Exit Menu∙#=Max # of Chars"),
       {'+', '-', '\\', console::key::kEsc, '#'}},
      {"a list parted by a dot", bracketedKeys("[S·W]=Item Sort/View Toggles"), {'S', 'W'}},
      {"a command of keys alone, by name and by sign",
       unbracketedKeys("Up Dn Esc -/+·Ins=Pull up 4DB"),
       {console::key::kUp, console::key::kDown, console::key::kEsc, '-', '+', console::key::kIns}},
      {"keys run together and a pair of names", unbracketedKeys("78/=Byte Edit·ESC/Tab=Exit"),
       {'7', '8', '/', console::key::kEsc, console::key::kTab}},
      {"dots outside brackets only part commands", commandLineKeys("[S·W]=Sort · H=Hex/Dec"), {'H', 'S', 'W'}},
      {"prose without \"=\" names no key", unbracketedKeys("Insert brings up database"), {}},
      {"key names in running text", keyWords("Hit a key or Esc to Quit"), {console::key::kEsc}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<KeyCode> got;
    for (const ShownKey& s : c.keys) got.push_back(s.key);
    EXPECT_EQ(got, c.want);
  }
}

}  // namespace
