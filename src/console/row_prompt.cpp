// A number asked for on one of the bottom rows, with the screen's own text at column 1 and
// only "? " repeated when an entry is refused.
#include "console/row_prompt.h"

namespace console {

void showQuestion(Console& console, std::string_view question) {
  console.clearBottomRows(3);
  console.locate(prompt_row::kQuestion, 1);
  console.printText(question);
}

std::optional<std::int16_t> askNumberOnRow(Console& console, int row, std::string_view prompt) {
  console.locate(row, 1);
  console.printText(prompt);
  return console.promptNumber("");
}

}  // namespace console
