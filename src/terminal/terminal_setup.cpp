// Curses started on the real terminal and stopped again, and the terminfo strings the
// frame writer and the restore handlers take from it.
#include "terminal/terminal_setup.h"

#include <curses.h>
#include <term.h>  // setupterm, for a terminal other than the one running
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "console/screen.h"
#include "console/text_escape.h"
#include "terminal/terminal_keys.h"
#include "terminal/terminal_signals.h"

// term.h names every terminfo capability as a macro; here the word means a width.
#undef columns

namespace console {

TerminalTooSmall::TerminalTooSmall(int columns, int rows)
    : std::runtime_error(terminalTooSmallMessage(columns, rows)) {}

std::string terminalTooSmallMessage(int columns, int rows) {
  // Short enough for the narrow terminal it is shown on.
  return "v7edit needs an 80x25 terminal; this one is " + std::to_string(columns) + "x" +
         std::to_string(rows) + ".";
}

bool smallerThanScreen(int columns, int rows) { return columns < kColumns || rows < kRows; }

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

// The strings of the terminal terminfo has loaded (cur_term); colours as given.
TerminalStrings currentStrings(int colors) {
  TerminalStrings t;
  t.moveTo = capability("cup");
  t.columnAddress = capability("hpa");
  t.rowAddress = capability("vpa");
  t.clear = capability("clear");
  t.reset = capability("sgr0");
  t.bold = capability("bold");
  t.reverse = capability("rev");
  t.setForeground = capability("setaf");
  t.setBackground = capability("setab");
  t.autoMargins = tigetflag("am") > 0;
  t.wrapsLate = tigetflag("xenl") > 0;
  t.backgroundErase = tigetflag("bce") > 0;
  // The frame writer sets colours only through setaf and setab.
  t.colors = t.setForeground.empty() || t.setBackground.empty() ? 0 : colors;
  return t;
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

// The same words for every terminal that cannot be used: names its TERM, then why.
std::string cannotUseTerminalMessage(std::string_view why) {
  const char* term = std::getenv("TERM");
  return escapeControlCharacters(std::string("v7edit cannot use this terminal (TERM=") +
                                 (term != nullptr ? term : "") + ")") +
         std::string(why) + ".";
}

bool canPlaceCursor() { return usable(tigetstr("cup")); }

// Ctrl-S and Ctrl-Q are keys here: with flow control on, Ctrl-S would freeze the screen
// while the keys typed after it still act. cbreak() leaves the signal keys on.
void turnOffFlowControl() {
  termios settings{};
  if (tcgetattr(STDIN_FILENO, &settings) != 0) return;
  settings.c_iflag &= ~static_cast<tcflag_t>(IXON);
  if (tcsetattr(STDIN_FILENO, TCSANOW, &settings) != 0) return;
  def_prog_mode();  // the mode curses puts back after Ctrl-Z and fg
}

}  // namespace

CursesTerminal startCurses() {
  // Checked first: with the output redirected, curses would write its escape codes
  // into the file.
  if (isatty(STDOUT_FILENO) == 0) {
    throw TerminalUnusable("v7edit needs a terminal; its standard output is not one.");
  }
  chooseCharacterLocale();
  rememberShellMode();
  installRestoreHandlers();
  // newterm rather than initscr: initscr exits the process when there is no terminal.
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    removeRestoreHandlers();
    throw TerminalUnusable(cannotUseTerminalMessage(""));
  }
  CursesTerminal terminal;
  terminal.screen = screen;
  getmaxyx(stdscr, terminal.rows, terminal.columns);
  armTerminalRestore(terminalRestoreBytes(terminal.rows));
  // A terminal that can only print line after line (TERM=dumb) would show the screen
  // as one long line.
  if (!canPlaceCursor()) {
    stopCurses(screen);
    throw TerminalUnusable(cannotUseTerminalMessage(": it cannot place the cursor"));
  }
  if (smallerThanScreen(terminal.columns, terminal.rows)) {
    stopCurses(screen);
    throw TerminalTooSmall(terminal.columns, terminal.rows);
  }

  cbreak();  // not raw(): Ctrl-C and Ctrl-Z keep their signals
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  defineCommonKeySequences();
  intrflush(stdscr, FALSE);
  turnOffFlowControl();
  set_escdelay(25);  // a lone Esc is a key here, not the start of a sequence
  curs_set(1);
  installResizeNote();
  const int colors = has_colors() && start_color() == OK ? COLORS : 0;
  terminal.strings = currentStrings(colors);
  // curses has set up the terminal (alternate screen, keypad mode); from here the
  // editor's frames are its only output. Left as it is, curses would clear the screen
  // at the first key wait, in its own colours, and again after the first frame.
  clearok(curscr, FALSE);
  untouchwin(stdscr);
  return terminal;
}

void stopCurses(::screen* screen) {
  disarmTerminalRestore();
  removeResizeNote();
  endwin();
  delscreen(screen);
  removeRestoreHandlers();
  std::fflush(stdout);
}

std::string terminalRestoreBytes(int rows) {
  // CAN first: it ends an escape sequence a signal cut short in the middle of a frame.
  std::string bytes = "\x18";
  for (const char* name : {"sgr0", "op", "cnorm", "rmkx"}) bytes += capability(name);
  if (const std::string cup = capability("cup"); !cup.empty()) bytes += tiparm(cup.c_str(), rows - 1, 0);
  bytes += capability("rmcup");
  return bytes;
}

std::optional<TerminalStrings> terminalStringsNamed(const std::string& term) {
  TERMINAL* const running = set_curterm(nullptr);
  int error = 0;
  std::optional<TerminalStrings> strings;
  if (setupterm(term.c_str(), STDERR_FILENO, &error) == OK) {
    const int colors = tigetnum("colors");
    strings = currentStrings(colors > 0 ? colors : 0);
  }
  if (TERMINAL* const loaded = set_curterm(running); loaded != nullptr && loaded != running) del_curterm(loaded);
  return strings;
}

}  // namespace console
