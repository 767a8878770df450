// Numbers the sheet's prompts refuse, typed from the sheet: the bottom row says what was
// refused and the range until the next key, and no record changes. The prompts' own ways
// out (Enter alone, Esc, the -1 the prompt offers) say nothing.
#include <gtest/gtest.h>

#include <string>

#include "console/scripted_backend.h"
#include "sample_game.h"
#include "sheet/sheet_loop.h"
#include "state/editor_state.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"

namespace sheet {
namespace {

// One sheet, loaded once per test, is driven by typed keys, and its bottom row is compared with
// the row captured before any key. SetUp records that idle row as the yardstick; sheetRowAfter
// then feeds keys and reads a row back. The state carries over from one call to the next, so a
// test that goes through many inputs compares records with a copy taken just before each.
class RefusedValues : public ::testing::Test {
 protected:
  void SetUp() override {
    sample::writeSampleGame(temp.path());
    state.savedGame.saveFileName = (temp.path() / "GAME1.DBS").string();
    app::loadCharacters(state);
    // With no key typed, the sheet draws itself and throws at its first read, which leaves the
    // untouched screen to take the command line from.
    EXPECT_THROW(runSheet(con, state), console::InputClosed);
    commandLine = keys.shown().rowText(console::kRows);
  }
  // The sheet run on the keys until they run out; the row as the sheet then stood.
  std::string sheetRowAfter(const std::string& typed, int row) {
    keys.type(typed);
    // Running out of keys is the normal end here: the exception leaves the screen as it stood when
    // the sheet asked for one more key.
    EXPECT_THROW(runSheet(con, state), console::InputClosed);
    return keys.shown().rowText(row);
  }

  const test_support::TempDir temp{"refused"};
  app::EditorState state;
  console::ScriptedBackend keys;
  // Declared after keys, which it is built on, so that keys is constructed first and destroyed
  // last.
  console::Console con{keys};
  std::string commandLine;
};

struct Refusal {
  const char* what;
  const char* typed;
  const char* said;  // nullptr: nothing is said, the command line stands
};

// Menu choices are single keys and numbers end with Enter: "A1101\r" is A, area 1, value 101,
// while "AI34\r101\r" gives a skill number and then its value. Where a prompt offers -1 as its way
// out, the refused negative has to be another, such as -2; Piety offers no such exit, so its -1 is
// refused.
constexpr Refusal kRefusals[] = {
    {"hit points 0", "H0\r", "0 is outside 1 to 32767: hit points unchanged"},
    {"hit points below 0", "H-5\r", "-5 is outside 1 to 32767: hit points unchanged"},
    {"Strength 256", "S256\r", "256 is outside 1 to 255: Strength unchanged"},
    {"Intelligence 300", "I300\r", "300 is outside 1 to 255: Intelligence unchanged"},
    {"Piety -1", "P-1\r", "-1 is outside 1 to 255: Piety unchanged"},
    {"Vitality 0", "V0\r", "0 is outside 1 to 255: Vitality unchanged"},
    {"Dexterity 256", "D256\r", "256 is outside 1 to 255: Dexterity unchanged"},
    {"Speed 0", "E0\r", "0 is outside 1 to 255: Speed unchanged"},
    {"Personality 999", "R999\r", "999 is outside 1 to 255: Personality unchanged"},
    {"Karma 1000", "K1000\r", "1000 is outside 1 to 255: Karma unchanged"},
    {"every attribute 0", "M0\r", "0 is outside 1 to 255: attributes unchanged"},
    {"every attribute 256", "M256\r", "256 is outside 1 to 255: attributes unchanged"},
    {"Fire points -2", "LF-2\r", "-2 is outside 0 to 32767: Fire spell points unchanged"},
    {"Eye points -9", "LY-9\r", "-9 is outside 0 to 32767: Eye spell points unchanged"},
    {"a skill area to 101", "A1101\r", "101 is outside 0 to 100: skills unchanged"},
    {"every skill to -2", "AA-2\r", "-2 is outside 0 to 100: skills unchanged"},
    {"the known skills to 101", "AR101\r", "101 is outside 0 to 100: skills unchanged"},
    {"skill number 35", "AI35\r", "35 is outside 1 to 34: skills unchanged"},
    {"skill number 0", "AI0\r", "0 is outside 1 to 34: skills unchanged"},
    {"one skill to 0", "AI5\r0\r", "0 is outside 1 to 100: skill 5 unchanged"},
    {"one skill to 101", "AI34\r101\r", "101 is outside 1 to 100: skill 34 unchanged"},
    {"party size 5", "#5\r", "5 is outside 1 to 4: party size unchanged"},
    {"party size 0", "#0\r", "0 is outside 1 to 4: party size unchanged"},
    {"Enter alone", "H\r", nullptr},
    {"Esc after digits", "S25\x1b", nullptr},
    {"the realm prompt's -1", "LF-1\r", nullptr},
    {"the skill prompt's -1", "A2-1\r", nullptr},
    {"one skill's -1", "AI5\r-1\r", nullptr},
    {"party size, Enter alone", "#\r", nullptr},
};

TEST_F(RefusedValues, TheBottomRowSaysWhatWasRefusedUntilTheNextKey) {
  for (const Refusal& r : kRefusals) {
    SCOPED_TRACE(r.what);
    const data::PartyRecords before = state.party.records;
    const auto size = state.party.partySize;
    // A row is read at full width, so the short message is padded before comparing; commandLine
    // was itself read from the screen and needs none.
    const std::string said = r.said != nullptr ? test_support::padded(r.said) : commandLine;
    EXPECT_EQ(sheetRowAfter(r.typed, console::kRows), said);
    EXPECT_EQ(state.party.records, before);
    // The party size is held apart from the records, so comparing those would not show a change by
    // the # command.
    EXPECT_EQ(state.party.partySize, size);
    EXPECT_EQ(sheetRowAfter(" ", console::kRows), commandLine) << "the next key ends the message";
  }
}

// A value in range says nothing either.
TEST_F(RefusedValues, AValueInRangeSaysNothing) {
  // Values at the edges of their ranges, such as 1 for hit points, 255 for Strength and 0 for Fire
  // points; "A1100" sets area 1 to 100.
  EXPECT_EQ(sheetRowAfter("H1\rS255\rLF0\rA1100\rAI1\r1\r", console::kRows), commandLine);
  EXPECT_EQ(state.party.current().hitPoints(), 1);
}

}  // namespace
}  // namespace sheet
