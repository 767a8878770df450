// What the sheet's key tables hand their handlers: the whole editor state for the
// commands and menus of the sheet, one character's record for the editing menus.
#pragma once

#include <string>

#include "console/console.h"
#include "data/character_record.h"
#include "state/editor_state.h"

namespace sheet {

struct SheetContext {
  console::Console& con;
  app::EditorState& state;
};

struct RecordContext {
  console::Console& con;
  data::CharacterRecord& record;
  std::string refused{};  // what a prompt of the menu refused, for the sheet's bottom row
};

}  // namespace sheet
