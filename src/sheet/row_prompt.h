// The sheet commands' number prompt: their own text at column 1 of a bottom row, then
// the console's "? " and entry.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/console.h"

namespace sheet {

// Prints the text itself rather than handing it to promptNumber, so a refused entry
// repeats only "? ".
std::int16_t askNumberOnRow(console::Console& console, int row, std::string_view prompt);

}  // namespace sheet
