// Terminal input to DOS keystrokes: keys (by their curses codes) and characters, Alt
// chords, and the Esc that may start either. Free of the terminal, so that the tests can
// feed it by hand.
#pragma once

#include <cstdint>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "console/keys.h"
#include "terminal/terminal_input.h"

namespace console {

// The DOS keystroke for one character or curses key, as wget_wch reports them: status
// OK with a character, KEY_CODE_YES with a key code. Empty for input that is no
// keystroke: unknown keys, characters code page 437 lacks, KEY_RESIZE.
std::optional<Keystroke> keystrokeForCursesInput(int status, wint_t ch);

// The DOS keystroke for Alt held with a key: what a terminal that sends Alt+key as Esc
// and then the key means by the two. Extended keys with the DOS Alt scan codes (Alt+Q
// is 16, Alt+A 30, Alt+Z 44, Alt+1 120, Alt+Up 152 ...); empty for a key DOS gives no
// Alt chord for (an Alt chord that is no keystroke, as on the PC).
std::optional<Keystroke> altChordFor(Keystroke key);

// Tells a lone Esc from Esc and a key sent at once. Fed each decoded input in turn, it
// holds back an Esc until the next input shows what it was: another key already waiting
// behind it makes the two one Alt chord; no input waiting (inputIdle) makes it Esc.
// Esc [ or Esc O with more behind it is the start of a key sequence the reader did not know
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

// What the terminal sends, in turn: bytes (for input that is no key sequence) and key
// codes, to DOS keystrokes. Characters
// are put together from their UTF-8 bytes. A byte that cannot be part of one (a Latin-1
// paste, a terminal in a legacy encoding) is dropped, and so are the bytes of a character
// cut short by a key code, by a byte that cannot go on with it, or by a pause; the input
// after them counts as ever. (curses's wget_wch would take every byte after a stray
// one as part of the same character, up to 144 of them.) Then the Alt chords.
class TerminalInputDecoder {
 public:
  std::optional<Keystroke> feedByte(std::uint8_t byte);
  // A curses key code (KEY_UP ...); KEY_RESIZE is no input and must not come here.
  std::optional<Keystroke> feedKeyCode(int cursesKey);
  // Nothing more is waiting.
  std::optional<Keystroke> inputIdle();
  // True while input waits for what follows it; then only input already waiting counts.
  bool holding() const { return !pending_.empty() || chords_.holdingEsc(); }

 private:
  std::string pending_;  // the bytes of a character not complete yet
  AltChordDecoder chords_;
};

// A terminal's key sequences with the ones some terminals send beside those their
// terminfo entry names, where the entry leaves them free.
std::vector<KeySequence> withCommonKeySequences(std::vector<KeySequence> fromTerminfo);

// The curses values keystrokeForCursesInput() takes, for code that cannot include
// curses (the tests).
namespace curses_code {
extern const int kOk;
extern const int kKeyCodeYes;
extern const int kUp, kDown, kLeft, kRight, kHome, kEnd, kPgUp, kPgDn, kIns, kDel;
extern const int kF1, kF10, kEnter, kBackspace, kResize;
}  // namespace curses_code

}  // namespace console
