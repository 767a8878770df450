// The character sheet as the terminal shows it: a few cells and colours of every sample
// character, worked out from its record by hand, the layout's fixed texts, and stepping
// between characters.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string_view>
#include <vector>

#include "support/editor_run.h"
#include "support/screen_text.h"

namespace e2e {
namespace {

using test_support::codePoints;

// A text that stands on a row from a column on.
struct Shown {
  int row;
  int column;
  std::string_view text;
};

// The DOS colours of one cell.
struct Coloured {
  int row;
  int column;
  int fg;
  int bg;
};

struct SheetCase {
  const char* what;
  const char* argument;  // as typed on the command line
  int index;             // reached with "+" from character 1
  std::vector<Shown> shown;
  std::vector<Coloured> colours;
};

// Skill numbers are yellow (14), their mark blue (9), names grey (7), values red on light
// grey (4 on 15), all on the blue background 9.
const SheetCase kSheetCases[] = {
    {"FirstCharacterNamedInLowerCase", "game1.dbs", 1,
     {{1, 1, "[1/4] Brannoc"},
      {1, 25, "Saved Game:GAME1.DBS"},
      {10, 1, "░        [K]arma: 4   ░"},
      {15, 61, "28∞Scribe        20"},
      {21, 61, "34∞Kirijutsu      5"}},
     {{21, 79, 4, 15}, {21, 63, 9, 9}}},
    {"SpellCaster", "GAME1.DBS", 2,
     {{1, 1, "[2/4] Ysolde "},
      {2, 26, "──Elf─────────Female────Mage───"},
      {4, 1, "░ [I]ntelligence: 18  ░"},
      {7, 25, "│ [F]ire:  24«»  30"},
      {8, 25, "│[W]ater:  10«»  12"},
      {8, 45, "  E[y]e:   5«»   9 │"},
      {13, 41, "20∞Reflextion    40"}},
     {{13, 42, 14, 9}, {13, 43, 9, 9}, {13, 45, 7, 9}, {13, 59, 4, 15}, {7, 36, 7, 9}}},
    {"ThousandsOfHitPoints", "GAME1.DBS", 3,
     {{1, 1, "[3/4] Tumb   "},
      {2, 26, "──Dwarf───────Male──────Priest"},
      {3, 25, "[H]it Points: 12,345/12,345"},
      {5, 1, "░        [P]iety: 17  ░"},
      {7, 45, "[E]arth:   8«»   8 │"},
      {9, 45, "[C]ross:  40«»  45 │"},
      {20, 61, "33∞Thaumhurgy    10"}},
     {{3, 40, 7, 9}, {20, 78, 4, 15}}},
    // 12000 and 15000 overflow "####": the rest of the row moves right, over the title
    // box's left edge and into its rule.
    {"SpellPointsPastTheTemplate", "QUEST2.DBS", 1,
     {{1, 1, "[1/4] Orvanel"},
      {1, 25, "Saved Game:QUEST2.DBS"},
      {2, 26, "──Faerie──────Female────Bishop──"},
      {8, 45, "  E[y]e:%12000«»%15000 │-=-=-=-=-=-¿"},
      {9, 45, "[C]ross:  99«»  99 │"},
      {16, 41, "23∞Power Strike  75"}},
     {{8, 53, 7, 9}, {16, 58, 4, 15}}},
    // Race 11, sex 2 and class 14 show nothing; a name padded with zero bytes shows
    // blanks; -3 hit points keep their sign; 32767 and 10000 overflow the spell template
    // and lose their last digit under the right-hand realm.
    {"ValuesAtTheLimits", "QUEST2.DBS", 4,
     {{1, 1, "[4/4] Zz     "},
      {2, 1, "────────────────────────────────────────────────────────────────────────────────"},
      {3, 1, "░     [S]trength: 255 ░ [H]it Points:     -3/32,767"},
      {4, 1, "░ [I]ntelligence: 0   ░"},
      {7, 25, "│ [F]ire:  -1«»%3276[E]arth:   0«»   0 │"},
      {8, 25, "│[W]ater:   0«»%1000  E[y]e:   0«»   0 │"},
      {9, 25, "│  [A]ir:9999«»9999"},
      {12, 1, " 1∞Wand/Dagger  255"},
      {13, 1, " 2∞Sword          0"},
      {21, 61, "34∞Kirijutsu    255"}},
     {{13, 17, 4, 15}, {13, 19, 4, 15}, {13, 16, 7, 9}}},
    // The whole file is the party: its records start at byte 0.
    {"FileOfJustTheParty", "camp3.dbs", 1,
     {{1, 1, "[1/4] Rawk   "},
      {1, 25, "Saved Game:CAMP3.DBS"},
      {2, 26, "──Rawulf──────Male──────Lord───"},
      {3, 25, "[H]it Points:    210/   210"},
      {9, 45, "[C]ross:  10«»  10 │"},
      {20, 1, " 9∞Shield        30"}},
     {{20, 19, 4, 15}, {20, 2, 14, 9}}},
};

void PrintTo(const SheetCase& c, std::ostream* out) { *out << c.what; }

class SheetScreen : public testing::TestWithParam<SheetCase> {};

TEST_P(SheetScreen, ShowsTheRecordsValuesWhereTheyBelong) {
  const SheetCase& c = GetParam();
  EditorRun editor({c.argument});
  ASSERT_TRUE(editor.started());
  for (int i = 2; i <= c.index; ++i) {
    editor.send("+");
    ASSERT_TRUE(editor.sheet(i));
  }

  const TerminalSession& session = editor.session;
  for (const Shown& want : c.shown) {
    SCOPED_TRACE("row " + std::to_string(want.row) + " from column " + std::to_string(want.column));
    EXPECT_EQ(session.rowText(want.row, want.column, want.column + codePoints(want.text) - 1), want.text);
  }
  for (const Coloured& want : c.colours) {
    SCOPED_TRACE("row " + std::to_string(want.row) + " column " + std::to_string(want.column));
    const ScreenCell got = session.cell(want.row, want.column);
    EXPECT_EQ(got.fg, want.fg);
    EXPECT_EQ(got.bg, shownBackground(want.bg));
  }
}

INSTANTIATE_TEST_SUITE_P(SampleCharacters, SheetScreen, testing::ValuesIn(kSheetCases),
                         [](const testing::TestParamInfo<SheetCase>& param) { return param.param.what; });

// The same sheet as literal text, so the layout can be read here.
TEST(SheetLayout, FirstCharacterOfTheFirstGame) {
  EditorRun editor;
  ASSERT_TRUE(editor.started());
  const TerminalSession& session = editor.session;

  EXPECT_EQ(session.rowText(1, 1, 24), "[1/4] Brannoc           ");
  EXPECT_EQ(session.rowText(1, 25, 54), "Saved Game:GAME1.DBS     Path:");
  EXPECT_EQ(session.rowText(2, 26, 56), "──Human───────Male──────Fighter");
  EXPECT_EQ(session.rowText(3), "░     [S]trength: 17  ░ [H]it Points:     85/    92              ?  Vallokar 7 ¿");
  EXPECT_EQ(session.rowText(4, 1, 23), "░ [I]ntelligence: 8   ░");
  EXPECT_EQ(session.rowText(5, 25, 64), "│          Spe[L]l Level Points        │");
  EXPECT_EQ(session.rowText(7, 25, 64), "│ [F]ire:   0«»   0 [E]arth:   0«»   0 │");
  EXPECT_EQ(session.rowText(11, 28, 50), "──Special [A]bilities──");
  EXPECT_EQ(session.rowText(12), " 1∞Wand/Dagger   45 11∞Swimming       0 19∞Firearms       0 25∞Artifacts      0 ");
  EXPECT_EQ(session.rowText(21, 1, 19), "10∞Hands/Feet     8");
  EXPECT_EQ(session.rowText(22, 1, 12), "Commands:───");
  EXPECT_EQ(session.trimmedRow(23), kSheetCommands1);
  EXPECT_EQ(session.trimmedRow(24), kSheetCommands2);
  EXPECT_EQ(session.trimmedRow(25), "");

  struct Colour {
    int row, column;
    const char* text;
    int fg, bg;
  };
  const Colour colours[] = {
      {12, 2, "1", 14, 9},   // skill number
      {12, 3, "∞", 9, 9},    // its mark
      {12, 4, "W", 7, 9},    // skill name
      {12, 16, " ", 7, 9},   // the blank before the value
      {12, 18, "4", 4, 15},  // skill value
      {13, 17, " ", 4, 15},  // leading blank of a value is coloured too
      {25, 40, " ", 7, 9},   // the cleared screen
  };
  for (const Colour& want : colours) {
    SCOPED_TRACE("row " + std::to_string(want.row) + " column " + std::to_string(want.column));
    ScreenCell got = session.cell(want.row, want.column);
    EXPECT_EQ(got.text, want.text);
    EXPECT_EQ(got.fg, want.fg);
    EXPECT_EQ(got.bg, shownBackground(want.bg));
    EXPECT_FALSE(got.bold);
    EXPECT_FALSE(got.reverse);
  }
}

TEST(SheetKeys, PlusAndMinusStepThroughTheParty) {
  EditorRun editor;
  ASSERT_TRUE(editor.started());

  struct Step {
    const char* keys;
    const char* title;  // the start of row 1 afterwards
  };
  // "-" on the first and "+" on the last character change nothing (no wrap-around): the
  // key after them shows where they left the index.
  const Step steps[] = {{"+", "[2/4] Ysolde "}, {"-", "[1/4] Brannoc"}, {"-+", "[2/4] Ysolde "},
                        {"++", "[4/4] Kesk   "}, {"+-", "[3/4] Tumb   "}, {"--", "[1/4] Brannoc"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string("keys ") + step.keys);
    editor.send(step.keys);
    const int index = step.title[1] - '0';
    ASSERT_TRUE(editor.sheet(index));
    EXPECT_EQ(editor.session.rowText(1, 1, 13), step.title);
  }
}

// An arrow arrives as code 0 and its scan code; on the sheet the Up arrow's scan code,
// "H", opens the hit-point prompt. The terminal sends the arrow in the form the program
// asked for (application cursor keys); the other form is what terminals send that
// ignore that request.
TEST(SheetKeys, UpArrowActsAsItsScanCode) {
  struct Arrow {
    const char* what;
    std::function<void(TerminalSession&)> press;
  };
  const Arrow arrows[] = {
      {"as the terminal sends it", [](TerminalSession& s) { s.pressKey(VTERM_KEY_UP); }},
      {"as CSI A", [](TerminalSession& s) { s.send("\x1b[A"); }},
  };
  for (const Arrow& arrow : arrows) {
    SCOPED_TRACE(arrow.what);
    EditorRun editor;
    ASSERT_TRUE(editor.started());
    arrow.press(editor.session);
    EXPECT_TRUE(editor.row(24, "Enter Number for Hit Points:?"));
  }
}

}  // namespace
}  // namespace e2e
