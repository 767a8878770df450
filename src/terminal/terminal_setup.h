// Taking the terminal over with curses and giving it back: the character locale, the
// checks that refuse a terminal the screen cannot be drawn on, and its terminfo strings.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "terminal/frame_writer.h"

struct screen;  // curses's SCREEN

namespace console {

// The terminal has fewer than 80 columns or 25 rows; what() is one line for the user.
class TerminalTooSmall : public std::runtime_error {
 public:
  TerminalTooSmall(int columns, int rows);
};

// The one-line text shown (or thrown) while the terminal is smaller than the screen.
std::string terminalTooSmallMessage(int columns, int rows);

bool smallerThanScreen(int columns, int rows);

// The terminal cannot be used: standard output is no terminal, TERM is unknown or names
// a terminal that cannot place the cursor. what() is one line for the user.
class TerminalUnusable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The terminal as curses started it.
struct CursesTerminal {
  ::screen* screen = nullptr;
  int rows = 0;
  int columns = 0;
  TerminalStrings strings;
};

// Takes the terminal over: the restore handlers first, then curses in the editor's
// modes (keys one at a time without echo, the keypad, no flow control). Throws
// TerminalUnusable or TerminalTooSmall with the terminal given back.
CursesTerminal startCurses();
// Gives the terminal back as it was found.
void stopCurses(::screen* screen);

// What every way out writes to give the terminal back, for a terminal of that many rows
// (curses must be running): colours off, the cursor shown on the bottom row, the keypad
// and the alternate screen left.
std::string terminalRestoreBytes(int rows);

// The strings of a terminal named as in TERM, read from the terminfo database; empty for
// a name it does not know. Needs no terminal, and leaves the running one as it is.
std::optional<TerminalStrings> terminalStringsNamed(const std::string& term);

}  // namespace console
