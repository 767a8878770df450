// The character sheet: one party member's name, race, sex, class, attributes, hit and
// spell points and 34 skills, drawn in full from a cleared screen.
#pragma once

#include "console/console.h"
#include "state/editor_state.h"

namespace sheet {

// Draws the sheet of the current character; leaves 7 on 9 and the print position right
// after the second command line on row 24.
void drawSheet(console::Console& con, const app::EditorState& state);

}  // namespace sheet
