// Prompts on the bottom rows, shared by every screen: the rows they use, and a number
// asked for with the screen's own text at column 1 of a row.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "console/console.h"

namespace console {

// The bottom rows that questions and number prompts stand on, after clearBottomRows.
namespace prompt_row {
constexpr int kQuestion = 23;  // a menu or question, and the text prompts of the sheet
constexpr int kNumber = 24;    // the number a command asks for
constexpr int kFollowUp = 25;  // a second number asked after the first
}  // namespace prompt_row

// Clears the bottom three rows and puts the question at column 1 of the question row,
// where a menu waits for its key.
void showQuestion(Console& console, std::string_view question);

// Prints the text itself rather than handing it to promptNumber, so a refused entry
// repeats only "? ". Nothing when the user typed no number or pressed Esc.
std::optional<std::int16_t> askNumberOnRow(Console& console, int row, std::string_view prompt);

}  // namespace console
