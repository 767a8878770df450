// The record's named fields as the screens say them: their labels, and their values as
// the sheet reads them. The undo messages and the record view both speak this way.
#pragma once

#include <string>

#include "data/character_record.h"
#include "data/record_fields.h"

namespace app {

// The field's name, a skill's from the SkillTable: "Strength", "Sword (skill 2)".
std::string fieldLabel(const data::RecordField& field);

// The field's value as the sheet reads it, in code page 437: a word signed, a byte
// unsigned, race, sex and class with their names ("2 Dwarf"), the name without the
// blanks and zeros behind it; empty for an item slot.
std::string fieldValue(const data::RecordField& field, const data::CharacterRecord& record);

// The character's name as a message names it: its bytes without the blanks and zeros
// behind it.
std::string shownName(const data::CharacterRecord& record);

}  // namespace app
