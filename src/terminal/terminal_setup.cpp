// The terminal taken over and given back through terminfo (setupterm and the term.h
// variables) and the line settings, and the terminfo strings and key sequences read
// from its entry.
#include "terminal/terminal_setup.h"

#include <curses.h>  // the KEY_ codes the key sequences stand for
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "console/screen.h"
#include "console/text_escape.h"
#include "terminal/terminal_keys.h"
#include "terminal/terminal_output.h"
#include "terminal/terminal_signals.h"

// term.h names every terminfo capability as a macro; here the words mean a width and a
// key list.
#undef columns
#undef lines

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

// A string of the loaded entry (cur_term), named by its term.h variable, which reads it
// in place (tigetstr's lookup by name cost more than the rest of the set-up of a string),
// without its padding; "" where the entry has none.
std::string loaded(const char* value) { return usable(value) ? withoutPadding(value) : ""; }

// The colours the terminal shows, as curses counts them: none without the colour
// numbers. Read in place, as the strings are: tigetnum's lookup by name cost a fifth of
// setupterm.
int colorsOf() {
  const int colors = max_colors;
  return colors > 0 && max_pairs > 0 ? colors : 0;
}

// The strings of the terminal terminfo has loaded (cur_term).
TerminalStrings currentStrings() {
  TerminalStrings t;
  t.moveTo = loaded(cursor_address);
  t.columnAddress = loaded(column_address);
  t.rowAddress = loaded(row_address);
  t.clear = loaded(clear_screen);
  t.reset = loaded(exit_attribute_mode);
  t.bold = loaded(enter_bold_mode);
  t.reverse = loaded(enter_reverse_mode);
  t.setForeground = loaded(set_a_foreground);
  t.setBackground = loaded(set_a_background);
  t.autoMargins = auto_right_margin > 0;
  t.wrapsLate = eat_newline_glitch > 0;
  t.backgroundErase = back_color_erase > 0;
  // The frame writer sets colours only through setaf and setab: without both, none.
  t.colors = t.setForeground.empty() || t.setBackground.empty() ? 0 : colorsOf();
  return t;
}

// The keys keystrokeForCursesInput() knows, by their terminfo names.
constexpr std::pair<std::string_view, int> kKeyCapabilities[] = {
    {"kcuu1", KEY_UP},     {"kcud1", KEY_DOWN},   {"kcub1", KEY_LEFT},   {"kcuf1", KEY_RIGHT},
    {"kpp", KEY_PPAGE},    {"knp", KEY_NPAGE},    {"khome", KEY_HOME},   {"kend", KEY_END},
    {"kfnd", KEY_FIND},    {"kslt", KEY_SELECT},  {"ka1", KEY_A1},       {"ka3", KEY_A3},
    {"kc1", KEY_C1},       {"kc3", KEY_C3},       {"kich1", KEY_IC},     {"kdch1", KEY_DC},
    {"kf1", KEY_F(1)},     {"kf2", KEY_F(2)},     {"kf3", KEY_F(3)},     {"kf4", KEY_F(4)},
    {"kf5", KEY_F(5)},     {"kf6", KEY_F(6)},     {"kf7", KEY_F(7)},     {"kf8", KEY_F(8)},
    {"kf9", KEY_F(9)},     {"kf10", KEY_F(10)},   {"kent", KEY_ENTER},   {"kbs", KEY_BACKSPACE},
};

// A code beyond every curses key: a key of the terminal that is no keystroke here.
constexpr int kOtherKey = KEY_MAX + 1;

// Every key of the loaded entry, as curses's keypad mode knows them: the ones above
// under their codes, every other key capability ("k...") as a key that is dropped, and
// the common sequences the entry leaves free.
// The entry's strings are read by index, as tigetstr(strnames[i]) would find them:
// a lookup by name for each of the four hundred capabilities cost more than the rest
// of the terminal's set-up.
std::vector<KeySequence> currentKeySequences() {
  std::vector<KeySequence> keys;
  const char* const* const strings = CUR Strings;
  for (int i = 0; strnames[i] != nullptr; ++i) {
    const std::string_view name = strnames[i];
    if (!name.starts_with('k')) continue;
    const char* bytes = strings[i];
    if (!usable(bytes)) continue;
    int key = kOtherKey;
    for (const auto& [known, code] : kKeyCapabilities) {
      if (known == name) {
        key = code;
        break;
      }
    }
    keys.push_back({bytes, key});
  }
  return withCommonKeySequences(std::move(keys));
}

// The same words for every terminal that cannot be used: names its TERM, then why.
std::string cannotUseTerminalMessage(std::string_view why) {
  const char* term = std::getenv("TERM");
  return escapeControlCharacters(std::string("v7edit cannot use this terminal (TERM=") +
                                 (term != nullptr ? term : "") + ")") +
         std::string(why) + ".";
}

// The line settings the editor runs in and the bytes that put the terminal in its
// modes; what the return from Ctrl-Z puts back.
termios gEditorMode{};
std::string gTakeOverBytes;

void forgetTerminfo() {
  if (TERMINAL* const loaded = set_curterm(nullptr); loaded != nullptr) del_curterm(loaded);
}

// Keys one at a time without echo (the signal keys kept: Ctrl-C and Ctrl-Z keep their
// signals), Enter as CR, no processing of the output at all: frames are escape sequences
// and UTF-8 with no line feed or tab in them, and the terminal driver's look at every
// byte for one was a third of the first frame's write. Ctrl-S and Ctrl-Q are
// keys here: with flow control on, Ctrl-S would freeze the screen while the keys typed
// after it still act.
termios editorModeFrom(termios mode) {
  mode.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON);
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL);
  mode.c_lflag |= ISIG | NOFLSH;
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  return mode;
}

}  // namespace

std::optional<TerminalSize> terminalSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return std::nullopt;
  return TerminalSize{size.ws_row, size.ws_col};
}

UsableTerminal checkTerminal() {
  // Checked first: with the output redirected, the escape codes would go into the file.
  if (isatty(STDOUT_FILENO) == 0) {
    throw TerminalUnusable("v7edit needs a terminal; its standard output is not one.");
  }
  // Only the standard capabilities are read here, so the entry's own extensions (some
  // eighty in xterm-256color) are left out of the load: a third of setupterm's work.
  use_extended_names(FALSE);
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) {
    forgetTerminfo();
    throw TerminalUnusable(cannotUseTerminalMessage(""));
  }
  UsableTerminal terminal;
  const std::optional<TerminalSize> size = terminalSize();
  terminal.rows = size ? size->rows : tigetnum("lines");
  terminal.columns = size ? size->columns : tigetnum("cols");
  // A terminal that can only print line after line (TERM=dumb) would show the screen
  // as one long line.
  if (!usable(cursor_address)) {
    forgetTerminfo();
    throw TerminalUnusable(cannotUseTerminalMessage(": it cannot place the cursor"));
  }
  if (smallerThanScreen(terminal.columns, terminal.rows)) {
    forgetTerminfo();
    throw TerminalTooSmall(terminal.columns, terminal.rows);
  }
  terminal.strings = currentStrings();
  return terminal;
}

std::string takeTerminalOver(int rows) {
  const std::optional<termios> shell = rememberShellMode();
  installRestoreHandlers();
  gEditorMode = editorModeFrom(shell.value_or(termios{}));
  gTakeOverBytes = loaded(enter_ca_mode) + loaded(keypad_xmit) + loaded(cursor_normal);
  armTerminalRestore(terminalRestoreBytes(rows));
  tcsetattr(STDOUT_FILENO, TCSADRAIN, &gEditorMode);
  installResizeNote();
  return gTakeOverBytes;
}

std::vector<KeySequence> takenTerminalKeys() { return currentKeySequences(); }

void takeTerminalAgain() {
  tcsetattr(STDOUT_FILENO, TCSADRAIN, &gEditorMode);
  const SuspendHeldBack whileWriting;
  writeWhole(STDOUT_FILENO, gTakeOverBytes);
}

void giveTerminalBack() {
  removeResizeNote();
  {
    const SuspendHeldBack whileWriting;
    std::fflush(stdout);  // anything the program left buffered goes first
    restoreTerminal();    // the bytes and line settings every way out uses
  }
  removeRestoreHandlers();
  forgetTerminfo();
}

std::string terminalRestoreBytes(int rows) {
  // CAN first: it ends an escape sequence a signal cut short in the middle of a frame.
  std::string bytes = "\x18";
  for (const char* value : {exit_attribute_mode, orig_pair, cursor_normal, keypad_local}) bytes += loaded(value);
  if (const std::string cup = loaded(cursor_address); !cup.empty()) bytes += tiparm(cup.c_str(), rows - 1, 0);
  bytes += loaded(clr_eol);
  bytes += loaded(exit_ca_mode);
  return bytes;
}

namespace {

// Reads what `read` takes from the entry of another terminal, with the running one put
// back afterwards; empty for a name the database does not know.
template <typename Read>
auto fromEntryNamed(const std::string& term, Read read) -> std::optional<decltype(read())> {
  TERMINAL* const running = set_curterm(nullptr);
  int error = 0;
  std::optional<decltype(read())> result;
  if (setupterm(term.c_str(), STDERR_FILENO, &error) == OK) result = read();
  if (TERMINAL* const loaded = set_curterm(running); loaded != nullptr && loaded != running) del_curterm(loaded);
  return result;
}

}  // namespace

std::optional<TerminalStrings> terminalStringsNamed(const std::string& term) {
  return fromEntryNamed(term, currentStrings);
}

std::optional<std::vector<KeySequence>> keySequencesNamed(const std::string& term) {
  return fromEntryNamed(term, currentKeySequences);
}

}  // namespace console
