// What a key costs on the wire: v7edit in the pty, scripted on every screen, the bytes it
// writes for each key beside a full repaint of the same screen.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_session.h"

namespace {

using bench::TerminalSession;

// Keys pressed one at a time, in turn, one per iteration.
using Script = std::vector<std::string>;

struct Tally {
  double bytes = 0;
  double least = 0;
  double changed = 0;
};

Tally pressAll(TerminalSession& session, const Script& keys) {
  Tally tally;
  for (const std::string& key : keys) {
    const bench::ShownScreen before = bench::shown(session);
    tally.bytes += static_cast<double>(bench::press(session, key));
    const bench::ShownScreen after = bench::shown(session);
    tally.least += static_cast<double>(bench::leastBytesBetween(before, after));
    tally.changed += bench::changedCells(before, after);
  }
  return tally;
}

// The time of these runs is only the wait that tells a key's answer is complete.
// Each iteration runs one script of the list in turn. The counters, per script:
// bytes_per_key and bytes_per_command (the whole script), full_repaint_bytes of the
// screen as it stands before the first iteration, share_of_repaint, and for the list
// screens least_bytes (changed cells plus cursor positioning) and within_least (1 when
// the editor wrote no more than that).
void measure(benchmark::State& run, TerminalSession& session, const std::vector<Script>& scripts) {
  session.drain(bench::kAnswered);
  const double full = static_cast<double>(bench::repaint(session));
  Tally total;
  double keys = 0;
  std::size_t i = 0;
  for (auto _ : run) {
    const Script& script = scripts[i++ % scripts.size()];
    const Tally tally = pressAll(session, script);
    total.bytes += tally.bytes;
    total.least += tally.least;
    total.changed += tally.changed;
    keys += static_cast<double>(script.size());
  }
  const double commands = static_cast<double>(run.iterations());
  run.counters["bytes_per_key"] = total.bytes / keys;
  run.counters["bytes_per_command"] = total.bytes / commands;
  run.counters["full_repaint_bytes"] = full;
  run.counters["share_of_repaint"] = full > 0 ? total.bytes / commands / full : 0;
  run.counters["changed_cells"] = total.changed / commands;
  run.counters["least_bytes"] = total.least / commands;
  run.counters["within_least"] = total.bytes <= total.least ? 1 : 0;
}

// Each benchmark starts an editor of its own on a fresh sample game.
struct Editor {
  bench::GameDir dir;
  std::unique_ptr<TerminalSession> session = bench::startEditor(dir);
  TerminalSession& operator*() { return *session; }
};

#define V7_PTY_BENCHMARK(name) BENCHMARK(name)->Iterations(10)->Unit(benchmark::kMillisecond)

// ---- The sheet ----------------------------------------------------------------------

// S, a value, Enter: one attribute changed, the prompt shown and taken away again.
void BM_SheetSetStrength(benchmark::State& run) {
  Editor editor;
  measure(run, *editor, {{"S", "1", "0", "\r"}, {"S", "1", "1", "\r"}});
}
V7_PTY_BENCHMARK(BM_SheetSetStrength);

// H, a value, Enter: the hit points.
void BM_SheetSetHitPoints(benchmark::State& run) {
  Editor editor;
  measure(run, *editor, {{"H", "4", "0", "\r"}, {"H", "4", "1", "\r"}});
}
V7_PTY_BENCHMARK(BM_SheetSetHitPoints);

// + and -: the next and the previous character, a sheet whose every value changes.
void BM_SheetNextCharacter(benchmark::State& run) {
  Editor editor;
  measure(run, *editor, {{"+"}, {"-"}});
}
V7_PTY_BENCHMARK(BM_SheetNextCharacter);

// \: hit and spell points restored; on the sample game most values stay.
void BM_SheetRestorePoints(benchmark::State& run) {
  Editor editor;
  measure(run, *editor, {{"\\"}});
}
V7_PTY_BENCHMARK(BM_SheetRestorePoints);

// Esc and a key that is no choice: the save/exit menu, then the sheet again.
void BM_SheetSaveMenuAndBack(benchmark::State& run) {
  Editor editor;
  measure(run, *editor, {{"\x1b", "A"}});
}
V7_PTY_BENCHMARK(BM_SheetSaveMenuAndBack);

// ? and Esc: help page 1, then the sheet again.
void BM_SheetHelpAndBack(benchmark::State& run) {
  Editor editor;
  measure(run, *editor, {{"?", "\x1b"}});
}
V7_PTY_BENCHMARK(BM_SheetHelpAndBack);

// Any key turns a help page: from page 1 through the seven, the last turn back to the
// sheet, and ? to page 1 again.
void BM_HelpPageTurn(benchmark::State& run) {
  Editor editor;
  bench::press(*editor, "?");
  measure(run, *editor, {{" ", " ", " ", " ", " ", " ", " ", "?"}});
}
V7_PTY_BENCHMARK(BM_HelpPageTurn);

// ---- The inventory ------------------------------------------------------------------

struct Inventory : Editor {
  Inventory() {
    bench::press(*session, "\t");
    bench::press(*session, std::string(bench::kDown));  // between slots 2 and 3, clear of both ends
  }
};

void BM_InventoryCursorMove(benchmark::State& run) {
  Inventory inventory;
  measure(run, *inventory, {{std::string(bench::kDown)}, {std::string(bench::kUp)}});
}
V7_PTY_BENCHMARK(BM_InventoryCursorMove);

// Ctrl-N: short names and back.
void BM_InventoryShortNameView(benchmark::State& run) {
  Inventory inventory;
  measure(run, *inventory, {{"\x0e"}});
}
V7_PTY_BENCHMARK(BM_InventoryShortNameView);

// *: byte 8 shown less 128 and back.
void BM_InventoryIdentifyView(benchmark::State& run) {
  Inventory inventory;
  measure(run, *inventory, {{"*"}});
}
V7_PTY_BENCHMARK(BM_InventoryIdentifyView);

// ---- The browser --------------------------------------------------------------------

// Opened with Enter from the inventory editor, at position 1.
struct Browser : Editor {
  Browser() {
    bench::press(*session, "\t");
    bench::press(*session, "\r");
  }
};

void BM_BrowserCursorMoveInPage(benchmark::State& run) {
  Browser browser;
  bench::press(*browser, std::string(bench::kDown));  // between positions 2 and 3 of page 1
  measure(run, *browser, {{std::string(bench::kDown)}, {std::string(bench::kUp)}});
}
V7_PTY_BENCHMARK(BM_BrowserCursorMoveInPage);

void BM_BrowserPageDownAndUp(benchmark::State& run) {
  Browser browser;
  measure(run, *browser, {{std::string(bench::kPgDn)}, {std::string(bench::kPgUp)}});
}
V7_PTY_BENCHMARK(BM_BrowserPageDownAndUp);

void BM_BrowserCategoryWalk(benchmark::State& run) {
  Browser browser;
  measure(run, *browser, {{"\t"}});
}
V7_PTY_BENCHMARK(BM_BrowserCategoryWalk);

void BM_BrowserSortSwitch(benchmark::State& run) {
  Browser browser;
  measure(run, *browser, {{"S"}});
}
V7_PTY_BENCHMARK(BM_BrowserSortSwitch);

void BM_BrowserWideView(benchmark::State& run) {
  Browser browser;
  measure(run, *browser, {{"W"}});
}
V7_PTY_BENCHMARK(BM_BrowserWideView);

void BM_BrowserHexView(benchmark::State& run) {
  Browser browser;
  measure(run, *browser, {{"H"}});
}
V7_PTY_BENCHMARK(BM_BrowserHexView);

// ---- The chooser --------------------------------------------------------------------

// F on the sheet, in a directory of 62 saved games: more than two pages.
struct Chooser {
  bench::GameDir dir{60};
  std::unique_ptr<TerminalSession> session = bench::startEditor(dir);
  Chooser() {
    bench::press(*session, "F");
    for (int i = 0; i < 8; ++i) bench::press(*session, std::string(bench::kDown));  // mid-page
  }
  TerminalSession& operator*() { return *session; }
};

void BM_ChooserCursorMove(benchmark::State& run) {
  Chooser chooser;
  measure(run, *chooser, {{std::string(bench::kDown)}, {std::string(bench::kUp)}});
}
V7_PTY_BENCHMARK(BM_ChooserCursorMove);

void BM_ChooserPageDownAndUp(benchmark::State& run) {
  Chooser chooser;
  measure(run, *chooser, {{std::string(bench::kPgDn)}, {std::string(bench::kPgUp)}});
}
V7_PTY_BENCHMARK(BM_ChooserPageDownAndUp);

// Tab: the "*.*" list and back.
void BM_ChooserModeSwitch(benchmark::State& run) {
  Chooser chooser;
  measure(run, *chooser, {{"\t"}});
}
V7_PTY_BENCHMARK(BM_ChooserModeSwitch);

}  // namespace
