#include "console/row_prompt.h"

namespace console {

std::int16_t askNumberOnRow(Console& console, int row, std::string_view prompt) {
  console.locate(row, 1);
  console.printText(prompt);
  return console.promptNumber("");
}

}  // namespace console
