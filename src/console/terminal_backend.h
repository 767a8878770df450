// The real terminal: shows the virtual screen through ncursesw and turns curses input
// into DOS keystrokes. This header stays free of curses; only the .cpp includes it.
#pragma once

#include <cstdint>
#include <cwchar>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/backend.h"

namespace console {

// The terminal has fewer than 80 columns or 25 rows; what() is one line for the user.
class TerminalTooSmall : public std::runtime_error {
 public:
  TerminalTooSmall(int columns, int rows);
};

// The one-line text shown (or thrown) while the terminal is smaller than the screen.
std::string terminalTooSmallMessage(int columns, int rows);

// The DOS keystroke for one result of wget_wch: status is its return value (OK for a
// character, KEY_CODE_YES for a function key) and ch what it stored. Empty for input
// that is no keystroke: unknown keys, characters code page 437 lacks, KEY_RESIZE.
std::optional<Keystroke> keystrokeForCursesInput(int status, wint_t ch);

// The curses values keystrokeForCursesInput() takes, for code that cannot include
// curses (the tests).
namespace curses_code {
extern const int kOk;
extern const int kKeyCodeYes;
extern const int kUp, kDown, kLeft, kRight, kHome, kEnd, kPgUp, kPgDn, kIns, kDel;
extern const int kF1, kF10, kEnter, kBackspace, kResize;
}  // namespace curses_code

// How one DOS colour pair is drawn on a terminal with terminalColors colours (the
// curses COLORS, 0 without colour support): curses colour numbers, or -1 when drawn
// without colour, plus the attributes that stand in for missing colours.
struct TerminalLook {
  short fg = -1;
  short bg = -1;
  bool bold = false;
  bool reverse = false;
  bool operator==(const TerminalLook&) const = default;
};
TerminalLook terminalLookFor(std::uint8_t fg, std::uint8_t bg, int terminalColors);

class TerminalBackend : public Backend {
 public:
  // Touches nothing: the terminal starts on the first present() or nextKeystroke(),
  // which throw TerminalTooSmall, or std::runtime_error when there is no terminal.
  TerminalBackend();
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  void present(const Screen& screen) override;
  // Throws InputClosed when the terminal hangs up, and after shutdown().
  Keystroke nextKeystroke() override;

  // Gives the terminal back as it was found. Safe to call more than once; afterwards
  // present() does nothing and nextKeystroke() throws InputClosed.
  void shutdown();
  // shutdown(), then the message and a line end on stdout (nothing for an empty one).
  void finish(std::string_view utf8Message);

 private:
  struct Terminal;
  Terminal& started();

  std::unique_ptr<Terminal> terminal_;
  bool closed_ = false;
};

}  // namespace console
