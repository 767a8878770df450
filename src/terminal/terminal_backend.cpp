// The backend itself: the key loop over curses input (resizes and Ctrl-Z handled there,
// not in the signal handlers), the frames written out, and the terminal given back.
#include "terminal/terminal_backend.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

#include "console/text_escape.h"
#include "terminal/frame_writer.h"
#include "terminal/terminal_keys.h"
#include "terminal/terminal_output.h"
#include "terminal/terminal_signals.h"

namespace console {

namespace {

// Writes all of it, as one write where the terminal takes it.
void writeAll(const std::string& bytes) {
  const SuspendHeldBack whileWriting;
  std::fflush(stdout);  // anything curses or the program left buffered goes first
  writeWhole(STDOUT_FILENO, bytes);
}

}  // namespace

struct TerminalBackend::Terminal {
  explicit Terminal(const CursesTerminal& curses)
      : screen(curses.screen), writer(curses.strings),
        handledRows(curses.rows), handledColumns(curses.columns) {}

  SCREEN* screen = nullptr;
  std::optional<Screen> latest;  // the screen last presented
  std::optional<Screen> shown;   // what the terminal shows; empty means redraw it all
  bool tooSmall = false;
  TerminalInputDecoder keys;
  FrameWriter writer;
  // The size the last resize was handled at; curses may report the same one twice.
  int handledRows = 0;
  int handledColumns = 0;

  void repaint() {
    if (!latest || tooSmall) return;
    shown.reset();
    draw();
  }

  void draw() {
    writeAll(writer.frame(shown ? &*shown : nullptr, *latest));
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

  // A resize the editor noticed before curses did: curses is told the size, then the
  // screen follows it as for KEY_RESIZE. True when the screen was drawn again.
  bool followTerminalSize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return false;
    if (is_term_resized(size.ws_row, size.ws_col)) resizeterm(size.ws_row, size.ws_col);
    int nowRows = 0;
    int nowColumns = 0;
    getmaxyx(stdscr, nowRows, nowColumns);
    if (nowRows == handledRows && nowColumns == handledColumns) return false;
    resized();
    return true;
  }

  void resized() {
    int rows = 0;
    int columns = 0;
    getmaxyx(stdscr, rows, columns);
    handledRows = rows;
    handledColumns = columns;
    armTerminalRestore(terminalRestoreBytes(rows));  // its cursor goes to the new bottom row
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

  // Back from Ctrl-Z, with the terminal given back to the shell meanwhile: curses takes
  // it again (its modes, the alternate screen), then whatever ran meanwhile is painted
  // over. curses leaves keypad transmit mode off after a resume, so the arrow keys would
  // arrive as bare escape sequences.
  void resumed() {
    endwin();
    refresh();
    keypad(stdscr, TRUE);
    writer.forget();
    if (followTerminalSize()) return;
    repaint();  // too small, curses has just painted its message again
  }
};

TerminalBackend::TerminalBackend() = default;

TerminalBackend::~TerminalBackend() { shutdown(); }

void TerminalBackend::start() {
  if (!closed_) started();
}

TerminalBackend::Terminal& TerminalBackend::started() {
  if (!terminal_) terminal_ = std::make_unique<Terminal>(startCurses());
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
    if (takeResumeNote()) {
      terminal.resumed();
      continue;
    }
    // Behind an Esc only input already waiting counts: a terminal sends Alt+key as Esc
    // and the key in one go, while a user pressing Esc and then a key does not.
    const bool onlyWaiting = terminal.keys.holding();
    // What curses already holds or the keyboard has sent comes first; only then wait.
    // Bytes, not wget_wch's characters: the decoder puts the UTF-8 together itself.
    wtimeout(stdscr, 0);
    errno = 0;
    int input = wgetch(stdscr);
    if (input == ERR && !onlyWaiting) {
      switch (waitForInputOrSignal()) {
        case Wake::kResize:
          terminal.followTerminalSize();
          continue;
        case Wake::kResume:
          continue;
        case Wake::kInput:
          break;
      }
      wtimeout(stdscr, -1);
      errno = 0;
      input = wgetch(stdscr);
    }
    if (input == ERR) {
      if (onlyWaiting) {
        if (auto key = terminal.keys.inputIdle()) return *key;
        continue;
      }
      if (errno == EINTR) continue;  // a signal
      throw InputClosed();           // end of input: the terminal hung up
    }
    if (input == KEY_RESIZE) {
      terminal.followTerminalSize();
      continue;
    }
    // Keys typed while the screen cannot be seen are not acted on.
    if (terminal.tooSmall) {
      terminal.keys = TerminalInputDecoder{};
      continue;
    }
    const auto key = input >= KEY_MIN ? terminal.keys.feedKeyCode(input)
                                      : terminal.keys.feedByte(static_cast<std::uint8_t>(input));
    if (key) return *key;
  }
}

void TerminalBackend::shutdown() {
  closed_ = true;
  if (!terminal_) return;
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
