// How long the work between two keys takes: drawing the whole sheet (done after every
// command), the number templates it uses, and the one-time item database load.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "app/editor_state.h"
#include "console/number_format.h"
#include "console/scripted_backend.h"
#include "sample_game.h"
#include "sheet/character_sheet.h"

namespace {

namespace fs = std::filesystem;

// The sample game in a directory of this run's own, removed when the run ends, so that
// runs side by side, or of other users, neither share nor clobber it.
class SampleDir {
 public:
  SampleDir() {
    std::string pattern = (fs::temp_directory_path() / "v7-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error(std::string("mkdtemp: ") + std::strerror(errno));
    }
    path_ = pattern;
    sample::writeSampleGame(path_);
  }
  ~SampleDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  SampleDir(const SampleDir&) = delete;
  SampleDir& operator=(const SampleDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

const fs::path& sampleDir() {
  static const SampleDir dir;
  return dir.path();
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
