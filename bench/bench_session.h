// What the whole-process benchmarks measure on the tests' TerminalSession: the time to a
// screen, the bytes a key costs, a full repaint, and the least bytes a change could take.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_dir.h"
#include "support/terminal_session.h"

namespace bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using e2e::TerminalSession;
using namespace std::chrono_literals;

// The keys as a terminal in keypad (application cursor) mode sends them.
inline constexpr std::string_view kUp = "\x1bOA";
inline constexpr std::string_view kDown = "\x1bOB";
inline constexpr std::string_view kPgUp = "\x1b[5~";
inline constexpr std::string_view kPgDn = "\x1b[6~";
inline constexpr std::string_view kHome = "\x1bOH";
inline constexpr std::string_view kEnd = "\x1bOF";
inline constexpr std::string_view kEsc = "\x1b";

// Long enough for a program to answer a key in full, even on a loaded machine: a
// quiet this long ends the reading of an answer.
inline constexpr std::chrono::milliseconds kAnswered = 120ms;

// A program built beside the benchmark binary (v7edit, the trivial screens).
fs::path besideBenchmark(std::string_view name);

// The sample game in a directory of this run's own, removed afterwards; extraSaves more
// one-byte saved games make the chooser's list longer than a page.
class GameDir {
 public:
  explicit GameDir(int extraSaves = 0);
  const fs::path& path() const { return dir_.path(); }

 private:
  test_support::TempDir dir_{"bench"};
};

// The program (argv[0]) in an 80x25 terminal, run in cwd.
std::unique_ptr<TerminalSession> startProgram(std::vector<std::string> argv, const fs::path& cwd);

// Reads until the screen satisfies ready; `when` gets the time it first did.
bool readUntil(TerminalSession& session, const std::function<bool()>& ready, Clock::time_point* when = nullptr);
bool readUntilRow(TerminalSession& session, int row, std::string_view utf8, Clock::time_point* when = nullptr);

// The keys, then everything written until the program has been quiet for kAnswered (the
// wait only tells that the answer is complete): the bytes it wrote in answer.
std::size_t press(TerminalSession& session, std::string_view keys);
// The program paints its current screen again in full after a resize; gives the bytes.
std::size_t repaint(TerminalSession& session);

// The screen as the emulator shows it, row by row.
using ShownScreen = std::vector<e2e::ScreenCell>;
ShownScreen shown(const TerminalSession& session);

// The least any program could send to turn `before` into `after`: the UTF-8 of each
// changed cell, and for each run of changed cells on a row one cursor address and one
// colour change (8 bytes each, as "ESC [ 12 ; 40 H" and "ESC [ 97 ; 44 m" take), and a
// cursor address at the end.
std::size_t leastBytesBetween(const ShownScreen& before, const ShownScreen& after);
int changedCells(const ShownScreen& before, const ShownScreen& after);

// Sends the keys that end the program and reads to its end: its exit and peak memory.
e2e::ExitStatus finish(TerminalSession& session, std::string_view keys);

// The editor's sheet is complete: its last command line stands on row 24.
bool sheetShown(const TerminalSession& session);
// v7edit on GAME1.DBS of the directory, waiting for its first sheet.
std::unique_ptr<TerminalSession> startEditor(const GameDir& dir, std::vector<std::string> args = {"GAME1.DBS"});

// Milliseconds between two points.
double millisecondsBetween(Clock::time_point from, Clock::time_point to);

}  // namespace bench
