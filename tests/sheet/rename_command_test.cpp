// C on the sheet: the name typed on the bottom rows, kept when it fits, refused with its
// reason when not, and the title showing it at once.
#include "sheet/rename_command.h"

#include <gtest/gtest.h>

#include <string>

#include "console/scripted_backend.h"
#include "sheet/record_fixture.h"
#include "sheet/sheet_loop.h"
#include "state/editor_state.h"

namespace sheet {
namespace {

using namespace std::string_literals;

TEST(RenameCharacter, KeepsANameThatFitsAndRefusesOneThatDoesNot) {
  struct Case {
    const char* name;
    std::string typed;       // code-page bytes, as the console delivers them; "\x1b" is Esc
    std::string field;       // the name field after it; empty: unchanged
    std::string notice;
  };
  const Case cases[] = {
      {"fits", "Bob\r", "Bob\0\0\0\0"s, ""},
      {"seven characters", "Thorgal\r", "Thorgal", ""},
      {"a code-page letter", "J\x94rg\r", "J\x94rg\0\0\0"s, ""},
      {"blanks around it are dropped", "  Bob  \r", "Bob\0\0\0\0"s, ""},
      {"too long", "Thorgal1\r", "", "Name kept: \"Thorgal1\" is 8 characters long, the field holds 7"},
      {"too long, in UTF-8 for the notice", "J\x94rgensen\r", "",
       "Name kept: \"Jörgensen\" is 9 characters long, the field holds 7"},
      {"Enter alone", "\r", "", ""},
      {"blanks alone", "   \r", "", ""},
      {"Esc", "Bob\x1b", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data::CharacterRecord record = sheet_test::patternedRecord();
    record.setName("Al\0\0\0\0\0"s);
    data::CharacterRecord expected = record;
    for (std::size_t i = 0; i < c.field.size(); ++i) expected.bytes[i] = static_cast<std::uint8_t>(c.field[i]);
    console::ScriptedBackend keys;
    console::Console con(keys);
    keys.type(c.typed);
    EXPECT_EQ(renameCharacter(con, record), c.notice);
    sheet_test::expectSameBytes(expected, record);
    EXPECT_EQ(keys.shown().rowText(23).substr(0, 17), "Enter New Name:? ");
  }
}

// The title shows the new name at the first redraw; a refusal stands on the bottom row.
TEST(RenameCharacter, TheSheetShowsTheNewNameAndTheRefusal) {
  app::EditorState state;
  state.party.records[0].setName("Al\0\0\0\0\0"s);
  console::ScriptedBackend keys;
  console::Console con(keys);
  keys.type("C").typeLine("Zo\x89");
  EXPECT_THROW(runSheet(con, state), console::InputClosed);
  EXPECT_EQ(keys.shown().rowText(1).substr(0, 10), "[1/4] Zo\x89"s + '\0');
  keys.type("C").typeLine("Zoe-Louise");
  EXPECT_THROW(runSheet(con, state), console::InputClosed);
  EXPECT_EQ(keys.shown().rowText(1).substr(0, 9), "[1/4] Zo\x89");
  EXPECT_EQ(keys.shown().rowText(25).substr(0, 62), "Name kept: \"Zoe-Louise\" is 10 characters long, the field holds");
}

}  // namespace
}  // namespace sheet
