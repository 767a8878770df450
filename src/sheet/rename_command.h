// C on the sheet: a new name for a character, typed on the bottom rows and kept only
// when it fits the record's name field.
#pragma once

#include <string>

#include "console/console.h"
#include "data/character_record.h"

namespace sheet {

// Asks for the new name and writes it into the record. Enter alone and Esc change
// nothing. Gives the notice for the sheet's bottom row, in UTF-8: why a name that does
// not fit was refused, or empty.
std::string renameCharacter(console::Console& console, data::CharacterRecord& record);

}  // namespace sheet
