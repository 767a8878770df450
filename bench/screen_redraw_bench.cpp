// One full redraw of each screen in the process, on the virtual console (sheet, inventory,
// browser, chooser, help page, save menu), and the browser page, templates and item load.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_session.h"
#include "browser/browser_screen.h"
#include "chooser/file_chooser.h"
#include "console/number_format.h"
#include "console/scripted_backend.h"
#include "help/help_pages.h"
#include "inventory/inventory_screen.h"
#include "sample_game.h"
#include "sheet/character_sheet.h"
#include "sheet/save_exit_menu.h"
#include "state/editor_state.h"

namespace {

const bench::GameDir& sampleDir() {
  static const bench::GameDir dir;
  return dir;
}

// The state as the sheet of the sample game's first saved game finds it.
struct SampleState {
  app::EditorState state;
  console::ScriptedBackend keys;
  console::Console con{keys};
  SampleState() {
    state.savedGame.saveFileName = "GAME1.DBS";
    state.catalogue.items.load(sampleDir().path() / "SCENARIO.DBS");
    for (int i = 0; i < data::kMaxPartySize; ++i) state.party.records[static_cast<std::size_t>(i)] = sample::character(0, i + 1);
    state.party.currentIndex = 1;
  }
};

void BM_DrawSheet(benchmark::State& run) {
  SampleState s;
  for (auto _ : run) {
    sheet::drawSheet(s.con, s.state);
    benchmark::DoNotOptimize(s.con.screen().cell(12, 19));
  }
}
BENCHMARK(BM_DrawSheet);

void BM_DrawInventory(benchmark::State& run) {
  SampleState s;
  inventory::InventoryViews views;
  views.shortNameView = run.range(0) != 0;
  for (auto _ : run) {
    inventory::drawInventoryScreen(s.con, s.state, views);
    benchmark::DoNotOptimize(s.con.screen().cell(3, 1));
  }
}
BENCHMARK(BM_DrawInventory)->ArgName("short_names")->Arg(0)->Arg(1);

struct OpenBrowser {
  SampleState s;
  browser::BrowserScreen screen{s.con, s.state.catalogue, s.state.itemList, s.state.party.current(),
                                data::kItemCount, {}};

  explicit OpenBrowser(bool wide) {
    s.state.itemList.wideView = wide;
    browser::drawBrowserFrame(screen);
  }
};

void BM_BrowserFullRedraw(benchmark::State& run) {
  OpenBrowser open(false);
  for (auto _ : run) {
    browser::drawCommandLines(open.s.con);
    browser::clearBrowserPanel(open.s.con);
    browser::drawBrowserPage(open.screen);
    browser::drawBrowserList(open.screen);
    benchmark::DoNotOptimize(open.s.con.screen().cell(24, 1));
  }
}
BENCHMARK(BM_BrowserFullRedraw);

// After a cursor move: panel, dump, scroll mark, line buffer and the list rows.
void BM_BrowserPageRedraw(benchmark::State& run) {
  OpenBrowser open(run.range(0) != 0);
  int position = 0;
  for (auto _ : run) {
    open.s.state.itemList.browserPosition = static_cast<std::int16_t>(position % data::kItemCount + 1);
    browser::drawBrowserPage(open.screen);
    browser::drawBrowserList(open.screen);
    benchmark::DoNotOptimize(open.s.con.screen().cell(2, 24));
    ++position;
  }
}
BENCHMARK(BM_BrowserPageRedraw)->ArgName("wide")->Arg(0)->Arg(1);

// The chooser's whole list over a cleared screen, left at once with Esc.
void BM_ChooserRedraw(benchmark::State& run) {
  SampleState s;
  chooser::SaveFileNames names;
  for (int i = 1; i <= 40; ++i) {
    const std::string name = "SAVE" + std::to_string(10 + i) + ".DBS";
    names.push_back({name, name});
  }
  for (auto _ : run) {
    s.con.clearScreen();
    s.keys.type("\x1b");
    benchmark::DoNotOptimize(chooser::chooseSaveFile(s.con, s.state, names, 1, chooser::WhenEmpty::kKeepSheet));
  }
}
BENCHMARK(BM_ChooserRedraw);

// Help page 1, left at once with Esc.
void BM_HelpPageRedraw(benchmark::State& run) {
  SampleState s;
  for (auto _ : run) {
    s.keys.type("\x1b");
    sheet::showHelp(s.con, "ItemOthr.DB");
    benchmark::DoNotOptimize(s.con.screen().cell(1, 1));
  }
}
BENCHMARK(BM_HelpPageRedraw);

// The save/exit menu, left with a key that is none of its choices.
void BM_SaveMenuRedraw(benchmark::State& run) {
  SampleState s;
  for (auto _ : run) {
    s.keys.type("A");
    sheet::runSaveExitMenu(s.con, s.state);
    benchmark::DoNotOptimize(s.con.screen().cell(1, 1));
  }
}
BENCHMARK(BM_SaveMenuRedraw);

void BM_FormatUsing(benchmark::State& run) {
  int value = 0;
  for (auto _ : run) {
    benchmark::DoNotOptimize(console::formatUsing("##,###", value));
    value = (value + 7919) % 32768;
  }
}
BENCHMARK(BM_FormatUsing);

void BM_LoadItemDatabase(benchmark::State& run) {
  const auto scenario = sampleDir().path() / "SCENARIO.DBS";
  data::ItemDatabase items;
  for (auto _ : run) benchmark::DoNotOptimize(items.load(scenario));
}
BENCHMARK(BM_LoadItemDatabase);

}  // namespace

BENCHMARK_MAIN();
