// The sheet commands that overwrite a character's numbers: hit points (H), one
// attribute (S I P V D E R K), all attributes (M) and one realm's spell points (L).
#pragma once

#include <span>
#include <string>

#include "console/console.h"
#include "console/key_table.h"
#include "data/character_record.h"
#include "sheet/command_context.h"

namespace sheet {

// Each command gives back what it refused, for the sheet's bottom row: empty when it
// stored the value or the user left the prompt with Esc, Enter alone or its -1.

// Asks for a value of 1 or more and stores it as current and maximum hit points.
std::string editHitPoints(console::Console& console, data::CharacterRecord& record);

// Asks for a value of 1 to 255 and stores it as the attribute's byte.
std::string editAttribute(console::Console& console, data::CharacterRecord& record,
                          data::Attribute attribute);

// Asks for a value of 1 to 255 and stores it into all eight attribute bytes.
std::string maxOutAttributes(console::Console& console, data::CharacterRecord& record);

// Asks which realm, then for a value of 0 or more, stored as that realm's maximum and
// current spell points. A key that names no realm returns at once; the second half of
// an extended key stays unread for the caller.
std::string editSpellPoints(console::Console& console, data::CharacterRecord& record);

// The keys of the realm question, by upper-cased character.
std::span<const console::KeyBinding<RecordContext>> realmQuestionKeys();

}  // namespace sheet
