// Skill editor: the menu on row 23, its prompts on rows 24 and 25, and the four ways of
// writing the 34 skill bytes. Skill numbers follow the groups of the skill table.
#include "sheet/skill_editor.h"

#include <string>
#include <string_view>

#include "console/key_table.h"
#include "console/row_prompt.h"
#include "console/screen_loop.h"
#include "data/field_ranges.h"
#include "sheet/refused_number.h"
#include "state/tables.h"

namespace sheet {

namespace {

using app::SkillTable;
using data::CharacterRecord;

using console::KeyCode;
using console::Next;
using console::prompt_row::kFollowUp;
using console::prompt_row::kNumber;
namespace range = data::range;

bool storable(int value) { return range::kSkillLevel.holds(value); }

// One skill set alone is never set to 0, which would make the character forget it.
constexpr data::FieldRange kOneSkillLevel{1, range::kSkillLevel.high};

void setSkill(CharacterRecord& record, int n, int value) {
  record.setByte(CharacterRecord::skillOffset(n), static_cast<std::uint8_t>(value));
}

// Enter alone, Esc or the prompt's -1 leaves every skill as it was; a number in range
// goes to the mode's step, and one outside it is said.
template <typename Step>
Next askThen(RecordContext& c, std::string_view prompt, Step step) {
  const auto value = console::askNumberOnRow(c.con, kNumber, prompt);
  if (!value || *value == -1) return Next::kLeave;
  if (storable(*value)) {
    step(*value);
  } else {
    c.refused = refusedNumber(*value, range::kSkillLevel, "skills");
  }
  return Next::kLeave;
}

template <int group>
Next askGroup(RecordContext& c, KeyCode) {
  const std::string prompt = "Max Abilities Group #" + std::to_string(group) + " [max=100] [-1=abort] to:";
  return askThen(c, prompt, [&](int value) { maxSkillGroup(c.record, group, value); });
}

Next askAll(RecordContext& c, KeyCode) {
  return askThen(c, "Max All Abilities [max=100] [-1=abort] to:",
                 [&](int value) { maxAllSkills(c.record, value); });
}

Next askKnown(RecordContext& c, KeyCode) {
  return askThen(c, "Raise Abilities that are Known [max=100] [-1=abort] to:",
                 [&](int value) { raiseKnownSkills(c.record, value); });
}

Next askOne(RecordContext& c, KeyCode) {
  c.refused = editOneSkill(c.con, c.record);
  return Next::kLeave;
}

using console::keyRow;

constexpr std::string_view kGroupNote = "Every skill of the area to one value";

// The menu's keys by upper-cased character; the labels are as the question shows them.
constexpr auto kMenu = console::keyRows(
    keyRow('1', "1-4", askGroup<1>, kGroupNote), keyRow('2', "1-4", askGroup<2>, kGroupNote),
    keyRow('3', "1-4", askGroup<3>, kGroupNote), keyRow('4', "1-4", askGroup<4>, kGroupNote),
    keyRow('A', "A", askAll, "Every skill to one value"), keyRow('R', "R", askKnown, "The skills already known to one value"),
    keyRow('I', "I", askOne, "One skill, by its number"), console::keyReferenceRow<RecordContext>(),
    // Any other key returns to the sheet with nothing changed.
    console::otherKeysRow<Next::kLeave, RecordContext>());

constexpr std::string_view kMenuQuestion =
    "Enter Area to max [1-4] or [A]ll or [I]ndividually or [R]aise Only Known:";

void drawMenu(RecordContext& c) { console::showQuestion(c.con, kMenuQuestion); }

}  // namespace

std::string editSkills(console::Console& console, CharacterRecord& record) {
  RecordContext context{console, record};
  console::runScreen(console, skillMenuKeys(), context, {drawMenu}, console::KeyRead::kUpperCaseChar);
  return context.refused;
}

std::span<const console::KeyBinding<RecordContext>> skillMenuKeys() { return kMenu; }

void maxSkillGroup(CharacterRecord& record, int group, int value) {
  if (group < 1 || group > SkillTable::kGroupCount || !storable(value)) return;
  const int first = SkillTable::firstSkillOf(group);
  for (int n = first; n < first + SkillTable::groupSize(group); ++n) setSkill(record, n, value);
}

void maxAllSkills(CharacterRecord& record, int value) {
  if (!storable(value)) return;
  for (int n = 1; n <= data::kSkillCount; ++n) setSkill(record, n, value);
}

void raiseKnownSkills(CharacterRecord& record, int value) {
  if (!storable(value)) return;
  for (int n = 1; n <= data::kSkillCount; ++n) {
    if (record.skill(n) != 0) setSkill(record, n, value);
  }
}

std::string editOneSkill(console::Console& console, CharacterRecord& record) {
  console.locate(kNumber, 1);
  // This prompt goes through promptNumber itself, so a refused entry shows it again.
  const auto number = console.promptNumber("Enter # to Edit:");
  if (!number) return {};
  if (!range::kSkillNumber.holds(*number)) return refusedNumber(*number, range::kSkillNumber, "skills");
  const int n = *number;

  console.locate(kFollowUp, 1);
  console.printText("Ability #");
  console.printNumber(n);
  console.printText("=");
  console.printNumber(record.skill(n));
  console.printText(" Now, Enter New Value[-1=abort]:");
  const auto value = console.promptNumber("");
  if (!value || *value == -1) return {};
  if (!kOneSkillLevel.holds(*value)) return refusedNumber(*value, kOneSkillLevel, "skill " + std::to_string(n));
  setSkill(record, n, *value);
  return {};
}

}  // namespace sheet
