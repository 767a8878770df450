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
#include "console/text_escape.h"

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

// The DOS keystroke for Alt held with a key: what a terminal that sends Alt+key as Esc
// and then the key means by the two. Extended keys with the DOS Alt scan codes (Alt+Q
// is 16, Alt+A 30, Alt+Z 44, Alt+1 120, Alt+Up 152 ...); empty for a key DOS gives no
// Alt chord for (an Alt chord that is no keystroke, as on the PC).
std::optional<Keystroke> altChordFor(Keystroke key);

// Tells a lone Esc from Esc and a key sent at once. Fed each decoded input in turn, it
// holds back an Esc until the next input shows what it was: another key already waiting
// behind it makes the two one Alt chord; no input waiting (inputIdle) makes it Esc.
// Esc [ or Esc O with more behind it is the start of a key sequence curses did not know
// (CSI or SS3); the whole sequence is dropped rather than read as keys, whose last
// letter would otherwise act as a command.
class AltChordDecoder {
 public:
  // The next input: a keystroke, or empty for input that is no keystroke. Returns the
  // keystroke to act on, if one is complete.
  std::optional<Keystroke> feed(std::optional<Keystroke> input);
  // Nothing more is waiting: a held Esc was pressed on its own.
  std::optional<Keystroke> inputIdle();
  // True while an Esc waits for what follows it; then only input already waiting counts.
  bool holdingEsc() const { return state_ != State::kPlain; }

 private:
  enum class State { kPlain, kEsc, kCsi, kSs3 };
  std::optional<Keystroke> fromPlain(std::optional<Keystroke> input);
  State state_ = State::kPlain;
  bool sequenceStarted_ = false;  // a byte came after Esc [
};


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

// The terminal cannot be used: standard output is no terminal, TERM is unknown or names
// a terminal that cannot place the cursor. what() is one line for the user.
class TerminalUnusable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TerminalBackend : public Backend {
 public:
  // Touches nothing: the terminal starts on start() or on the first present() or
  // nextKeystroke(), which throw TerminalUnusable or TerminalTooSmall.
  TerminalBackend();
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  // Takes the terminal over now, so that one that cannot be used is refused before any
  // file is touched.
  void start();
  void present(const Screen& screen) override;
  // Throws InputClosed when the terminal hangs up, and after shutdown().
  Keystroke nextKeystroke() override;

  // Gives the terminal back as it was found. Safe to call more than once; afterwards
  // present() does nothing and nextKeystroke() throws InputClosed.
  void shutdown();
  // shutdown(), then the message and a line end on stdout (nothing for an empty one),
  // its control characters escaped.
  void finish(std::string_view utf8Message);
  // The same for an error: the message goes to stderr.
  void finishWithError(std::string_view utf8Message);

 private:
  struct Terminal;
  Terminal& started();

  std::unique_ptr<Terminal> terminal_;
  bool closed_ = false;
};

}  // namespace console
