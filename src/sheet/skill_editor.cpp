// Skill editor: the menu on row 23, its prompts on rows 24 and 25, and the four ways of
// writing the 34 skill bytes. Skill numbers follow the groups of the skill table.
#include "sheet/skill_editor.h"

#include <array>
#include <string>
#include <string_view>

#include "app/tables.h"
#include "sheet/row_prompt.h"

namespace sheet {

namespace {

using app::SkillTable;
using data::CharacterRecord;

constexpr int kMenuRow = 23;
constexpr int kPromptRow = 24;
constexpr int kSecondPromptRow = 25;
constexpr int kMaxSkill = 100;

bool storable(int value) { return value >= 0 && value <= kMaxSkill; }

void setSkill(CharacterRecord& record, int n, int value) {
  record.setByte(CharacterRecord::skillOffset(n), static_cast<std::uint8_t>(value));
}

void askGroup(console::Console& console, CharacterRecord& record, std::uint8_t key) {
  const std::string prompt = std::string("Max Abilities Group #") + static_cast<char>(key) +
                             " [max=100] [-1=abort] to:";
  maxSkillGroup(record, key - '0', askNumberOnRow(console, kPromptRow, prompt));
}

void askAll(console::Console& console, CharacterRecord& record, std::uint8_t) {
  maxAllSkills(record, askNumberOnRow(console, kPromptRow, "Max All Abilities [max=100] [-1=abort] to:"));
}

void askKnown(console::Console& console, CharacterRecord& record, std::uint8_t) {
  raiseKnownSkills(record, askNumberOnRow(console, kPromptRow,
                                    "Raise Abilities that are Known [max=100] [-1=abort] to:"));
}

void askOne(console::Console& console, CharacterRecord& record, std::uint8_t) {
  editOneSkill(console, record);
}

struct MenuEntry {
  std::uint8_t key;  // upper case
  void (*run)(console::Console&, CharacterRecord&, std::uint8_t key);
};

constexpr std::array<MenuEntry, 7> kMenu = {{
    {'1', askGroup},
    {'2', askGroup},
    {'3', askGroup},
    {'4', askGroup},
    {'A', askAll},
    {'R', askKnown},
    {'I', askOne},
}};

constexpr std::string_view kMenuQuestion =
    "Enter Area to max [1-4] or [A]ll or [I]ndividually or [R]aise Only Known:";

}  // namespace

void editSkills(console::Console& console, CharacterRecord& record) {
  console.clearBottomRows(3);
  console.locate(kMenuRow, 1);
  console.printText(kMenuQuestion);
  const std::uint8_t key = console::toUpper(console.readChar());
  for (const MenuEntry& entry : kMenu) {
    if (entry.key == key) {
      entry.run(console, record, key);
      return;
    }
  }
}

void maxSkillGroup(CharacterRecord& record, int group, int value) {
  if (group < 1 || group > SkillTable::kGroupCount || !storable(value)) return;
  const int first = SkillTable::firstSkillOf(group);
  for (int n = first; n < first + SkillTable::groupSize(group); ++n) setSkill(record, n, value);
}

void maxAllSkills(CharacterRecord& record, int value) {
  if (!storable(value)) return;
  for (int n = 1; n <= SkillTable::kSkillCount; ++n) setSkill(record, n, value);
}

void raiseKnownSkills(CharacterRecord& record, int value) {
  if (!storable(value)) return;
  for (int n = 1; n <= SkillTable::kSkillCount; ++n) {
    if (record.skill(n) != 0) setSkill(record, n, value);
  }
}

void editOneSkill(console::Console& console, CharacterRecord& record) {
  console.locate(kPromptRow, 1);
  // This prompt goes through promptNumber itself, so a refused entry shows it again.
  const int n = console.promptNumber("Enter # to Edit:");
  if (n < 1 || n > SkillTable::kSkillCount) return;

  console.locate(kSecondPromptRow, 1);
  console.printText("Ability #");
  console.printNumber(n);
  console.printText("=");
  console.printNumber(record.skill(n));
  console.printText(" Now, Enter New Value[-1=abort]:");
  const int value = console.promptNumber("");
  // 0 would make the character forget the skill; only the bulk modes may do that.
  if (value < 1 || value > kMaxSkill) return;
  setSkill(record, n, value);
}

}  // namespace sheet
