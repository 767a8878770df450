// Text made safe for the user's terminal: names from files and the command line may
// hold control characters, which must never act on the terminal.
#pragma once

#include <string>
#include <string_view>

namespace console {

// UTF-8 text made safe to write to the user's terminal: every control character (C0,
// DEL, and C1 whether a raw byte or UTF-8 encoded) and every byte that is not valid
// UTF-8 is shown as an escape (\x1B, \u009B), so a file name cannot drive the terminal.
std::string escapeControlCharacters(std::string_view utf8);

}  // namespace console
