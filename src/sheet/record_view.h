// B on the sheet: the current character's 584 bytes in hex and as code-page glyphs, the
// fields the editor names set apart by colour, and a byte cursor that two hex digits
// set the byte under, as in a hex editor.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "console/console.h"
#include "console/key_table.h"
#include "state/editor_state.h"

namespace sheet {

struct RecordViewContext {
  console::Console& con;
  app::EditorState& state;
  int cursor = 0;                   // record offset 0-583
  std::optional<int> firstDigit;    // the high digit typed, waiting for the low one
};

std::span<const console::KeyBinding<RecordViewContext>> recordViewKeys();

// The bottom row's text for the byte at offset: the field holding it with its value
// as the sheet reads it ("24-25 hit points (word) = 77", "375 Karma = 12"), or "not
// used by the editor". In code page 437.
std::string byteDescription(const data::CharacterRecord& record, int offset);

// Runs the view until Esc or Tab; each byte set is an edit of the record in memory.
void runRecordView(console::Console& con, app::EditorState& state);

}  // namespace sheet
