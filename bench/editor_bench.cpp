// How long the work between two keys takes: drawing the whole sheet (done after every
// command), the number templates it uses, and the one-time item database load.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/editor_state.h"
#include "console/number_format.h"
#include "console/scripted_backend.h"
#include "sample_game.h"
#include "sheet/character_sheet.h"

namespace {

namespace fs = std::filesystem;

const fs::path& sampleDir() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / "v7-bench-sample";
    sample::writeSampleGame(d);
    return d;
  }();
  return dir;
}

void BM_DrawSheet(benchmark::State& run) {
  app::EditorState state;
  state.saveFileName = "GAME1.DBS";
  state.records[0] = sample::character(0, 1);
  console::ScriptedBackend keys;
  console::Console con(keys);
  for (auto _ : run) {
    sheet::drawSheet(con, state);
    benchmark::DoNotOptimize(con.screen().cell(12, 19));
  }
}
BENCHMARK(BM_DrawSheet);

void BM_FormatUsing(benchmark::State& run) {
  int value = 0;
  for (auto _ : run) {
    benchmark::DoNotOptimize(console::formatUsing("##,###", value));
    value = (value + 7919) % 32768;
  }
}
BENCHMARK(BM_FormatUsing);

void BM_LoadItemDatabase(benchmark::State& run) {
  const fs::path scenario = sampleDir() / "SCENARIO.DBS";
  data::ItemDatabase items;
  for (auto _ : run) benchmark::DoNotOptimize(items.load(scenario));
}
BENCHMARK(BM_LoadItemDatabase);

}  // namespace

BENCHMARK_MAIN();
