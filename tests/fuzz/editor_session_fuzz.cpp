// A whole editing session on the scripted console: the input is a stream of keys (a
// byte 0xE0 makes the next byte the scan code of an extended key), typed at start-up on
// the sample game, through every screen the keys reach. A saved game never changes
// outside its last four records, and never changes at all unless a save was shown.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "app/editor_state.h"
#include "app/program_end.h"
#include "app/start_up.h"
#include "console/backend.h"
#include "console/console.h"
#include "console/files.h"
#include "data/character_record.h"
#include "sample_game.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint8_t kExtendedPrefix = 0xE0;
constexpr std::size_t kMaxKeys = 4096;  // long enough for any screen, short enough to be quick

class FuzzKeyboard : public console::Backend {
 public:
  FuzzKeyboard(const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size && keys_.size() < kMaxKeys; ++i) {
      if (data[i] == kExtendedPrefix && i + 1 < size) {
        keys_.push_back(console::extendedKey(data[++i]));
      } else if (data[i] != 0) {
        keys_.push_back(console::ordinaryKey(data[i]));
      }
    }
  }
  void present(const console::Screen& screen) override {
    for (int row = 1; row <= console::kRows; ++row) {
      if (screen.rowText(row).rfind("Saved,", 0) == 0) saveShown = true;
    }
  }
  console::Keystroke nextKeystroke() override {
    if (next_ == keys_.size()) throw console::InputClosed();
    return keys_[next_++];
  }
  bool saveShown = false;

 private:
  std::vector<console::Keystroke> keys_;
  std::size_t next_ = 0;
};

std::vector<std::uint8_t> bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The sample game in a directory of the fuzzer's own, which start-up reads as the
// current directory; the files as first written, to put back what a run changed.
struct GameDirectory {
  fs::path dir;
  std::map<fs::path, std::vector<std::uint8_t>> pristine;

  GameDirectory() {
    dir = fs::temp_directory_path() / ("v7-fuzz-session-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    sample::writeSampleGame(dir);
    for (const auto& entry : fs::directory_iterator(dir)) pristine[entry.path()] = bytesOf(entry.path());
    fs::current_path(dir);
  }

  void restore() const {
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (!pristine.count(entry.path())) fs::remove_all(entry.path());
    }
    for (const auto& [file, bytes] : pristine) {
      if (bytesOf(file) != bytes) writeBytes(file, bytes);
    }
  }
};

const GameDirectory& gameDirectory() {
  static const GameDirectory directory;
  return directory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const GameDirectory& games = gameDirectory();
  games.restore();
  const fs::path& dir = games.dir;
  std::vector<std::vector<std::uint8_t>> before;
  for (auto name : sample::kGameFiles) before.push_back(bytesOf(dir / std::string(name)));

  FuzzKeyboard keyboard(data, size);
  console::Console con(keyboard);
  app::EditorState state;
  app::takeSaveFileName(state, sample::kGameFiles[0]);
  try {
    app::startUp(con, state);
  } catch (const app::ProgramEnd&) {
  } catch (const console::InputClosed&) {
  }

  for (std::size_t g = 0; g < before.size(); ++g) {
    const auto after = bytesOf(dir / std::string(sample::kGameFiles[g]));
    if (after.size() != before[g].size()) std::abort();
    const std::size_t records = static_cast<std::size_t>(data::kRecordSize) * data::kMaxPartySize;
    const std::size_t fixed = after.size() - records;
    if (!std::equal(after.begin(), after.begin() + static_cast<long>(fixed), before[g].begin())) std::abort();
    if (!keyboard.saveShown && after != before[g]) std::abort();
  }
  return 0;
}
