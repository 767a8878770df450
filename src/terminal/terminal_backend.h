// The real terminal: shows the virtual screen through the frame writer and turns curses
// input into DOS keystrokes. This header stays free of curses; only the .cpp includes it.
#pragma once

#include <memory>
#include <string_view>

#include "console/backend.h"
#include "terminal/terminal_setup.h"

namespace console {

class TerminalBackend : public Backend {
 public:
  // Touches nothing: the terminal starts on start() or on the first present() or
  // nextKeystroke(), which throw TerminalUnusable or TerminalTooSmall.
  TerminalBackend();
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  // Checks the terminal now, so that one that cannot be used is refused before any
  // file is touched. It is taken over with the first frame, in the same write.
  void start();
  // Throws InputClosed when the terminal is gone.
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
