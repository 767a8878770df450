// A program run in a real pseudo-terminal whose output feeds a libvterm screen, so a test
// or a benchmark sees what a user would see: characters, DOS colours, the cursor, the exit
// status, and what it cost: the bytes written, the time from the fork, the peak memory.
// Rows and columns are counted from 1, as the editor counts them.
#pragma once

#include <sys/types.h>
#include <termios.h>
#include <vterm_keycodes.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/temp_dir.h"

struct VTerm;
struct VTermScreen;

namespace e2e {

using namespace std::chrono_literals;

// Long enough that a loaded machine never trips it; only there to stop a hang.
inline constexpr std::chrono::milliseconds kPatience = 10s;

struct SessionOptions {
  std::vector<std::string> argv;  // argv[0] is the program to run
  std::filesystem::path cwd;      // empty: the test's own directory
  int rows = 25;
  int columns = 80;
  // Added to (or replacing) the child's environment: PATH, HOME, TERM=xterm-256color,
  // LANG=C.UTF-8, LC_ALL=C.UTF-8.
  std::map<std::string, std::string> env;
};

// What the emulator shows in one cell. fg and bg are DOS colour numbers (0-15) read
// back from the ANSI colour the cell was drawn in; -1 means the terminal's default
// colour, which the editor never asks for.
struct ScreenCell {
  std::string text;  // UTF-8; a blank for an empty cell
  char32_t ch = U' ';
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool reverse = false;
  bool operator==(const ScreenCell&) const = default;
};

struct ExitStatus {
  bool exited = false;  // ended through exit(); code is valid
  int code = -1;
  int signal = 0;       // the signal that killed it, when not exited
  double cpuSeconds = 0;  // user and system time it used in all
  long maxRssKiB = 0;     // its peak resident set
};

// ANSI palette index (0-15) to DOS colour number: red and blue swap places, the
// bright bit stays. -1 for anything outside 0-15.
int dosColourFromAnsi(int ansiIndex);

// One character as UTF-8.
std::string utf8Of(char32_t ch);

// A terminal shows a DOS background of 8-15 as its value minus 8, so that is what a
// cell drawn on background dosBackground reads back as.
constexpr int shownBackground(int dosBackground) { return dosBackground % 8; }

class TerminalSession {
 public:
  explicit TerminalSession(SessionOptions options);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  pid_t pid() const { return pid_; }
  // When the fork happened: the start of the process, as near as this side knows it.
  std::chrono::steady_clock::time_point started() const { return started_; }
  // Every byte the program has written to the terminal so far.
  std::size_t bytesRead() const { return bytesRead_; }
  int rows() const { return rows_; }
  int columns() const { return columns_; }

  // Writes bytes to the program's keyboard, as typed.
  void send(const std::string& bytes);
  // Presses a terminal key (arrows, Home, PgUp ...): the emulator sends the bytes a
  // real terminal would, in the cursor-key mode the program has set.
  void pressKey(VTermKey key);

  // Reads the program's output until the predicate holds (true) or the timeout ends
  // (false). Once it holds, output still in flight is taken in too, so the screen the
  // caller then reads is the finished one, not half a redraw.
  bool waitFor(const std::function<bool()>& ready, std::chrono::milliseconds timeout = kPatience);
  // Waits until the text stands anywhere on the screen.
  bool waitForText(const std::string& utf8, std::chrono::milliseconds timeout = kPatience);
  // Waits until the row, trailing blanks dropped, is exactly the text.
  bool waitForRow(int row, const std::string& utf8, std::chrono::milliseconds timeout = kPatience);
  // Takes in output until the program has been quiet for `quiet`; gives the bytes read.
  std::size_t drain(std::chrono::milliseconds quiet);

  // Reads output until the program has ended and its side of the terminal is closed.
  // Empty on timeout (the program is then still running).
  std::optional<ExitStatus> waitForExit(std::chrono::milliseconds timeout = kPatience);
  bool running() const { return !status_.has_value(); }

  // Screen contents as the emulator shows them now.
  ScreenCell cell(int row, int column) const;
  // The row as UTF-8, columns first to last inclusive, blanks kept.
  std::string rowText(int row, int first = 1, int last = 0) const;
  // The row with trailing blanks dropped.
  std::string trimmedRow(int row) const;
  bool screenContains(const std::string& utf8) const;
  // Every row, numbered, for failure messages.
  std::string dump() const;
  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  // True while the program has the terminal's alternate screen switched on.
  bool altScreen() const { return altScreen_; }
  // Whether the program has the cursor shown.
  bool cursorVisible() const { return cursorVisible_; }

  // Gives the terminal a new size, as a user dragging the window's corner does: the
  // program gets SIGWINCH and the emulator's screen takes the new size.
  void resize(int rows, int columns);
  // Closes the terminal's side of the pty, as a terminal window closed under the
  // program does. Nothing can be sent or read afterwards.
  void hangUp();

  // The terminal's line settings as the program left them (readable after it ended,
  // since this side of the pty stays open).
  termios masterTermios() const;

 private:
  // Feeds what is readable within the slice to the emulator; false once the program's
  // side of the pty is closed.
  bool pump(std::chrono::milliseconds slice);
  friend struct VTermCallbacks;

  int rows_;
  int columns_;
  int master_ = -1;
  pid_t pid_ = -1;
  bool hungUp_ = false;
  std::chrono::steady_clock::time_point started_;
  std::size_t bytesRead_ = 0;
  std::string heldBack_;  // the start of a UTF-8 character whose rest is still to come
  std::optional<ExitStatus> status_;
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  bool altScreen_ = false;
  bool cursorVisible_ = true;
};

// The tests' temporary directory and file helpers, under the names e2e tests know them by.
using test_support::readFileBytes;
using test_support::TempDir;
using test_support::writeFileBytes;

}  // namespace e2e
