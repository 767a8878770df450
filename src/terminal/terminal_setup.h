// Taking the terminal over and giving it back, through its terminfo entry alone: the
// checks that refuse a terminal the screen cannot be drawn on, the line settings, and
// the terminfo strings and key sequences the frame writer and the key reader use.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "terminal/frame_writer.h"
#include "terminal/terminal_input.h"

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

// The terminal the editor runs on, as its entry describes it.
struct UsableTerminal {
  int rows = 0;
  int columns = 0;
  TerminalStrings strings;
};

// Loads the terminal's entry and refuses a terminal the screen cannot be drawn on:
// throws TerminalUnusable or TerminalTooSmall. Changes nothing on the terminal.
UsableTerminal checkTerminal();
// Takes the checked terminal over: the restore handlers first, then the editor's line
// settings (keys one at a time without echo, the signal keys kept, no flow control).
// Gives the bytes that put it in the editor's modes (the alternate screen, the keypad's
// application mode and the cursor shown), for the caller to write ahead of its first
// frame.
std::string takeTerminalOver(int rows);
// The key sequences of the terminal taken over, whose entry stays loaded until it is
// given back.
std::vector<KeySequence> takenTerminalKeys();
// Back from Ctrl-Z, after the terminal was given back to the shell: the editor's line
// settings and screen modes again.
void takeTerminalAgain();
// Gives the terminal back as it was found, as every other way out does.
void giveTerminalBack();

// The size of the terminal on standard output; empty where it does not say.
struct TerminalSize {
  int rows = 0;
  int columns = 0;
};
std::optional<TerminalSize> terminalSize();

// What every way out writes to give the terminal back, for a terminal of that many rows
// (the terminal must be taken over): colours off, the cursor shown on the bottom row,
// that row cleared, the keypad and the alternate screen left.
std::string terminalRestoreBytes(int rows);

// The strings of a terminal named as in TERM, read from the terminfo database; empty for
// a name it does not know. Needs no terminal, and leaves the running one as it is.
std::optional<TerminalStrings> terminalStringsNamed(const std::string& term);
// The same for the key sequences that terminal's keys send.
std::optional<std::vector<KeySequence>> keySequencesNamed(const std::string& term);

}  // namespace console
