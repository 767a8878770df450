// The rename prompt: the typed line goes through the name field's own rule, the one an
// --apply document's name goes through, so the two cannot store a name differently.
#include "sheet/rename_command.h"

#include "console/code_page_437.h"
#include "console/row_prompt.h"

namespace sheet {

std::string renameCharacter(console::Console& console, data::CharacterRecord& record) {
  console.clearBottomRows(3);
  console.locate(console::prompt_row::kQuestion, 1);
  const auto typed = console.promptText("Enter New Name:");
  if (!typed || typed->empty()) return "";
  // The line is code-page text; the rule reads UTF-8, as the terminal and a document give it.
  const std::string name = cp437::toUtf8(*typed);
  std::string problem;
  const auto bytes = data::nameFieldBytes(name, problem);
  if (!bytes) return "Name kept: \"" + name + "\" " + problem;
  record.setName(*bytes);
  return "";
}

}  // namespace sheet
