// What one cursor move in the file chooser costs on the wire: the chooser on the real
// terminal backend in a pseudo-terminal, and the bytes it writes for a move inside a
// page, where only the two rows and the scroll mark change.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "app/editor_state.h"
#include "chooser/file_chooser.h"
#include "console/terminal_backend.h"
#include "sample_game.h"

namespace {

namespace fs = std::filesystem;

// The sample game and sixteen more saved games, so that the chooser's page is full.
class ChooserDir {
 public:
  ChooserDir() {
    std::string pattern = (fs::temp_directory_path() / "v7-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error(std::string("mkdtemp: ") + std::strerror(errno));
    }
    path_ = pattern;
    sample::writeSampleGame(path_);
    for (int i = 1; i <= 16; ++i) std::ofstream(path_ / ("SAVE" + std::to_string(10 + i) + ".DBS")) << "x";
  }
  ~ChooserDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ChooserDir(const ChooserDir&) = delete;
  ChooserDir& operator=(const ChooserDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The child's side: the chooser on the pseudo-terminal until Esc.
[[noreturn]] void runChooser(const fs::path& dir) {
  setenv("TERM", "xterm-256color", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  std::error_code ec;
  fs::current_path(dir, ec);
  try {
    app::EditorState state;
    console::TerminalBackend terminal;
    console::Console con(terminal);
    terminal.start();
    con.setColor(7, 9);
    con.clearScreen();
    chooser::SaveFileNames names = chooser::buildSaveFileList(state);
    chooser::chooseSaveFile(con, state, names, 1, chooser::WhenEmpty::kKeepSheet);
    terminal.shutdown();
  } catch (...) {
    _exit(1);
  }
  _exit(0);
}

// Everything written until the program has been quiet for a moment. The wait is only
// there to know the move's output is complete; the time it adds means nothing.
std::size_t drain(int fd) {
  std::size_t total = 0;
  char buffer[4096];
  pollfd ready{fd, POLLIN, 0};
  while (poll(&ready, 1, 100) > 0) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    total += static_cast<std::size_t>(got);
  }
  return total;
}

void BM_ChooserCursorMoveBytes(benchmark::State& run) {
  const ChooserDir dir;
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) {
    run.SkipWithError("forkpty failed");
    return;
  }
  if (pid == 0) runChooser(dir.path());
  drain(master);  // the opening: frame, mask and the first page

  // Down and Up in turn between positions 9 and 10, in the middle of the page, in the
  // cursor-key mode the backend asks the terminal for.
  std::size_t bytes = 0;
  for (int i = 0; i < 8; ++i) (void)!write(master, "\x1bOB", 3);
  drain(master);
  bool down = true;
  for (auto _ : run) {
    (void)!write(master, down ? "\x1bOB" : "\x1bOA", 3);
    bytes += drain(master);
    down = !down;
  }
  run.counters["bytes_per_move"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);

  (void)!write(master, "\x1b", 1);
  drain(master);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  close(master);
}
BENCHMARK(BM_ChooserCursorMoveBytes)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
