// The character sheet as the terminal shows it: every cell and colour against the
// record's bytes, the layout's fixed texts, and stepping between characters.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "editor_session.h"
#include "sample_game.h"

namespace e2e {
namespace {

struct SheetCase {
  const char* what;
  int game;
  int index;
  const char* argument;  // as typed on the command line
  const char* shownName;
};

const SheetCase kSheetCases[] = {
    {"FirstCharacterNamedInLowerCase", 0, 1, "game1.dbs", "GAME1.DBS"},
    {"SpellCaster", 0, 2, "GAME1.DBS", "GAME1.DBS"},
    {"ThousandsOfHitPoints", 0, 3, "GAME1.DBS", "GAME1.DBS"},
    {"SpellPointsPastTheTemplate", 1, 1, "QUEST2.DBS", "QUEST2.DBS"},
    {"ValuesAtTheLimits", 1, 4, "QUEST2.DBS", "QUEST2.DBS"},
    {"FileOfJustTheParty", 2, 1, "camp3.dbs", "CAMP3.DBS"},
};

void PrintTo(const SheetCase& c, std::ostream* out) { *out << c.what; }

class SheetScreen : public testing::TestWithParam<SheetCase> {
 protected:
  SampleGame game_;
};

TEST_P(SheetScreen, ShowsTheRecordCellByCell) {
  const SheetCase& c = GetParam();
  TerminalSession session(editorOptions(game_.dir(), {c.argument}));
  ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();
  for (int i = 2; i <= c.index; ++i) {
    session.send("+");
    ASSERT_TRUE(waitForSheet(session, i)) << session.dump();
  }

  ExpectedScreen expected = expectedSheet(sample::character(c.game, c.index), c.index, kPartySize, c.shownName);
  for (int row = 1; row <= 25; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_EQ(session.rowText(row), expectedRowText(expected, row, session));
    for (int column = 1; column <= 80; ++column) {
      const ExpectedCell& want = expected[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
      ScreenCell got = session.cell(row, column);
      EXPECT_TRUE(got.fg == want.fg && got.bg == shownBackground(want.bg))
          << "column " << column << " '" << got.text << "': DOS " << got.fg << " on " << got.bg << ", want "
          << want.fg << " on " << want.bg;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(SampleCharacters, SheetScreen, testing::ValuesIn(kSheetCases),
                         [](const testing::TestParamInfo<SheetCase>& param) { return param.param.what; });

// The same sheet as literal text, so the layout can be read here without the model.
TEST(SheetLayout, FirstCharacterOfTheFirstGame) {
  SampleGame game;
  TerminalSession session(editorOptions(game.dir(), {"GAME1.DBS"}));
  ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();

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
  SampleGame game;
  TerminalSession session(editorOptions(game.dir(), {"GAME1.DBS"}));
  ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();

  struct Step {
    const char* keys;
    int index;  // the character shown afterwards
  };
  // "-" on the first and "+" on the last character change nothing (no wrap-around): the
  // key after them shows where they left the index.
  const Step steps[] = {{"+", 2}, {"-", 1}, {"-+", 2}, {"++", 4}, {"+-", 3}, {"--", 1}};
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string("keys ") + step.keys);
    session.send(step.keys);
    ASSERT_TRUE(waitForSheet(session, step.index)) << session.dump();
    EXPECT_EQ(session.rowText(1, 1, 13),
              "[" + std::to_string(step.index) + "/4] " + sample::character(0, step.index).name());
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
    SampleGame game;
    TerminalSession session(editorOptions(game.dir(), {"GAME1.DBS"}));
    ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();
    arrow.press(session);
    EXPECT_TRUE(session.waitForRow(24, "Enter Number for Hit Points:?")) << session.dump();
  }
}

}  // namespace
}  // namespace e2e
