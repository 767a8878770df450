// The skill editor behind the sheet's A key: set one group, all skills, only the known
// skills, or a single skill by its number.
#pragma once

#include <span>
#include <string>

#include "console/console.h"
#include "console/key_table.h"
#include "data/character_record.h"
#include "sheet/command_context.h"

namespace sheet {

// The keys of the skill menu, by upper-cased character.
std::span<const console::KeyBinding<RecordContext>> skillMenuKeys();

// Asks which way to edit, then for the value; any other key returns unchanged. Gives
// back what a prompt refused, for the sheet's bottom row; empty when nothing was.
std::string editSkills(console::Console& console, data::CharacterRecord& record);

// The steps behind the menu. A value outside 0..100 changes nothing.
void maxSkillGroup(data::CharacterRecord& record, int group, int value);
void maxAllSkills(data::CharacterRecord& record, int value);
// Only skills already above 0 take the value, so unknown skills stay unknown.
void raiseKnownSkills(data::CharacterRecord& record, int value);
// Asks for a skill number 1..34 and then a value 1..100; gives back what it refused.
std::string editOneSkill(console::Console& console, data::CharacterRecord& record);

}  // namespace sheet
