// U and Ctrl-R on the sheet and in the inventory: the edits of the loaded game taken
// back and done again one step at a time, and what each changed said in a message.
#pragma once

#include <string>

#include "data/character_record.h"
#include "state/editor_state.h"

namespace app {

// Makes the edits since the last step one step of the history (see EditHistory::record).
// The screens call it after each command, before they draw.
void recordEdits(EditorState& state);

// Takes back the last step; its character becomes the current one. Gives the message
// for the bottom row, in UTF-8: "Undone: Strength of Thorgal, 18 back to 17", or
// "Nothing to undo".
std::string undoEdit(EditorState& state);
// Does the last step undone again: "Redone: Strength of Thorgal, 17 to 18", or
// "Nothing to redo".
std::string redoEdit(EditorState& state);

// What changed from one record to the other, as the messages say it after "Undone: ":
// the field named, with its values when it has them, and whose record it is.
std::string describeChange(const data::CharacterRecord& from, const data::CharacterRecord& to, int index,
                           std::string_view joining);

}  // namespace app
