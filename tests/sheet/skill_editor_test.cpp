// The skill editor run on a scripted console against a patterned record: each menu way
// writes exactly its skill bytes, and refused keys and values leave the record alone.
#include "sheet/skill_editor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/scripted_backend.h"
#include "sheet/record_fixture.h"
#include "support/screen_text.h"

namespace {

using console::ScriptedBackend;
using data::CharacterRecord;

using sheet_test::expectSameBytes;
using test_support::padded;

// Skills 1-3 hold 0, 20 and 90 for the raise-known cases.
CharacterRecord patternedRecord() {
  // The shared fixture fills the whole record and only four skills are overridden here. The other
  // skill bytes keep the fixture's pattern, and the raise-known cases depend on skills 4 to 34 not
  // being 0 in it.
  CharacterRecord record = sheet_test::patternedRecord();
  record.setByte(CharacterRecord::skillOffset(1), 0);
  record.setByte(CharacterRecord::skillOffset(2), 20);
  record.setByte(CharacterRecord::skillOffset(3), 90);
  // The prompt test expects this value on screen as "Ability # 12 = 30", so the two must change
  // together.
  record.setByte(CharacterRecord::skillOffset(12), 30);
  return record;
}

// Both ends are included: 11 and 18 write eight skills.
void setSkills(CharacterRecord& record, int first, int last, std::uint8_t value) {
  for (int n = first; n <= last; ++n) record.setByte(CharacterRecord::skillOffset(n), value);
}

// One run of the editor: script queues the input beforehand, and change turns a copy of the
// starting record into the one expected afterwards.
struct Case {
  const char* name;
  std::function<void(ScriptedBackend&)> script;
  std::function<void(CharacterRecord&)> change;  // none: the record stays as it was
};

// Each case gets its own backend, console and record, so neither leftover keys nor earlier edits
// reach the next one. The expected record is built from the same starting bytes, without using the
// editor.
void runCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedBackend backend;
    console::Console console(backend);
    c.script(backend);
    CharacterRecord record = patternedRecord();
    CharacterRecord expected = record;
    // A case that passes nullptr has an empty function here, and calling that would throw.
    if (c.change) c.change(expected);

    // With the script used up, any further prompt would throw InputClosed.
    EXPECT_NO_THROW(sheet::editSkills(console, record));

    expectSameBytes(expected, record);
    // Input left over means that a prompt was not reached. For "value -1 aborts" an unchanged
    // record alone would also fit an editor that returned right after the 12.
    EXPECT_TRUE(backend.exhausted());
  }
}

// The menu key is typed without Enter, while each of the lines answers one prompt. The closure
// copies the lines but keeps only the pointer to key, so key has to outlive it, as a string
// literal does.
std::function<void(ScriptedBackend&)> keyThen(const char* key, std::vector<std::string> lines) {
  return [key, lines](ScriptedBackend& b) {
    b.type(key);
    for (const std::string& line : lines) b.typeLine(line);
  };
}

// Captured by value because the closure is called after this function has returned.
std::function<void(CharacterRecord&)> skillsTo(int first, int last, std::uint8_t value) {
  return [=](CharacterRecord& r) { setSkills(r, first, last, value); };
}

// The four groups adjoin and together cover skills 1 to 34, so a bound that is off by one shows up
// as a changed neighbour. An entry of 0 is stored, but an empty one is not taken as 0.
TEST(SkillEditor, GroupKeysSetTheirGroupOnly) {
  runCases({
      {"group 1 with 100", keyThen("1", {"100"}), skillsTo(1, 10, 100)},
      {"group 2 with 100", keyThen("2", {"100"}), skillsTo(11, 18, 100)},
      {"group 3 with 100", keyThen("3", {"100"}), skillsTo(19, 24, 100)},
      {"group 4 with 100", keyThen("4", {"100"}), skillsTo(25, 34, 100)},
      {"group 2 with 0", keyThen("2", {"0"}), skillsTo(11, 18, 0)},
      {"group 3 empty entry changes nothing", keyThen("3", {""}), nullptr},
      {"group 4 with -1", keyThen("4", {"-1"}), nullptr},
      {"group 1 with 101", keyThen("1", {"101"}), nullptr},
      {"group 1 letters refused, then 7", keyThen("1", {"zz", "7"}), skillsTo(1, 10, 7)},
  });
}

TEST(SkillEditor, MaxAllSetsEverySkill) {
  runCases({
      {"A with 100", keyThen("A", {"100"}), skillsTo(1, 34, 100)},
      {"a with 55", keyThen("a", {"55"}), skillsTo(1, 34, 55)},
      {"empty entry changes nothing", keyThen("A", {""}), nullptr},
      {"0 stores 0", keyThen("A", {"0"}), skillsTo(1, 34, 0)},
      {"-1 aborts", keyThen("A", {"-1"}), nullptr},
      {"101 aborts", keyThen("A", {"101"}), nullptr},
  });
}

// The entered value replaces known skills even when it is lower: with 50, the starting 0, 20 and
// 90 become 0, 50 and 50.
TEST(SkillEditor, RaiseKnownLeavesUnknownSkillsAtZero) {
  const auto knownTo = [](std::uint8_t value) {
    return [value](CharacterRecord& r) {
      setSkills(r, 2, 34, value);  // skill 1 starts at 0, all others are known
    };
  };
  runCases({
      {"R with 50 on 0, 20, 90", keyThen("R", {"50"}), knownTo(50)},
      {"r with 100", keyThen("r", {"100"}), knownTo(100)},
      {"empty entry changes nothing", keyThen("R", {""}), nullptr},
      {"0 stores 0 in the known ones", keyThen("R", {"0"}), knownTo(0)},
      {"-1 aborts", keyThen("R", {"-1"}), nullptr},
      {"101 aborts", keyThen("R", {"101"}), nullptr},
  });
}

// Unlike the group entries, a value of 0 is refused here. The cases with a single answer show that
// a skill number outside 1 to 34 ends the edit, since a value prompt would run out of input and
// throw.
TEST(SkillEditor, IndividualEditTakesOneToHundred) {
  runCases({
      {"skill 12 to 45", keyThen("I", {"12", "45"}), skillsTo(12, 12, 45)},
      {"i, skill 1 to 1", keyThen("i", {"1", "1"}), skillsTo(1, 1, 1)},
      {"skill 34 to 100", keyThen("I", {"34", "100"}), skillsTo(34, 34, 100)},
      {"value 0 refused", keyThen("I", {"12", "0"}), nullptr},
      {"empty value refused", keyThen("I", {"12", ""}), nullptr},
      {"value 101 refused", keyThen("I", {"12", "101"}), nullptr},
      {"value -1 aborts", keyThen("I", {"12", "-1"}), nullptr},
      {"skill 0: no second prompt", keyThen("I", {"0"}), nullptr},
      {"skill 35: no second prompt", keyThen("I", {"35"}), nullptr},
      {"skill -1: no second prompt", keyThen("I", {"-1"}), nullptr},
      {"skill number letters refused, then 5", keyThen("I", {"q", "5", "9"}), skillsTo(5, 5, 9)},
  });
}

// The digits 0 and 5 lie just outside the group keys 1 to 4. No lines are queued, so a prompt
// after any of these keys would throw.
TEST(SkillEditor, OtherMenuKeysReturnUnchanged) {
  runCases({
      {"5", keyThen("5", {}), nullptr},
      {"0", keyThen("0", {}), nullptr},
      {"Esc", keyThen("\x1b", {}), nullptr},
      {"Enter", keyThen("\r", {}), nullptr},
      {"X", keyThen("X", {}), nullptr},
  });
}

TEST(SkillEditor, ExtendedMenuKeyLeavesItsScanCodeForTheSheet) {
  ScriptedBackend backend;
  console::Console console(backend);
  // An extended key arrives as two characters. The menu takes just the first, which matches no
  // choice, and the second stays queued for the next reader.
  backend.pressExtended(console::scan::kDel);
  CharacterRecord record = patternedRecord();
  const CharacterRecord before = record;

  EXPECT_NO_THROW(sheet::editSkills(console, record));

  expectSameBytes(before, record);
  EXPECT_EQ(console.readChar(), 83);  // "S": the sheet's next command key
}

TEST(SkillEditor, PromptsStandOnTheirRows) {
  struct Screen {
    const char* name;
    std::function<void(ScriptedBackend&)> script;
    // Row number and expected text, without the blanks that fill the rest of the row.
    std::vector<std::pair<int, std::string>> rows;
  };
  const std::string menu =
      "Enter Area to max [1-4] or [A]ll or [I]ndividually or [R]aise Only Known:";
  // An empty text for row 25 requires that row to have been blanked even though no prompt was
  // written there. Typed answers are part of the expected text because the console echoes them.
  const std::vector<Screen> screens = {
      {"group 3", keyThen("3", {"100"}),
       {{23, menu}, {24, "Max Abilities Group #3 [max=100] [-1=abort] to:? 100"}, {25, ""}}},
      {"all", keyThen("A", {"9"}),
       {{23, menu}, {24, "Max All Abilities [max=100] [-1=abort] to:? 9"}, {25, ""}}},
      {"known", keyThen("R", {"9"}),
       {{23, menu}, {24, "Raise Abilities that are Known [max=100] [-1=abort] to:? 9"}, {25, ""}}},
      {"individual", keyThen("I", {"12", "45"}),
       {{23, menu},
        {24, "Enter # to Edit:? 12"},
        {25, "Ability # 12 = 30  Now, Enter New Value[-1=abort]:? 45"}}},
      {"individual, skill out of range", keyThen("I", {"35"}),
       {{23, menu}, {24, "Enter # to Edit:? 35"}, {25, ""}}},
  };
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.name);
    ScriptedBackend backend;
    console::Console console(backend);
    // Marks on the bottom rows show that the editor blanks them first.
    for (int row = 22; row <= 25; ++row) {
      console.locate(row, 1);
      console.printText(std::string(79, '#'));
    }
    s.script(backend);
    CharacterRecord record = patternedRecord();

    sheet::editSkills(console, record);

    for (const auto& [row, text] : s.rows) {
      EXPECT_EQ(console.screen().rowText(row), padded(text)) << "row " << row;
    }
    // Row 22 must keep its marks: the editor may clear only rows 23 to 25, and a scroll by one
    // would have moved the menu line up here.
    EXPECT_EQ(console.screen().rowText(22), padded(std::string(79, '#')));
  }
}

TEST(SkillEditor, RefusedSkillNumberRepeatsItsPrompt) {
  ScriptedBackend backend;
  console::Console console(backend);
  // The letters are refused and asked for again, while the empty line is accepted and ends the
  // edit. A further prompt would find no input, and the exception would fail the test.
  backend.type("I").typeLine("abc").typeLine("");
  CharacterRecord record = patternedRecord();

  sheet::editSkills(console, record);

  // The refusal scrolls the bottom rows up by one: the second try stands on row 25.
  EXPECT_EQ(console.screen().rowText(24), padded("Redo from start"));
  // The first try stood on row 24 and its refusal on row 25. After the scroll the refusal is on
  // row 24, and this prompt has nothing behind it because the second answer was empty.
  EXPECT_EQ(console.screen().rowText(25), padded("Enter # to Edit:? "));
}

}  // namespace
