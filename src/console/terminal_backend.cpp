// The only code that talks to curses: draws the virtual screen with ncursesw, decodes
// its input into DOS keystrokes, and gives the terminal back on every way out (shutdown,
// destructor, fatal signals, exit(), std::terminate).
#include "console/terminal_backend.h"

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>
#include <map>
#include <string>
#include <utility>

#include "console/code_page_437.h"
#include "console/text_escape.h"

namespace console {

TerminalTooSmall::TerminalTooSmall(int columns, int rows)
    : std::runtime_error(terminalTooSmallMessage(columns, rows)) {}

std::string terminalTooSmallMessage(int columns, int rows) {
  // Short enough for the narrow terminal it is shown on.
  return "v7edit needs an 80x25 terminal; this one is " + std::to_string(columns) + "x" +
         std::to_string(rows) + ".";
}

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

// ---- Keys ---------------------------------------------------------------------------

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

// Sequences some terminals send whatever mode keypad() asked for: the normal-mode cursor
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

// ---- Alt chords ---------------------------------------------------------------------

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

// ---- Restoring the terminal on the way out ------------------------------------------

// One curses terminal per process; these let the signal, exit and terminate handlers
// find out whether there is one to give back.
volatile std::sig_atomic_t gCursesActive = 0;

std::terminate_handler gPreviousTerminate = nullptr;

// Paints the editor's screen again in full, on the way back from Ctrl-Z.
void (*gRepaintAfterResume)() = nullptr;
void* gResumingTerminal = nullptr;  // what gRepaintAfterResume paints

void restoreTerminalNow() {
  if (gCursesActive) {
    gCursesActive = 0;
    endwin();
  }
}

extern "C" void restoreAndReraise(int sig);

extern "C" void restoreAtExit() { restoreTerminalNow(); }

// Ctrl-Z: give the terminal back, stop, and take it again on fg. ncurses's own handler
// does the same but leaves keypad transmit mode off after the resume, so the arrow keys
// then arrive as bare escape sequences.
extern "C" void suspendAndResume(int sig) {
  const int savedErrno = errno;
  const bool active = gCursesActive != 0;
  if (active) endwin();

  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours {};
  sigaction(sig, &stop, &ours);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  std::raise(sig);  // stopped here until the shell continues us
  sigaction(sig, &ours, nullptr);

  if (active && gCursesActive) {
    refresh();  // the terminal modes back; curses clears the screen
    keypad(stdscr, TRUE);
    // Whatever ran meanwhile has drawn over the screen. Painted from here, as curses
    // repaints from its own handler: the key wait this interrupted goes on afterwards.
    if (gRepaintAfterResume != nullptr) gRepaintAfterResume();
  }
  errno = savedErrno;
}

[[noreturn]] void restoreAndTerminate() {
  restoreTerminalNow();
  if (gPreviousTerminate != nullptr) gPreviousTerminate();
  std::abort();
}

// The signals that must not leave the terminal raw. The fatal ones run once
// (SA_RESETHAND) and leave the default action behind for the re-raise.
// A fatal one leaves a line on the restored terminal, so that the user knows the edits
// in memory went with it.
struct SignalHandler {
  int sig;
  void (*handler)(int);
  unsigned flags;       // SA_RESETHAND does not fit an int
  const char* farewell;  // for the fatal ones
};
const SignalHandler kSignalHandlers[] = {
    {SIGINT, restoreAndReraise, SA_RESETHAND, "v7edit: interrupted (Ctrl-C); nothing was saved on the way out.\n"},
    {SIGTERM, restoreAndReraise, SA_RESETHAND, "v7edit: terminated; nothing was saved on the way out.\n"},
    {SIGHUP, restoreAndReraise, SA_RESETHAND, "v7edit: the terminal hung up; nothing was saved on the way out.\n"},
    {SIGQUIT, restoreAndReraise, SA_RESETHAND, "v7edit: quit (Ctrl-\\); nothing was saved on the way out.\n"},
    {SIGTSTP, suspendAndResume, SA_RESTART, nullptr},  // Ctrl-Z
};
constexpr std::size_t kSignalCount = std::size(kSignalHandlers);

// endwin() is not async-signal-safe by the letter, but it is what ncurses's own
// handlers do, and the alternative is leaving the user's terminal raw. The farewell
// goes out with write(), which is.
extern "C" void restoreAndReraise(int sig) {
  restoreTerminalNow();
  for (const SignalHandler& row : kSignalHandlers) {
    if (row.sig != sig || row.farewell == nullptr) continue;
    if (::write(STDERR_FILENO, row.farewell, std::strlen(row.farewell)) < 0) {
      // nowhere left to say it
    }
  }
  // SA_RESETHAND has put back the default action, so this ends the process with an
  // exit status that names the signal.
  std::raise(sig);
}
struct sigaction gPreviousActions[kSignalCount];
bool gHandlerInstalled[kSignalCount] = {};

// Installed before newterm(): ncurses installs its own SIGINT/SIGTERM/SIGTSTP handlers
// only where it finds the default action, and its SIGINT/SIGTERM ones exit without
// re-raising. SIGWINCH stays with ncurses, which turns it into KEY_RESIZE.
void installRestoreHandlers() {
  static bool atExitRegistered = false;
  if (!atExitRegistered) atExitRegistered = std::atexit(restoreAtExit) == 0;
  gPreviousTerminate = std::set_terminate(restoreAndTerminate);

  for (std::size_t i = 0; i < kSignalCount; ++i) {
    const SignalHandler& row = kSignalHandlers[i];
    sigaction(row.sig, nullptr, &gPreviousActions[i]);
    // A signal the user's shell told us to ignore (nohup, no job control) stays ignored.
    gHandlerInstalled[i] = gPreviousActions[i].sa_handler != SIG_IGN;
    if (!gHandlerInstalled[i]) continue;
    struct sigaction action {};
    action.sa_handler = row.handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = static_cast<int>(row.flags);
    sigaction(row.sig, &action, nullptr);
  }
}

void removeRestoreHandlers() {
  for (std::size_t i = 0; i < kSignalCount; ++i) {
    if (gHandlerInstalled[i]) sigaction(kSignalHandlers[i].sig, &gPreviousActions[i], nullptr);
    gHandlerInstalled[i] = false;
  }
  std::set_terminate(gPreviousTerminate);
  gPreviousTerminate = nullptr;
}

// ---- Resizes that land while a key is being read ---------------------------------------

// ncurses turns SIGWINCH into KEY_RESIZE, but one that arrives while it is reading a key
// is only noticed at the key after, so the screen would stay as it was (or say it is too
// small) until the user types. The editor notes the signal too, and waits for the
// keyboard with SIGWINCH let through only inside the wait, so none is missed.
volatile std::sig_atomic_t gResizeSignalled = 0;
struct sigaction gCursesResizeAction {};
bool gResizeNoteInstalled = false;

extern "C" void noteResize(int sig) {
  gResizeSignalled = 1;
  const auto cursesHandler = gCursesResizeAction.sa_handler;
  if ((gCursesResizeAction.sa_flags & SA_SIGINFO) == 0 && cursesHandler != SIG_DFL && cursesHandler != SIG_IGN &&
      cursesHandler != nullptr) {
    cursesHandler(sig);
  }
}

// After newterm(), which installs ncurses's own handler that this one calls on to.
void installResizeNote() {
  struct sigaction ours {};
  ours.sa_handler = noteResize;
  sigemptyset(&ours.sa_mask);
  ours.sa_flags = SA_RESTART;
  gResizeNoteInstalled = sigaction(SIGWINCH, &ours, &gCursesResizeAction) == 0;
}

void removeResizeNote() {
  if (gResizeNoteInstalled) sigaction(SIGWINCH, &gCursesResizeAction, nullptr);
  gResizeNoteInstalled = false;
}

enum class Wake { kInput, kResize };

// Blocks until the keyboard has something to read (or has hung up, which the read then
// tells) or the terminal has been resized.
Wake waitForInputOrResize() {
  sigset_t resize;
  sigemptyset(&resize);
  sigaddset(&resize, SIGWINCH);
  sigset_t outside;
  sigprocmask(SIG_BLOCK, &resize, &outside);
  sigset_t inside = outside;
  sigdelset(&inside, SIGWINCH);
  Wake wake = Wake::kInput;
  for (;;) {
    if (gResizeSignalled) {
      gResizeSignalled = 0;
      wake = Wake::kResize;
      break;
    }
    pollfd keyboard{STDIN_FILENO, POLLIN, 0};
    const int ready = ppoll(&keyboard, 1, nullptr, &inside);
    if (ready > 0 || (ready < 0 && errno != EINTR)) break;
  }
  sigprocmask(SIG_SETMASK, &outside, nullptr);
  return wake;
}

// Only the character type: LC_ALL would also switch LC_NUMERIC and make the number
// formatting and parsing elsewhere use the user's decimal comma.
void chooseCharacterLocale() {
  const char* locale = std::setlocale(LC_CTYPE, "");
  // An environment with no usable locale set almost always still has a UTF-8
  // terminal, and under "C" ncursesw could draw none of the box-drawing characters.
  if (locale == nullptr || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
}

void stopCurses(SCREEN* screen) {
  restoreTerminalNow();
  delscreen(screen);
  removeRestoreHandlers();
  std::fflush(stdout);
}

// The same words for every terminal that cannot be used: names its TERM, then why.
std::string cannotUseTerminalMessage(std::string_view why) {
  const char* term = std::getenv("TERM");
  return escapeControlCharacters(std::string("v7edit cannot use this terminal (TERM=") +
                                 (term != nullptr ? term : "") + ")") +
         std::string(why) + ".";
}

bool canPlaceCursor() {
  const char* cup = tigetstr("cup");
  return cup != nullptr && cup != reinterpret_cast<const char*>(-1) && *cup != '\0';
}

// Ctrl-S and Ctrl-Q are keys here: with flow control on, Ctrl-S would freeze the screen
// while the keys typed after it still act. cbreak() leaves the signal keys on.
void turnOffFlowControl() {
  termios settings{};
  if (tcgetattr(STDIN_FILENO, &settings) != 0) return;
  settings.c_iflag &= ~static_cast<tcflag_t>(IXON);
  if (tcsetattr(STDIN_FILENO, TCSANOW, &settings) != 0) return;
  def_prog_mode();  // the mode curses puts back after Ctrl-Z and fg
}

bool smallerThanScreen(int columns, int rows) { return columns < kColumns || rows < kRows; }

// DOS numbers its palette black, blue, green, cyan, red, magenta, brown, grey; ANSI has
// red at 1, yellow (brown) at 3, blue at 4 and cyan at 6.
constexpr short kAnsiForDos[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

}  // namespace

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
  if (auto byte = cp437::fromUnicode(static_cast<char32_t>(ch)); byte && *byte != 0) {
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

TerminalLook terminalLookFor(std::uint8_t fg, std::uint8_t bg, int terminalColors) {
  fg &= 0x0F;
  const int shownBg = bg & 0x07;
  const bool bright = fg >= 8;
  TerminalLook look;
  if (terminalColors < 8) {
    // Without colour, keep what carries meaning: bright text and the light-grey bar
    // that marks the selected line.
    look.bold = bright;
    look.reverse = shownBg == 7;
    return look;
  }
  look.bg = kAnsiForDos[shownBg];
  look.fg = kAnsiForDos[fg & 0x07];
  if (terminalColors >= 16) {
    if (bright) look.fg = static_cast<short>(look.fg + 8);
  } else {
    look.bold = bright;  // the classic way an 8-colour terminal shows bright text
  }
  return look;
}

namespace {

bool usable(const char* capability) {
  return capability != nullptr && capability != reinterpret_cast<const char*>(-1) && *capability != '\0';
}

// A terminfo string without its padding ("$<5>"): delays for real terminals of old,
// which tputs would turn into waits and which no emulator needs.
std::string withoutPadding(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "$<") == 0) {
      const auto end = text.find('>', i);
      if (end != std::string_view::npos) {
        i = end;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string capability(const char* name) {
  const char* value = tigetstr(name);
  return usable(value) ? withoutPadding(value) : "";
}

// The editor writes its frames itself, through the terminal's terminfo strings: curses
// ends every refresh by resetting the colours, which alone costs more than the two slot
// numbers a cursor move changes. Each frame is one write holding only the cells that
// changed; the colours stay as they are between frames. curses keeps the terminal
// modes, the keys and the size.
class FrameWriter {
 public:
  FrameWriter()
      : moveTo_(capability("cup")), columnAddress_(capability("hpa")), rowAddress_(capability("vpa")), clear_(capability("clear")), reset_(capability("sgr0")),
        bold_(capability("bold")), reverse_(capability("rev")), setForeground_(capability("setaf")),
        setBackground_(capability("setab")) {
    // The common case: colours as ANSI SGR numbers, which one sequence can set together.
    ansi_ = !setForeground_.empty() && !setBackground_.empty() &&
            std::string(tiparm(setForeground_.c_str(), 1)) == "\x1b[31m" &&
            std::string(tiparm(setForeground_.c_str(), 9)) == "\x1b[91m" &&
            std::string(tiparm(setBackground_.c_str(), 4)) == "\x1b[44m";
    // The common case again: ANSI cursor addresses, built here as setPen builds colours;
    // tiparm costs a printf for each, and a first frame needs hundreds.
    ansiMoveTo_ = moveTo_ == "\x1b[%i%p1%d;%p2%dH";
    ansiColumnAddress_ = columnAddress_ == "\x1b[%i%p1%dG";
    ansiRowAddress_ = rowAddress_ == "\x1b[%i%p1%dd";
    // Writing the bottom-right cell scrolls a terminal that wraps at once.
    lastCellScrolls_ = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
    backgroundErase_ = tigetflag("bce") > 0;
  }

  // The bytes that make the terminal show `wanted`, given that it shows `shown` (or
  // anything, when there is none), with the cursor at the print position.
  std::string frame(const Screen* shown, const Screen& wanted, int colors) {
    std::string out;
    std::optional<Cell> clearedTo;
    if (shown == nullptr) clearedTo = clearScreen(out, wanted, colors);
    for (int row = 1; row <= kRows; ++row) {
      for (int column = 1; column <= kColumns; ++column) {
        const Cell& cell = wanted.cell(row, column);
        if (shown != nullptr && shown->cell(row, column) == cell) continue;
        if (clearedTo && looksLike(cell, *clearedTo, colors)) continue;
        if (row == kRows && column == kColumns && lastCellScrolls_) continue;
        moveCursor(out, wanted, row, column, colors);
        putCell(out, cell, colors);
      }
    }
    const int row = wanted.row();
    const int column = std::min(wanted.column(), kColumns);  // 81 is past a full row
    if (!cursorKnown_ || cursorRow_ != row || cursorColumn_ != column) {
      out += cheapestJump(row, column);
      cursorRow_ = row;
      cursorColumn_ = column;
      cursorKnown_ = true;
    }
    return out;
  }

  // Clears the terminal for a full frame. Where clearing fills with the current
  // background (bce), it is set to the screen's commonest blank first, so that those
  // cells need no writing and the terminal never shows a blank screen in other colours.
  std::optional<Cell> clearScreen(std::string& out, const Screen& wanted, int colors) {
    penKnown_ = false;
    cursorKnown_ = false;
    if (!backgroundErase_ || colors < 8) {
      out += reset_ + clear_;
      return std::nullopt;
    }
    std::map<std::pair<int, int>, int> blanks;  // (fg, bg) of blank cells, counted
    for (int row = 1; row <= kRows; ++row) {
      for (int column = 1; column <= kColumns; ++column) {
        const Cell& cell = wanted.cell(row, column);
        if (isBlank(cell)) ++blanks[{cell.fg, cell.bg}];
      }
    }
    if (blanks.empty()) {
      out += reset_ + clear_;
      return std::nullopt;
    }
    const auto commonest = std::max_element(blanks.begin(), blanks.end(),
                                            [](const auto& a, const auto& b) { return a.second < b.second; });
    Cell blank;
    blank.ch = ' ';
    blank.fg = static_cast<std::uint8_t>(commonest->first.first);
    blank.bg = static_cast<std::uint8_t>(commonest->first.second);
    setPen(out, penFor(blank, colors));
    out += clear_;
    return blank;
  }

  static bool isBlank(const Cell& cell) { return cp437::toUnicode(cell.ch) == U' ' || cell.ch == 0xFF; }

  // Two cells the terminal shows alike: both blank on the same background.
  static bool looksLike(const Cell& cell, const Cell& blank, int colors) {
    if (!isBlank(cell)) return false;
    const TerminalLook a = terminalLookFor(cell.fg, cell.bg, colors);
    const TerminalLook b = terminalLookFor(blank.fg, blank.bg, colors);
    return a.bg == b.bg && !a.reverse && !b.reverse;
  }

  // Blanks the terminal before curses shows its own message there.
  std::string clearing() {
    forget();
    return reset_ + clear_;
  }

  // After curses or another program drew on the terminal.
  void forget() {
    penKnown_ = false;
    cursorKnown_ = false;
  }

 private:
  static TerminalLook penFor(const Cell& cell, int colors) { return terminalLookFor(cell.fg, cell.bg, colors); }

  // A blank shows only its background, so its foreground need not be set.
  bool fits(const Cell& cell, int colors) const {
    if (!penKnown_) return false;
    const TerminalLook wanted = penFor(cell, colors);
    if (wanted == pen_) return true;
    return isBlank(cell) && wanted.bg == pen_.bg && !wanted.reverse && !pen_.reverse && colors >= 8;
  }

  // Short gaps on a row are cheaper to print over than to jump: the cells in between
  // are printed again when they need no change of colour.
  void moveCursor(std::string& out, const Screen& wanted, int row, int column, int colors) {
    if (cursorKnown_ && cursorRow_ == row && cursorColumn_ == column) return;
    const std::string jump = cheapestJump(row, column);
    if (cursorKnown_ && cursorRow_ == row && cursorColumn_ < column) {
      std::string over;
      for (int c = cursorColumn_; c < column && over.size() < jump.size(); ++c) {
        const Cell& between = wanted.cell(row, c);
        if (!fits(between, colors)) {
          over = jump;  // a colour change would be needed: jump instead
          break;
        }
        cp437::appendUtf8(over, between.ch);
      }
      if (over.size() < jump.size()) {
        out += over;
        cursorColumn_ = column;
        return;
      }
    }
    out += jump;
    cursorRow_ = row;
    cursorColumn_ = column;
    cursorKnown_ = true;
  }

  // The shortest way there: a column move on the same row, a row move in the same
  // column, or the full cursor address.
  std::string cheapestJump(int row, int column) const {
    std::string best = ansiMoveTo_ ? "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H"
                                   : std::string(tiparm(moveTo_.c_str(), row - 1, column - 1));
    if (cursorKnown_ && cursorRow_ == row && !columnAddress_.empty()) {
      std::string same = ansiColumnAddress_ ? "\x1b[" + std::to_string(column) + "G"
                                            : std::string(tiparm(columnAddress_.c_str(), column - 1));
      if (same.size() < best.size()) best = same;
    }
    if (cursorKnown_ && cursorColumn_ == column && !rowAddress_.empty()) {
      std::string same = ansiRowAddress_ ? "\x1b[" + std::to_string(row) + "d"
                                         : std::string(tiparm(rowAddress_.c_str(), row - 1));
      if (same.size() < best.size()) best = same;
    }
    return best;
  }

  void putCell(std::string& out, const Cell& cell, int colors) {
    if (!fits(cell, colors)) setPen(out, penFor(cell, colors));
    cp437::appendUtf8(out, cell.ch);
    if (cursorColumn_ >= kColumns) {
      cursorKnown_ = false;  // past the end of the row: where the terminal waits varies
    } else {
      ++cursorColumn_;
    }
  }

  void setPen(std::string& out, const TerminalLook& w) {
    const TerminalLook& now = pen_;
    const bool attributesOff = !penKnown_ || (now.bold && !w.bold) || (now.reverse && !w.reverse);
    if (ansi_) {
      std::string codes;
      const auto add = [&codes](int code) { codes += (codes.empty() ? "" : ";") + std::to_string(code); };
      if (attributesOff) add(0);
      if (w.bold && (attributesOff || !now.bold)) add(1);
      if (w.reverse && (attributesOff || !now.reverse)) add(7);
      if (w.fg >= 0 && (attributesOff || w.fg != now.fg)) add(w.fg < 8 ? 30 + w.fg : 90 + w.fg - 8);
      if (w.bg >= 0 && (attributesOff || w.bg != now.bg)) add(w.bg < 8 ? 40 + w.bg : 100 + w.bg - 8);
      if (!codes.empty()) out += "\x1b[" + codes + "m";
    } else {
      if (attributesOff) out += reset_;
      if (w.bold && (attributesOff || !now.bold)) out += bold_;
      if (w.reverse && (attributesOff || !now.reverse)) out += reverse_;
      if (w.fg >= 0 && (attributesOff || w.fg != now.fg)) out += tiparm(setForeground_.c_str(), w.fg);
      if (w.bg >= 0 && (attributesOff || w.bg != now.bg)) out += tiparm(setBackground_.c_str(), w.bg);
    }
    pen_ = w;
    penKnown_ = true;
  }

  std::string moveTo_, columnAddress_, rowAddress_, clear_, reset_, bold_, reverse_, setForeground_, setBackground_;
  bool ansi_ = false;
  bool ansiMoveTo_ = false;
  bool ansiColumnAddress_ = false;
  bool ansiRowAddress_ = false;
  bool lastCellScrolls_ = false;
  bool backgroundErase_ = false;
  TerminalLook pen_;  // the colours and attributes the terminal is drawing in
  bool penKnown_ = false;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  bool cursorKnown_ = false;
};

// Writes all of it, as one write where the terminal takes it.
void writeAll(const std::string& bytes) {
  std::fflush(stdout);  // anything curses or the program left buffered goes first
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;  // the terminal went away; the key wait will say so
    done += static_cast<std::size_t>(put);
  }
}

}  // namespace

struct TerminalBackend::Terminal {
  SCREEN* screen = nullptr;
  int colors = 0;
  std::optional<Screen> latest;  // the screen last presented
  std::optional<Screen> shown;   // what the terminal shows; empty means redraw it all
  bool tooSmall = false;
  AltChordDecoder keys;

  FrameWriter writer;

  void repaint() {
    if (!latest || tooSmall) return;
    shown.reset();
    draw();
  }

  void draw() {
    writeAll(writer.frame(shown ? &*shown : nullptr, *latest, colors));
    shown = *latest;
  }

  void showTooSmall(int columns, int rows) {
    const std::string message = terminalTooSmallMessage(columns, rows);
    writeAll(writer.clearing());
    clearok(curscr, TRUE);
    werase(stdscr);
    // Short of the last cell, so a tiny terminal does not scroll.
    const int room = std::max(columns * rows - 1, 0);
    mvaddnstr(0, 0, message.c_str(), std::min(static_cast<int>(message.size()), room));
    refresh();
  }

  // The size the last resize was handled at; curses may report the same one twice.
  int handledRows = 0;
  int handledColumns = 0;

  // A resize the editor noticed before curses did: curses is told the size, then the
  // screen follows it as for KEY_RESIZE.
  void followTerminalSize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
    if (is_term_resized(size.ws_row, size.ws_col)) resizeterm(size.ws_row, size.ws_col);
    int nowRows = 0;
    int nowColumns = 0;
    getmaxyx(stdscr, nowRows, nowColumns);
    if (nowRows != handledRows || nowColumns != handledColumns) resized();
  }

  void resized() {
    int rows = 0;
    int columns = 0;
    getmaxyx(stdscr, rows, columns);
    handledRows = rows;
    handledColumns = columns;
    tooSmall = smallerThanScreen(columns, rows);
    shown.reset();
    if (tooSmall) {
      showTooSmall(columns, rows);
      return;
    }
    // curses has resized its own screen; it paints that (blank) before the editor's,
    // so that it has nothing left to paint at the next key wait.
    clearok(curscr, TRUE);
    werase(stdscr);
    refresh();
    writer.forget();
    if (latest) draw();
  }
};

TerminalBackend::TerminalBackend() = default;

TerminalBackend::~TerminalBackend() { shutdown(); }

void TerminalBackend::start() {
  if (!closed_) started();
}

TerminalBackend::Terminal& TerminalBackend::started() {
  if (terminal_) return *terminal_;

  // Checked first: with the output redirected, curses would write its escape codes
  // into the file.
  if (isatty(STDOUT_FILENO) == 0) {
    throw TerminalUnusable("v7edit needs a terminal; its standard output is not one.");
  }
  chooseCharacterLocale();
  installRestoreHandlers();
  // newterm rather than initscr: initscr exits the process when there is no terminal.
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    removeRestoreHandlers();
    throw TerminalUnusable(cannotUseTerminalMessage(""));
  }
  gCursesActive = 1;
  // A terminal that can only print line after line (TERM=dumb) would show the screen
  // as one long line.
  if (!canPlaceCursor()) {
    stopCurses(screen);
    throw TerminalUnusable(cannotUseTerminalMessage(": it cannot place the cursor"));
  }

  int rows = 0;
  int columns = 0;
  getmaxyx(stdscr, rows, columns);
  if (smallerThanScreen(columns, rows)) {
    stopCurses(screen);
    throw TerminalTooSmall(columns, rows);
  }

  cbreak();  // not raw(): Ctrl-C and Ctrl-Z keep their signals
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  for (const auto& [sequence, key] : kExtraKeySequences) {
    if (key_defined(sequence) == 0) define_key(sequence, key);
  }
  intrflush(stdscr, FALSE);
  turnOffFlowControl();
  set_escdelay(25);  // a lone Esc is a key here, not the start of a sequence
  curs_set(1);

  auto terminal = std::make_unique<Terminal>();
  terminal->screen = screen;
  terminal->handledRows = rows;
  terminal->handledColumns = columns;
  installResizeNote();
  if (has_colors() && start_color() == OK) terminal->colors = COLORS;
  // curses has set up the terminal (alternate screen, keypad mode); from here the
  // editor's frames are its only output. Left as it is, curses would clear the screen
  // at the first key wait, in its own colours, and again after the first frame.
  clearok(curscr, FALSE);
  untouchwin(stdscr);
  terminal_ = std::move(terminal);
  gResumingTerminal = terminal_.get();
  gRepaintAfterResume = [] { static_cast<Terminal*>(gResumingTerminal)->repaint(); };
  return *terminal_;
}

void TerminalBackend::present(const Screen& screen) {
  if (closed_) return;
  Terminal& terminal = started();
  terminal.latest = screen;
  if (!terminal.tooSmall) terminal.draw();
}

Keystroke TerminalBackend::nextKeystroke() {
  if (closed_) throw InputClosed();
  Terminal& terminal = started();
  for (;;) {
    // Behind an Esc only input already waiting counts: a terminal sends Alt+key as Esc
    // and the key in one go, while a user pressing Esc and then a key does not.
    const bool onlyWaiting = terminal.keys.holdingEsc();
    // What curses already holds or the keyboard has sent comes first; only then wait.
    wtimeout(stdscr, 0);
    wint_t ch = 0;
    errno = 0;
    int status = wget_wch(stdscr, &ch);
    if (status == ERR && !onlyWaiting) {
      if (waitForInputOrResize() == Wake::kResize) {
        terminal.followTerminalSize();
        continue;
      }
      wtimeout(stdscr, -1);
      errno = 0;
      status = wget_wch(stdscr, &ch);
    }
    if (status == ERR) {
      if (onlyWaiting) {
        if (auto key = terminal.keys.inputIdle()) return *key;
        continue;
      }
      if (errno == EINTR) continue;  // a signal
      throw InputClosed();           // end of input: the terminal hung up
    }
    if (status == KEY_CODE_YES && ch == KEY_RESIZE) {
      terminal.followTerminalSize();
      continue;
    }
    // Keys typed while the screen cannot be seen are not acted on.
    if (terminal.tooSmall) {
      terminal.keys = AltChordDecoder{};
      continue;
    }
    if (auto key = terminal.keys.feed(keystrokeForCursesInput(status, ch))) return *key;
  }
}

void TerminalBackend::shutdown() {
  closed_ = true;
  if (!terminal_) return;
  gRepaintAfterResume = nullptr;
  gResumingTerminal = nullptr;
  removeResizeNote();
  stopCurses(terminal_->screen);
  terminal_.reset();
}

namespace {

void writeLine(std::FILE* stream, std::string_view utf8Message) {
  if (utf8Message.empty()) return;
  const std::string safe = escapeControlCharacters(utf8Message);
  std::fwrite(safe.data(), 1, safe.size(), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

}  // namespace

void TerminalBackend::finish(std::string_view utf8Message) {
  shutdown();
  writeLine(stdout, utf8Message);
}

void TerminalBackend::finishWithError(std::string_view utf8Message) {
  shutdown();
  writeLine(stderr, utf8Message);
}

}  // namespace console
