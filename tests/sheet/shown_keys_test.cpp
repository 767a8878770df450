// The keys the sheet and its menus show against their key tables: every key a screen
// shows has a row, and every row with a label is shown by it, read off the drawn screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/editor_state.h"
#include "console/code_page_437.h"
#include "console/key_table.h"
#include "console/scripted_backend.h"
#include "sheet/character_sheet.h"
#include "sheet/point_commands.h"
#include "sheet/save_exit_menu.h"
#include "sheet/sheet_loop.h"
#include "sheet/skill_editor.h"

namespace {

using console::KeyCode;

// A key as a screen shows it: "x" in "E[x]it", "1-4" for each of the keys 1 to 4.
struct ShownKey {
  KeyCode key;
  std::string label;
};
using ShownKeys = std::vector<ShownKey>;

struct NamedKey {
  std::string_view name;
  KeyCode key;
};
constexpr NamedKey kNamedKeys[] = {{"Tab", console::key::kTab}, {"Esc", console::key::kEsc}};

// The screens compare keys upper-cased, so "[y]" names the key Y.
KeyCode keyOf(char shown) { return console::toUpper(static_cast<std::uint8_t>(shown)); }

void addKeys(std::string_view shown, ShownKeys& keys) {
  for (const NamedKey& named : kNamedKeys) {
    if (shown == named.name) {
      keys.push_back({named.key, std::string(shown)});
      return;
    }
  }
  if (shown.size() == 3 && shown[1] == '-') {  // a range such as "1-4"
    for (char c = shown[0]; c <= shown[2]; ++c) keys.push_back({keyOf(c), std::string(shown)});
    return;
  }
  for (char c : shown) {  // one key, or a list of them such as "HLA SIPVDERK"
    if (c != ' ') keys.push_back({keyOf(c), std::string(1, c)});
  }
}

// Every "[...]" of the text.
ShownKeys bracketedKeys(std::string_view text) {
  ShownKeys keys;
  for (std::size_t open = text.find('['); open != std::string_view::npos; open = text.find('[', open + 1)) {
    const std::size_t close = text.find(']', open);
    if (close == std::string_view::npos) break;
    addKeys(text.substr(open + 1, close - open - 1), keys);
  }
  return keys;
}

// The keys a command line shows outside brackets: "Esc=Save/Exit Menu", "?=Help", and
// "+/-" on its own, between the "∙" that part the commands.
ShownKeys unbracketedKeys(std::string_view line) {
  constexpr std::string_view kSeparator = "∙";
  ShownKeys keys;
  std::size_t start = 0;
  while (start <= line.size()) {
    const std::size_t end = std::min(line.find(kSeparator, start), line.size());
    const std::string_view item = line.substr(start, end - start);
    start = end + kSeparator.size();
    if (item.find('[') != std::string_view::npos) continue;
    if (const std::size_t equals = item.find('='); equals != std::string_view::npos) {
      addKeys(item.substr(0, equals), keys);
    } else if (item.size() == 3 && item[1] == '/') {
      addKeys(item.substr(0, 1), keys);
      addKeys(item.substr(2, 1), keys);
    }
  }
  return keys;
}

void append(ShownKeys& to, const ShownKeys& more) { to.insert(to.end(), more.begin(), more.end()); }

// Row r of the screen, columns first to last, as UTF-8.
std::string shownText(const console::Console& con, int row, int first = 1, int last = console::kColumns) {
  return cp437::toUtf8(con.screen().rowText(row, first, last));
}

ShownKeys bracketedKeysOfScreen(const console::Console& con) {
  ShownKeys keys;
  for (int row = 1; row <= console::kRows; ++row) append(keys, bracketedKeys(shownText(con, row)));
  return keys;
}

template <typename Context>
void expectTableMatchesScreen(std::span<const console::KeyBinding<Context>> table, const ShownKeys& shown) {
  for (const ShownKey& s : shown) {
    EXPECT_TRUE(console::hasBinding(table, s.key)) << "\"" << s.label << "\" is shown but no row has key " << s.key;
  }
  for (const console::KeyBinding<Context>& row : table) {
    if (row.label.empty()) continue;
    const bool isShown = std::ranges::any_of(shown, [&](const ShownKey& s) { return s.key == row.key && s.label == row.label; });
    EXPECT_TRUE(isShown) << "the row of key " << row.key << " says it is shown as \"" << row.label << "\"";
  }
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
  sheet::editSpellPoints(con, state.current());
  expectTableMatchesScreen(sheet::realmQuestionKeys(), bracketedKeysOfScreen(con));
}

TEST_F(ShownKeysTest, SkillMenuShowsItsKeys) {
  keys.type("\x1b");
  sheet::editSkills(con, state.current());
  expectTableMatchesScreen(sheet::skillMenuKeys(), bracketedKeysOfScreen(con));
}

TEST_F(ShownKeysTest, SaveMenuShowsItsKeys) {
  keys.type(" ");  // any other key: back to the sheet, nothing written
  sheet::runSaveExitMenu(con, state);
  expectTableMatchesScreen(sheet::saveMenuKeys(), bracketedKeysOfScreen(con));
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<KeyCode> got;
    for (const ShownKey& s : c.keys) got.push_back(s.key);
    EXPECT_EQ(got, c.want);
  }
}

}  // namespace
