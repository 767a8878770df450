// Terminal input to DOS keystrokes: curses keys and characters, Alt chords, and the Esc
// that may start either. Curses-free, so that the tests can feed it by hand.
#pragma once

#include <cstdint>
#include <cwchar>
#include <optional>

#include "console/keys.h"

namespace console {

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

// Teaches curses the key sequences some terminals send beside the ones their terminfo
// entry names. Needs a started curses screen.
void defineCommonKeySequences();

// The curses values keystrokeForCursesInput() takes, for code that cannot include
// curses (the tests).
namespace curses_code {
extern const int kOk;
extern const int kKeyCodeYes;
extern const int kUp, kDown, kLeft, kRight, kHome, kEnd, kPgUp, kPgDn, kIns, kDel;
extern const int kF1, kF10, kEnter, kBackspace, kResize;
}  // namespace curses_code

}  // namespace console
