// Terminal input to DOS keystrokes: the table of curses function keys, the characters
// that arrive under other codes, the DOS Alt scan codes, and the decoder of Esc chords.
#include "terminal/terminal_keys.h"

#include <curses.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "console/code_page_437.h"
#include "console/text_escape.h"

namespace console {

namespace curses_code {
const int kOk = OK;
const int kKeyCodeYes = KEY_CODE_YES;
const int kUp = KEY_UP;
const int kDown = KEY_DOWN;
const int kLeft = KEY_LEFT;
const int kRight = KEY_RIGHT;
const int kHome = KEY_HOME;
const int kEnd = KEY_END;
const int kPgUp = KEY_PPAGE;
const int kPgDn = KEY_NPAGE;
const int kIns = KEY_IC;
const int kDel = KEY_DC;
const int kF1 = KEY_F(1);
const int kF10 = KEY_F(10);
const int kEnter = KEY_ENTER;
const int kBackspace = KEY_BACKSPACE;
const int kResize = KEY_RESIZE;
}  // namespace curses_code

namespace {

struct FunctionKey {
  int key;
  Keystroke keystroke;
};

// Curses function keys (wget_wch gives KEY_CODE_YES) and the DOS keystroke each one is.
const FunctionKey kFunctionKeys[] = {
    {KEY_UP, extendedKey(scan::kUp)},            // Up arrow
    {KEY_DOWN, extendedKey(scan::kDown)},        // Down arrow
    {KEY_LEFT, extendedKey(scan::kLeft)},        // Left arrow
    {KEY_RIGHT, extendedKey(scan::kRight)},      // Right arrow
    {KEY_PPAGE, extendedKey(scan::kPgUp)},       // PgUp
    {KEY_NPAGE, extendedKey(scan::kPgDn)},       // PgDn
    {KEY_HOME, extendedKey(scan::kHome)},        // Home
    {KEY_END, extendedKey(scan::kEnd)},          // End
    {KEY_FIND, extendedKey(scan::kHome)},        // Home as ESC [1~ on vt220-style entries
    {KEY_SELECT, extendedKey(scan::kEnd)},       // End as ESC [4~ on vt220-style entries
    {KEY_A1, extendedKey(scan::kHome)},          // keypad 7 without NumLock
    {KEY_A3, extendedKey(scan::kPgUp)},          // keypad 9 without NumLock
    {KEY_C1, extendedKey(scan::kEnd)},           // keypad 1 without NumLock
    {KEY_C3, extendedKey(scan::kPgDn)},          // keypad 3 without NumLock
    {KEY_IC, extendedKey(scan::kIns)},           // Ins
    {KEY_DC, extendedKey(scan::kDel)},           // Del
    {KEY_F(1), extendedKey(scan::kF1 + 0)},      // F1
    {KEY_F(2), extendedKey(scan::kF1 + 1)},      // F2
    {KEY_F(3), extendedKey(scan::kF1 + 2)},      // F3
    {KEY_F(4), extendedKey(scan::kF1 + 3)},      // F4
    {KEY_F(5), extendedKey(scan::kF1 + 4)},      // F5
    {KEY_F(6), extendedKey(scan::kF1 + 5)},      // F6
    {KEY_F(7), extendedKey(scan::kF1 + 6)},      // F7
    {KEY_F(8), extendedKey(scan::kF1 + 7)},      // F8
    {KEY_F(9), extendedKey(scan::kF1 + 8)},      // F9
    {KEY_F(10), extendedKey(scan::kF1 + 9)},     // F10
    {KEY_ENTER, ordinaryKey(13)},                // keypad Enter
    {KEY_BACKSPACE, ordinaryKey(8)},             // Backspace where terminfo names it
};

// Sequences some terminals send whatever keypad mode was asked for: the normal-mode cursor
// keys (ESC [ A) beside the application-mode ones terminfo names (ESC O A), and the other
// common spellings of Home, End and the editing keys. Taken only where terminfo left the
// sequence free.
const std::pair<const char*, int> kExtraKeySequences[] = {
    {"\x1b[A", KEY_UP},     {"\x1b[B", KEY_DOWN},   {"\x1b[C", KEY_RIGHT},  {"\x1b[D", KEY_LEFT},
    {"\x1bOA", KEY_UP},     {"\x1bOB", KEY_DOWN},   {"\x1bOC", KEY_RIGHT},  {"\x1bOD", KEY_LEFT},
    {"\x1b[H", KEY_HOME},   {"\x1b[F", KEY_END},    {"\x1bOH", KEY_HOME},   {"\x1bOF", KEY_END},
    {"\x1b[1~", KEY_HOME},  {"\x1b[4~", KEY_END},   {"\x1b[7~", KEY_HOME},  {"\x1b[8~", KEY_END},
    {"\x1b[2~", KEY_IC},    {"\x1b[3~", KEY_DC},    {"\x1b[5~", KEY_PPAGE}, {"\x1b[6~", KEY_NPAGE},
};

struct RenamedCharacter {
  wint_t ch;
  std::optional<std::uint8_t> code;  // empty: not a keystroke
};

// Characters (wget_wch gives OK) that do not arrive as the code DOS gives the key.
// Every other control character is its own code.
const RenamedCharacter kRenamedCharacters[] = {
    {L'\r', 13},           // Enter, as nonl() leaves it
    {L'\n', 13},           // Enter on terminals that send a line feed, and Ctrl-J
    {0x7F, 8},             // Backspace on most terminals sends DEL
    {0, std::nullopt},     // Ctrl-Space: a code 0 would read as an extended key
};

// A key of the US keyboard that has an Alt chord: the character it sends without and
// with Shift, and the DOS scan code of Alt with it. DOS gives Alt+Shift+key the code of
// Alt+key, so both characters lead to the one chord.
struct AltCharacterKey {
  char plain;
  char shifted;
  std::uint8_t altScan;
};

const AltCharacterKey kAltCharacterKeys[] = {
    {'1', '!', 120}, {'2', '@', 121}, {'3', '#', 122},  {'4', '$', 123},  {'5', '%', 124},
    {'6', '^', 125}, {'7', '&', 126}, {'8', '*', 127},  {'9', '(', 128},  {'0', ')', 129},
    {'-', '_', 130}, {'=', '+', 131},
    {'q', 'Q', 16},  {'w', 'W', 17},  {'e', 'E', 18},   {'r', 'R', 19},   {'t', 'T', 20},
    {'y', 'Y', 21},  {'u', 'U', 22},  {'i', 'I', 23},   {'o', 'O', 24},   {'p', 'P', 25},
    {'[', '{', 26},  {']', '}', 27},
    {'a', 'A', 30},  {'s', 'S', 31},  {'d', 'D', 32},   {'f', 'F', 33},   {'g', 'G', 34},
    {'h', 'H', 35},  {'j', 'J', 36},  {'k', 'K', 37},   {'l', 'L', 38},   {';', ':', 39},
    {'\'', '"', 40}, {'`', '~', 41},  {'\\', '|', 43},
    {'z', 'Z', 44},  {'x', 'X', 45},  {'c', 'C', 46},   {'v', 'V', 47},   {'b', 'B', 48},
    {'n', 'N', 49},  {'m', 'M', 50},  {',', '<', 51},   {'.', '>', 52},   {'/', '?', 53},
};

// Keys that arrive as control characters or extended keys, with the DOS scan code of
// Alt with each.
struct AltOtherKey {
  Keystroke key;
  std::uint8_t altScan;
};

const AltOtherKey kAltOtherKeys[] = {
    {ordinaryKey(kBackspace), 14},      {ordinaryKey(kEnterChar), 28},
    {ordinaryKey(9), 165},              // Tab
    {extendedKey(scan::kHome), 151},    {extendedKey(scan::kUp), 152},
    {extendedKey(scan::kPgUp), 153},    {extendedKey(scan::kLeft), 155},
    {extendedKey(scan::kRight), 157},   {extendedKey(scan::kEnd), 159},
    {extendedKey(scan::kDown), 160},    {extendedKey(scan::kPgDn), 161},
    {extendedKey(scan::kIns), 162},     {extendedKey(scan::kDel), 163},
    {extendedKey(scan::kF1 + 0), 104},  {extendedKey(scan::kF1 + 1), 105},
    {extendedKey(scan::kF1 + 2), 106},  {extendedKey(scan::kF1 + 3), 107},
    {extendedKey(scan::kF1 + 4), 108},  {extendedKey(scan::kF1 + 5), 109},
    {extendedKey(scan::kF1 + 6), 110},  {extendedKey(scan::kF1 + 7), 111},
    {extendedKey(scan::kF1 + 8), 112},  {extendedKey(scan::kF1 + 9), 113},
};

// Whether one of the two is the start of the other. Byte by byte: two sequences mostly
// part at their second or third byte, and this runs for every pair at start-up.
bool oneStartsTheOther(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

std::vector<KeySequence> withCommonKeySequences(std::vector<KeySequence> fromTerminfo) {
  const std::size_t named = fromTerminfo.size();
  for (const auto& [sequence, key] : kExtraKeySequences) {
    const std::string_view bytes = sequence;
    const auto taken = [&](const KeySequence& k) { return oneStartsTheOther(k.bytes, bytes); };
    if (std::none_of(fromTerminfo.begin(), fromTerminfo.begin() + static_cast<std::ptrdiff_t>(named), taken)) {
      fromTerminfo.push_back({sequence, key});
    }
  }
  return fromTerminfo;
}

std::optional<Keystroke> keystrokeForCursesInput(int status, wint_t ch) {
  if (status == KEY_CODE_YES) {
    for (const FunctionKey& row : kFunctionKeys) {
      if (static_cast<wint_t>(row.key) == ch) return row.keystroke;
    }
    return std::nullopt;
  }
  if (status != OK) return std::nullopt;
  for (const RenamedCharacter& row : kRenamedCharacters) {
    if (row.ch == ch) {
      if (!row.code) return std::nullopt;
      return ordinaryKey(*row.code);
    }
  }
  if (ch < 0x20) return ordinaryKey(static_cast<std::uint8_t>(ch));
  // The glyphs code page 437 shows for the control codes (a pasted "←" or "♪") stay
  // glyphs: read as the codes they stand for, they would act as Esc or Enter.
  if (auto byte = cp437::fromUnicode(static_cast<char32_t>(ch)); byte && *byte >= 0x20 && *byte != 0x7F) {
    return ordinaryKey(*byte);
  }
  return std::nullopt;
}

std::optional<Keystroke> altChordFor(Keystroke key) {
  for (const AltOtherKey& row : kAltOtherKeys) {
    if (row.key == key) return extendedKey(row.altScan);
  }
  if (key.extended()) return std::nullopt;
  for (const AltCharacterKey& row : kAltCharacterKeys) {
    if (key.code == static_cast<std::uint8_t>(row.plain) ||
        key.code == static_cast<std::uint8_t>(row.shifted)) {
      return extendedKey(row.altScan);
    }
  }
  return std::nullopt;
}

namespace {

bool isCharacter(const std::optional<Keystroke>& input, std::uint8_t first, std::uint8_t last) {
  return input && !input->extended() && input->code >= first && input->code <= last;
}

}  // namespace

std::optional<Keystroke> AltChordDecoder::fromPlain(std::optional<Keystroke> input) {
  if (input == ordinaryKey(kEscChar)) {
    state_ = State::kEsc;
    return std::nullopt;
  }
  state_ = State::kPlain;
  return input;
}

std::optional<Keystroke> AltChordDecoder::feed(std::optional<Keystroke> input) {
  switch (state_) {
    case State::kPlain:
      return fromPlain(input);
    case State::kEsc:
      // Esc Esc is two presses of Esc; the second may still start a chord of its own.
      if (input == ordinaryKey(kEscChar)) return input;
      state_ = State::kPlain;
      if (input == ordinaryKey('[')) {
        state_ = State::kCsi;
        sequenceStarted_ = false;
        return std::nullopt;
      }
      if (input == ordinaryKey('O')) {
        state_ = State::kSs3;
        return std::nullopt;
      }
      if (!input) return std::nullopt;
      return altChordFor(*input);
    case State::kCsi:
      if (isCharacter(input, 0x20, 0x3F)) {  // parameter and intermediate bytes
        sequenceStarted_ = true;
        return std::nullopt;
      }
      if (isCharacter(input, 0x40, 0x7E)) {  // the final byte ends it
        state_ = State::kPlain;
        return std::nullopt;
      }
      return fromPlain(input);  // not a sequence after all: drop what came before
    case State::kSs3:
      state_ = State::kPlain;
      if (isCharacter(input, 0x40, 0x7E)) return std::nullopt;
      return fromPlain(input);
  }
  return std::nullopt;
}

std::optional<Keystroke> AltChordDecoder::inputIdle() {
  const State was = state_;
  state_ = State::kPlain;
  switch (was) {
    case State::kPlain:
      return std::nullopt;
    case State::kEsc:
      return ordinaryKey(kEscChar);
    case State::kCsi:  // Esc [ alone is Alt+[; cut short after more, it is dropped
      if (sequenceStarted_) return std::nullopt;
      return altChordFor(ordinaryKey('['));
    case State::kSs3:  // Esc O alone is Alt+O
      return altChordFor(ordinaryKey('O'));
  }
  return std::nullopt;
}

std::optional<Keystroke> TerminalInputDecoder::feedByte(std::uint8_t byte) {
  pending_ += static_cast<char>(byte);
  const Utf8Reading reading = readUtf8(pending_);
  switch (reading.kind) {
    case Utf8Reading::Kind::kCharacter:
      pending_.clear();
      return chords_.feed(keystrokeForCursesInput(OK, static_cast<wint_t>(reading.ch)));
    case Utf8Reading::Kind::kCutShort:
      return std::nullopt;
    case Utf8Reading::Kind::kInvalid:
      break;
  }
  const bool startedFresh = pending_.size() == 1;
  pending_.clear();
  if (startedFresh) return std::nullopt;  // no UTF-8 can start with it: dropped
  return feedByte(byte);                  // the character before it dropped; it may start one
}

std::optional<Keystroke> TerminalInputDecoder::feedKeyCode(int cursesKey) {
  pending_.clear();
  return chords_.feed(keystrokeForCursesInput(KEY_CODE_YES, static_cast<wint_t>(cursesKey)));
}

std::optional<Keystroke> TerminalInputDecoder::inputIdle() {
  pending_.clear();
  return chords_.inputIdle();
}

}  // namespace console
