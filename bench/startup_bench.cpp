// Start-up to the first complete sheet, a session's peak memory and the lone-Esc delay,
// through the pty, beside the one-write and the small curses program in the same run,
// and beside hexedit where it is installed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_session.h"
#include "screen_paint.h"

namespace {

using bench::Clock;
using bench::TerminalSession;
using namespace std::chrono_literals;

constexpr std::string_view kSaveMenuFirstRow = "[Q]uit, No save";

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Run {
  double milliseconds = 0;
  long maxRssKiB = 0;
};

// A floor program from its start to its painted screen, then a key that ends it.
Run runFloor(std::string_view program, const bench::GameDir& dir) {
  const auto session = bench::startProgram({bench::besideBenchmark(program).string()}, dir.path());
  Clock::time_point painted;
  if (!bench::readUntilRow(*session, 25, PAINT_LAST_ROW, &painted)) throw std::runtime_error("floor program showed nothing");
  Run run;
  run.milliseconds = bench::millisecondsBetween(session->started(), painted);
  run.maxRssKiB = bench::finish(*session, "q").maxRssKiB;
  return run;
}

// hexedit, where it is on the PATH: a curses program users run in a terminal, the size
// of program the editor's memory is measured against.
const std::optional<std::string>& hexedit() {
  static const std::optional<std::string> path = []() -> std::optional<std::string> {
    const char* dirs = std::getenv("PATH");
    std::string_view rest = dirs != nullptr ? dirs : "/usr/bin:/bin";
    while (!rest.empty()) {
      const std::size_t colon = std::min(rest.find(':'), rest.size());
      const bench::fs::path candidate = bench::fs::path(rest.substr(0, colon)) / "hexedit";
      if (!rest.substr(0, colon).empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
      rest.remove_prefix(std::min(colon + 1, rest.size()));
    }
    return std::nullopt;
  }();
  return path;
}

// hexedit on the saved game from its start to its status line, then Ctrl-X, which ends
// it (nothing was changed).
Run runHexedit(const bench::GameDir& dir) {
  const auto session = bench::startProgram({*hexedit(), "GAME1.DBS"}, dir.path());
  Clock::time_point painted;
  if (!bench::readUntil(*session, [&] { return session->trimmedRow(25).starts_with("---  GAME1.DBS"); },
                        &painted)) {
    throw std::runtime_error("hexedit showed nothing");
  }
  Run run;
  run.milliseconds = bench::millisecondsBetween(session->started(), painted);
  run.maxRssKiB = bench::finish(*session, "\x18").maxRssKiB;
  return run;
}

// Esc, the save/exit menu, and Q: the end without saving.
e2e::ExitStatus quitEditor(TerminalSession& session) {
  session.send(std::string(bench::kEsc));
  bench::readUntilRow(session, 1, kSaveMenuFirstRow);
  return bench::finish(session, "Q");
}

Run runEditorStart(const bench::GameDir& dir) {
  const auto session = bench::startProgram({bench::besideBenchmark("v7edit").string(), "GAME1.DBS"}, dir.path());
  Clock::time_point shown;
  if (!bench::readUntil(*session, [&] { return bench::sheetShown(*session); }, &shown)) {
    throw std::runtime_error("v7edit showed no sheet");
  }
  Run run;
  run.milliseconds = bench::millisecondsBetween(session->started(), shown);
  session->drain(50ms);
  run.maxRssKiB = quitEditor(*session).maxRssKiB;
  return run;
}

// Each iteration starts the programs in turn, so that the ratios compare runs made
// under the same load. The iteration time is the editor's.
void BM_StartUp(benchmark::State& run) {
  const bench::GameDir dir;
  std::vector<double> editor, trivial, curses, hex;
  for (auto _ : run) {
    trivial.push_back(runFloor("v7bench-trivial-screen", dir).milliseconds);
    curses.push_back(runFloor("v7bench-small-curses", dir).milliseconds);
    if (hexedit()) hex.push_back(runHexedit(dir).milliseconds);
    editor.push_back(runEditorStart(dir).milliseconds);
    run.SetIterationTime(editor.back() / 1000);
  }
  run.counters["editor_ms"] = median(editor);
  run.counters["trivial_ms"] = median(trivial);
  run.counters["small_curses_ms"] = median(curses);
  run.counters["ratio_to_trivial"] = median(editor) / median(trivial);
  run.counters["ratio_to_small_curses"] = median(editor) / median(curses);
  if (!hex.empty()) {
    run.counters["hexedit_ms"] = median(hex);
    run.counters["ratio_to_hexedit"] = median(editor) / median(hex);
  }
}
// 100: with 30, the ratio of three batches of one binary spread over 0.13.
BENCHMARK(BM_StartUp)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);

// A whole session: the sheet, the inventory, the browser and a page of it, back, the
// chooser, a help page, and the end through the save/exit menu. Its peak resident set
// beside the floor programs' and hexedit's; ratio_to_comparison is the ratio to
// hexedit where it is installed, else to the small curses program (the label says).
void BM_PeakMemory(benchmark::State& run) {
  const bench::GameDir dir(16);
  std::vector<double> editor, trivial, curses, hex;
  for (auto _ : run) {
    trivial.push_back(static_cast<double>(runFloor("v7bench-trivial-screen", dir).maxRssKiB));
    curses.push_back(static_cast<double>(runFloor("v7bench-small-curses", dir).maxRssKiB));
    if (hexedit()) hex.push_back(static_cast<double>(runHexedit(dir).maxRssKiB));
    auto session = bench::startEditor(dir);
    for (std::string_view key : {std::string_view("\t"), std::string_view("\r"), bench::kPgDn, bench::kEsc,
                                 bench::kEsc, std::string_view("F"), bench::kPgDn, bench::kEsc, std::string_view("?"),
                                 bench::kEsc}) {
      bench::press(*session, key);
    }
    editor.push_back(static_cast<double>(quitEditor(*session).maxRssKiB));
  }
  run.counters["editor_kib"] = median(editor);
  run.counters["trivial_kib"] = median(trivial);
  run.counters["small_curses_kib"] = median(curses);
  run.counters["ratio_to_small_curses"] = median(editor) / median(curses);
  run.counters["ratio_to_trivial"] = median(editor) / median(trivial);
  if (!hex.empty()) {
    run.counters["hexedit_kib"] = median(hex);
    run.counters["ratio_to_hexedit"] = median(editor) / median(hex);
  }
  const double comparison = hex.empty() ? median(curses) : median(hex);
  run.counters["ratio_to_comparison"] = median(editor) / comparison;
  run.SetLabel(hex.empty() ? "compared with v7bench-small-curses" : "compared with hexedit");
}
BENCHMARK(BM_PeakMemory)->Iterations(5)->Unit(benchmark::kMillisecond);

// A lone Esc on the sheet until the save/exit menu stands on the terminal; a key that
// is no choice then leads back. The iteration time is the Esc's.
void BM_LoneEscToSaveMenu(benchmark::State& run) {
  const bench::GameDir dir;
  auto session = bench::startEditor(dir);
  std::vector<double> delays;
  for (auto _ : run) {
    const auto pressed = Clock::now();
    session->send(std::string(bench::kEsc));
    Clock::time_point shown;
    if (!bench::readUntilRow(*session, 1, kSaveMenuFirstRow, &shown)) {
      run.SkipWithError("no save/exit menu");
      return;
    }
    delays.push_back(bench::millisecondsBetween(pressed, shown));
    run.SetIterationTime(delays.back() / 1000);
    session->drain(50ms);
    session->send("A");
    bench::readUntil(*session, [&] { return bench::sheetShown(*session); });
    session->drain(50ms);
  }
  run.counters["esc_ms"] = median(delays);
  run.counters["esc_ms_max"] = *std::max_element(delays.begin(), delays.end());
}
BENCHMARK(BM_LoneEscToSaveMenu)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
