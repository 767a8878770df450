/*
 * Moves the cursor before printing, so the number entry follows the prompt's text.
 */
#include "sheet/row_prompt.h"

namespace sheet {

std::int16_t askNumberOnRow(console::Console& console, int row, std::string_view prompt) {
  console.locate(row, 1);
  console.printText(prompt);
  return console.promptNumber("");
}

}  // namespace sheet
