// The one pseudo-terminal harness of the benchmarks: a program started in an 80x25 pty
// behind libvterm, its output counted byte by byte, timed, and its peak memory taken.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The keys as a terminal in keypad (application cursor) mode sends them.
inline constexpr std::string_view kUp = "\x1bOA";
inline constexpr std::string_view kDown = "\x1bOB";
inline constexpr std::string_view kPgUp = "\x1b[5~";
inline constexpr std::string_view kPgDn = "\x1b[6~";
inline constexpr std::string_view kHome = "\x1bOH";
inline constexpr std::string_view kEnd = "\x1bOF";
inline constexpr std::string_view kEsc = "\x1b";

// A program built beside the benchmark binary (v7edit, the trivial screens).
fs::path besideBenchmark(std::string_view name);

// The sample game in a directory of this run's own, removed afterwards; extraSaves more
// one-byte saved games make the chooser's list longer than a page.
class GameDir {
 public:
  explicit GameDir(int extraSaves = 0);
  ~GameDir();
  GameDir(const GameDir&) = delete;
  GameDir& operator=(const GameDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// One cell as the emulator shows it: enough to tell that it changed.
struct ShownCell {
  std::uint32_t ch = 0;
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool reverse = false;
  bool operator==(const ShownCell&) const = default;
};
using ShownScreen = std::vector<ShownCell>;  // 25 rows of 80, row by row

// The least any program could send to turn `before` into `after`: the UTF-8 of each
// changed cell, and for each run of changed cells on a row one cursor address and one
// colour change (8 bytes each, as "ESC [ 12 ; 40 H" and "ESC [ 97 ; 44 m" take), and a
// cursor address at the end.
std::size_t leastBytesBetween(const ShownScreen& before, const ShownScreen& after);
int changedCells(const ShownScreen& before, const ShownScreen& after);

// How a session ended: the wait status and the child's peak resident set.
struct Ending {
  bool exited = false;
  int code = -1;
  long maxRssKiB = 0;
};

class PtySession {
 public:
  // argv[0] is the program, run in cwd with TERM=xterm-256color and a UTF-8 locale.
  PtySession(std::vector<std::string> argv, const fs::path& cwd);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // When the fork happened: the start of the process, as near as the parent knows it.
  Clock::time_point started() const { return started_; }

  void write(std::string_view keys);
  // Reads until the screen satisfies ready; the time it first did, or none by the timeout.
  bool readUntil(const std::function<bool()>& ready, Clock::time_point* when = nullptr,
                 std::chrono::milliseconds timeout = 10s);
  bool readUntilRow(int row, std::string_view utf8, Clock::time_point* when = nullptr);
  // Everything written until the program has been quiet for `quiet`: the wait only tells
  // that the answer to a key is complete. Gives the bytes read.
  std::size_t drain(std::chrono::milliseconds quiet = 120ms);
  // The keys, then drain(): the bytes the program wrote in answer.
  std::size_t press(std::string_view keys);
  // The program paints its current screen again in full after a resize; gives the bytes.
  std::size_t repaint();

  // The row as the emulator shows it, trailing blanks dropped.
  std::string row(int row) const;
  std::size_t bytesRead() const { return bytesRead_; }
  ShownScreen shown() const;

  // Sends the keys that end the program, reads to its end, and reaps it.
  Ending finish(std::string_view keys);

 private:
  bool pump(int timeoutMs);
  void resize(int rows, int columns);

  int master_ = -1;
  pid_t pid_ = -1;
  bool hungUp_ = false;
  bool reaped_ = false;
  std::size_t bytesRead_ = 0;
  Clock::time_point started_;
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
};

// The editor's sheet is complete: its last command line stands on row 24.
bool sheetShown(const PtySession& session);
// v7edit on GAME1.DBS of the directory, waiting for its first sheet.
std::unique_ptr<PtySession> startEditor(const GameDir& dir, std::vector<std::string> args = {"GAME1.DBS"});

// Milliseconds between two points.
double millisecondsBetween(Clock::time_point from, Clock::time_point to);

}  // namespace bench
