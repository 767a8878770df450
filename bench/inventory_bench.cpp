// What a key costs on the wire in the inventory editor and the item browser: the real
// v7edit in a pseudo-terminal, the bytes it writes for each key beside the bytes of the
// full repaint that opens the screen.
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
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "sample_game.h"

namespace {

namespace fs = std::filesystem;

// The keys as a terminal in keypad mode sends them.
constexpr const char* kDown = "\x1bOB";
constexpr const char* kUp = "\x1bOA";
constexpr const char* kPgDn = "\x1b[6~";
constexpr const char* kPgUp = "\x1b[5~";

// v7edit is built beside this benchmark.
fs::path editorBinary() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return self.parent_path() / "v7edit";
}

// The editor on GAME1.DBS of a fresh sample game, in a pseudo-terminal of 80x25.
class EditorInPty {
 public:
  EditorInPty() {
    std::string pattern = (fs::temp_directory_path() / "v7-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error(std::string("mkdtemp: ") + std::strerror(errno));
    dir_ = pattern;
    sample::writeSampleGame(dir_);
    const std::string binary = editorBinary().string();
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) {
      setenv("TERM", "xterm-256color", 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      if (chdir(dir_.c_str()) != 0) _exit(127);
      execl(binary.c_str(), binary.c_str(), "GAME1.DBS", static_cast<char*>(nullptr));
      _exit(127);
    }
    drain();  // the sheet
  }
  ~EditorInPty() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    close(master_);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  EditorInPty(const EditorInPty&) = delete;
  EditorInPty& operator=(const EditorInPty&) = delete;

  // The bytes the editor writes in answer to the keys.
  std::size_t press(const std::string& keys) {
    (void)!write(master_, keys.data(), keys.size());
    return drain();
  }

 private:
  // Everything written until the editor has been quiet for a moment. The wait only tells
  // that a key's output is complete; the time it adds means nothing.
  std::size_t drain() {
    std::size_t total = 0;
    char buffer[4096];
    pollfd ready{master_, POLLIN, 0};
    while (poll(&ready, 1, 150) > 0) {
      const ssize_t got = read(master_, buffer, sizeof buffer);
      if (got <= 0) break;
      total += static_cast<std::size_t>(got);
    }
    return total;
  }

  fs::path dir_;
  int master_ = -1;
  pid_t pid_ = -1;
};

// Runs the keys in turn, one per iteration, and reports their mean bytes beside the
// bytes of the repaint that opened the screen.
void measure(benchmark::State& run, EditorInPty& editor, std::size_t fullRepaint,
             const std::vector<std::string>& keys) {
  std::size_t bytes = 0;
  std::size_t i = 0;
  for (auto _ : run) bytes += editor.press(keys[i++ % keys.size()]);
  run.counters["bytes_per_key"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
  run.counters["full_repaint_bytes"] = static_cast<double>(fullRepaint);
}

void BM_InventoryCursorMove(benchmark::State& run) {
  EditorInPty editor;
  const std::size_t opening = editor.press("\t");
  editor.press(kDown);  // between slots 2 and 3, clear of both ends
  measure(run, editor, opening, {kDown, kUp});
}
BENCHMARK(BM_InventoryCursorMove)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_InventoryViewSwitch(benchmark::State& run) {
  EditorInPty editor;
  const std::size_t opening = editor.press("\t");
  measure(run, editor, opening, {"\x0e"});  // Ctrl-N, short names and back
}
BENCHMARK(BM_InventoryViewSwitch)->Iterations(10)->Unit(benchmark::kMillisecond);

// The browser opened with Enter from the inventory editor, at position 1.
struct OpenBrowser {
  EditorInPty editor;
  std::size_t opening = 0;
  OpenBrowser() {
    editor.press("\t");
    opening = editor.press("\r");
  }
};

void BM_BrowserCursorMoveInPage(benchmark::State& run) {
  OpenBrowser browser;
  browser.editor.press(kDown);  // between positions 2 and 3 of page 1
  measure(run, browser.editor, browser.opening, {kDown, kUp});
}
BENCHMARK(BM_BrowserCursorMoveInPage)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_BrowserPageDownAndUp(benchmark::State& run) {
  OpenBrowser browser;
  measure(run, browser.editor, browser.opening, {kPgDn, kPgUp});
}
BENCHMARK(BM_BrowserPageDownAndUp)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_BrowserCategoryWalk(benchmark::State& run) {
  OpenBrowser browser;
  measure(run, browser.editor, browser.opening, {"\t"});
}
BENCHMARK(BM_BrowserCategoryWalk)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_BrowserSortSwitch(benchmark::State& run) {
  OpenBrowser browser;
  measure(run, browser.editor, browser.opening, {"S"});
}
BENCHMARK(BM_BrowserSortSwitch)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
