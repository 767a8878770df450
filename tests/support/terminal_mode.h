// The terminal's line mode as a program leaves it: every way out of the editor must hand
// back a terminal that echoes and reads whole lines.
#pragma once

#include <termios.h>

namespace test_support {

inline bool cookedWithEcho(const termios& settings) {
  return (settings.c_lflag & ICANON) != 0 && (settings.c_lflag & ECHO) != 0;
}

}  // namespace test_support
