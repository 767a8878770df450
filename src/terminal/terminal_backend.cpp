// The backend itself: the key loop over the terminal's input (resizes and Ctrl-Z handled
// there, not in the signal handlers), the frames written out, and the terminal given back.
#include "terminal/terminal_backend.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "console/text_escape.h"
#include "terminal/frame_writer.h"
#include "terminal/terminal_input.h"
#include "terminal/terminal_keys.h"
#include "terminal/terminal_output.h"
#include "terminal/terminal_signals.h"

namespace console {

namespace {

// Writes all of it, as one write where the terminal takes it.
void writeAll(const std::string& bytes) {
  const SuspendHeldBack whileWriting;
  std::fflush(stdout);  // anything the program left buffered goes first
  writeWhole(STDOUT_FILENO, bytes);
}

}  // namespace

struct TerminalBackend::Terminal {
  explicit Terminal(UsableTerminal usable)
      : writer(std::move(usable.strings)), handledRows(usable.rows), handledColumns(usable.columns) {}

  std::optional<Screen> latest;  // the screen last presented
  std::optional<Screen> shown;   // what the terminal shows; empty means redraw it all
  bool tooSmall = false;
  bool taken = false;  // put in the editor's modes
  // Made at the first key read, which comes after the first frame: the table of the
  // terminal's keys is no part of what the user waits for to see the screen.
  std::optional<TerminalInput> input;
  TerminalInputDecoder keys;
  FrameWriter writer;
  // The size the last resize was handled at; a resize may be signalled twice.
  int handledRows = 0;
  int handledColumns = 0;

  TerminalInput& reader() {
    if (!input) input.emplace(STDIN_FILENO, takenTerminalKeys());
    return *input;
  }

  void repaint() {
    if (!latest || tooSmall) return;
    shown.reset();
    draw();
  }

  // The bytes that take the terminal over the first time, "" after: the take-over and
  // the first frame go out in one write, and nothing on the terminal changes before
  // there is a screen to show.
  std::string takeOver() {
    if (taken) return {};
    taken = true;
    return takeTerminalOver(handledRows);
  }

  void draw() {
    std::string bytes = writer.frame(shown ? &*shown : nullptr, *latest);
    bytes.insert(0, takeOver());  // a first frame is made with room to spare
    writeAll(bytes);
    shown = *latest;
  }

  void showTooSmall() {
    const std::string message = terminalTooSmallMessage(handledColumns, handledRows);
    // Short of the last cell, so a tiny terminal does not scroll.
    const auto room = static_cast<std::size_t>(std::max(handledColumns * handledRows - 1, 0));
    writeAll(writer.clearing() + message.substr(0, room));
  }

  // A resize: the screen follows the terminal's new size. True when it was drawn again
  // (or the too-small message shown).
  bool followTerminalSize() {
    const std::optional<TerminalSize> size = terminalSize();
    if (!size || (size->rows == handledRows && size->columns == handledColumns)) return false;
    handledRows = size->rows;
    handledColumns = size->columns;
    armTerminalRestore(terminalRestoreBytes(handledRows));  // its cursor goes to the new bottom row
    tooSmall = smallerThanScreen(handledColumns, handledRows);
    shown.reset();
    if (tooSmall) {
      showTooSmall();
    } else {
      writer.forget();
      if (latest) draw();
    }
    return true;
  }

  // Back from Ctrl-Z, with the terminal given back to the shell meanwhile: the editor
  // takes it again (its line settings, the alternate screen, the keypad mode), then
  // whatever ran meanwhile is painted over.
  void resumed() {
    takeTerminalAgain();
    writer.forget();
    if (followTerminalSize()) return;
    if (tooSmall) {
      showTooSmall();
    } else {
      repaint();
    }
  }
};

TerminalBackend::TerminalBackend() = default;

TerminalBackend::~TerminalBackend() { shutdown(); }

void TerminalBackend::start() {
  if (!closed_) started();
}

TerminalBackend::Terminal& TerminalBackend::started() {
  if (!terminal_) terminal_ = std::make_unique<Terminal>(checkTerminal());
  return *terminal_;
}

void TerminalBackend::present(const Screen& screen) {
  if (closed_) return;
  Terminal& terminal = started();
  terminal.latest = screen;
  // Back from Ctrl-Z while the program ran on without reading keys (a long copy): the
  // terminal is the shell's until it is taken again, so nothing is drawn before that.
  // Ctrl-Z is held back from the look to the end of the frame, so none lands between.
  const SuspendHeldBack whileDrawing;
  if (takeResumeNote()) {
    terminal.resumed();  // paints the latest screen whole
    return;
  }
  if (!terminal.tooSmall) terminal.draw();
}

Keystroke TerminalBackend::nextKeystroke() {
  if (closed_) throw InputClosed();
  Terminal& terminal = started();
  if (!terminal.taken) writeAll(terminal.takeOver());  // keys are read in the editor's modes
  for (;;) {
    if (takeResumeNote()) {
      terminal.resumed();
      continue;
    }
    // Behind an Esc only input already waiting counts: a terminal sends Alt+key as Esc
    // and the key in one go, while a user pressing Esc and then a key does not.
    const bool onlyWaiting = terminal.keys.holding();
    // What has arrived comes first; only then wait. Bytes, not characters: the decoder
    // puts the UTF-8 together itself.
    const std::optional<TerminalInputItem> input = terminal.reader().next();
    if (!input) {
      if (onlyWaiting) {
        if (auto key = terminal.keys.inputIdle()) return *key;
        continue;
      }
      switch (waitForInputOrSignal()) {
        case Wake::kResize:
          terminal.followTerminalSize();
          continue;
        case Wake::kResume:
          continue;
        case Wake::kInput:
          terminal.reader().readWaiting();  // throws InputClosed when the terminal hung up
          continue;
      }
      continue;
    }
    // Keys typed while the screen cannot be seen are not acted on.
    if (terminal.tooSmall) {
      terminal.keys = TerminalInputDecoder{};
      continue;
    }
    const auto key = input->isKey ? terminal.keys.feedKeyCode(input->value)
                                  : terminal.keys.feedByte(static_cast<std::uint8_t>(input->value));
    if (key) return *key;
  }
}

void TerminalBackend::shutdown() {
  closed_ = true;
  if (!terminal_) return;
  giveTerminalBack();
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
