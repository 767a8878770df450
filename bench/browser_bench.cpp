// How long the item browser's redraws take in the process: the page redraw after a
// cursor move (panel, dump, scroll mark, line buffer and rows) and the full redraw.
#include <benchmark/benchmark.h>

#include "app/editor_state.h"
#include "browser/browser_screen.h"
#include "console/scripted_backend.h"

namespace {

constexpr int kItemCount = 570;

struct OpenBrowser {
  app::EditorState state;
  console::ScriptedBackend keys;
  console::Console con{keys};
  browser::BrowserScreen screen{con, state, kItemCount, {}};

  explicit OpenBrowser(bool wide) {
    state.wideView = wide;
    browser::drawBrowserFrame(screen);
  }
};

void BM_BrowserPageRedraw(benchmark::State& run) {
  OpenBrowser open(run.range(0) != 0);
  int position = 0;
  for (auto _ : run) {
    open.state.browserPosition = static_cast<std::int16_t>(position % kItemCount + 1);
    browser::drawBrowserPage(open.screen);
    browser::drawBrowserList(open.screen);
    benchmark::DoNotOptimize(open.con.screen().cell(2, 24));
    ++position;
  }
}
BENCHMARK(BM_BrowserPageRedraw)->ArgName("wide")->Arg(0)->Arg(1);

void BM_BrowserFullRedraw(benchmark::State& run) {
  OpenBrowser open(false);
  for (auto _ : run) {
    browser::drawCommandLines(open.con);
    browser::clearBrowserPanel(open.con);
    browser::drawBrowserPage(open.screen);
    browser::drawBrowserList(open.screen);
    benchmark::DoNotOptimize(open.con.screen().cell(24, 1));
  }
}
BENCHMARK(BM_BrowserFullRedraw);

}  // namespace
