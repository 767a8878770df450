// How the program ends from deep inside a screen: the screen throws ProgramEnd, which
// unwinds (closing every file) to main(), which restores the terminal and prints the
// final message again where the user will still see it.
#pragma once

#include <string>

namespace app {

struct ProgramEnd {
  int exitCode = 0;
  std::string message;  // code page 437, as shown on the screen
};

}  // namespace app
