// Every number prompt of the program, reached from the sheet by its keys: Enter alone and
// Esc (after digits, or after a refused entry) change nothing in any record.
#include <gtest/gtest.h>

#include <string>

#include "console/key_table.h"
#include "console/scripted_backend.h"
#include "sheet/record_fixture.h"
#include "sheet/sheet_loop.h"
#include "state/editor_state.h"

namespace {

// The keys that bring up one prompt, from the sheet, and those that leave the screen
// the answer returns to ("" when that is the sheet itself).
struct Prompt {
  const char* name;
  const char* keys;
  const char* leave;
};

constexpr Prompt kPrompts[] = {
    {"hit points", "H", ""},
    {"strength", "S", ""},
    {"intelligence", "I", ""},
    {"piety", "P", ""},
    {"vitality", "V", ""},
    {"dexterity", "D", ""},
    {"speed", "E", ""},
    {"personality", "R", ""},
    {"karma", "K", ""},
    {"max stats", "M", ""},
    {"fire", "LF", ""},
    {"water", "LW", ""},
    {"air", "LA", ""},
    {"earth", "LE", ""},
    {"eye", "LY", ""},
    {"cross", "LC", ""},
    {"skill group 1", "A1", ""},
    {"skill group 2", "A2", ""},
    {"skill group 3", "A3", ""},
    {"skill group 4", "A4", ""},
    {"all skills", "AA", ""},
    {"known skills", "AR", ""},
    {"skill number", "AI", ""},
    {"one skill's value", "AI12\r", ""},
    {"party size", "#", ""},
    {"slot byte number", "\t/", "\x1b"},
    {"slot byte value", "\t/5\r", "\x1b"},
    {"slot byte 7", "\t7", "\x1b"},
    {"slot byte 8", "\t8", "\x1b"},
    {"end slot of a run", "\tA", "\x1b"},
};

struct Answer {
  const char* name;
  const char* typed;
};

constexpr Answer kAnswers[] = {
    {"Enter alone", "\r"},
    {"blanks only", "   \r"},
    {"Esc after digits", "42\x1b"},
    {"Esc after a refused entry", "abc\r\x1b"},
};

TEST(NumberPrompts, NothingTypedAndEscChangeNothing) {
  for (const Prompt& prompt : kPrompts) {
    for (const Answer& answer : kAnswers) {
      SCOPED_TRACE(std::string(prompt.name) + " / " + answer.name);
      console::ScriptedBackend keys;
      console::Console con(keys);
      app::EditorState state;
      for (auto& record : state.party.records) record = sheet_test::patternedRecord();
      const data::PartyRecords before = state.party.records;
      keys.type(prompt.keys + 1).type(answer.typed).type(prompt.leave);

      sheet::SheetContext context{con, state};
      const console::KeyCode key{static_cast<std::uint8_t>(prompt.keys[0])};
      EXPECT_NO_THROW(console::dispatch(sheet::sheetCommands(), key, context));

      EXPECT_TRUE(keys.exhausted());
      EXPECT_EQ(state.party.partySize, 4);
      for (std::size_t i = 0; i < state.party.records.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i + 1));
        sheet_test::expectSameBytes(before[i], state.party.records[i]);
      }
    }
  }
}

}  // namespace
