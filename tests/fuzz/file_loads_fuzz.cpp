// SCENARIO.DBS and a saved game as any bytes: the first byte picks the party size
// (0 to 5, so sizes out of range are tried too), the rest is the file. The item table
// always has its fixed names, a load either fills the party or fails with a message,
// and saving the loaded party changes nothing in the file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/file_error.h"
#include "data/item_database.h"
#include "data/save_file.h"

namespace {

namespace fs = std::filesystem;

const fs::path& scratch() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("v7-fuzz-files-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

void write(const fs::path& file, const std::uint8_t* data, std::size_t size) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::vector<char> read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int partySize = data[0] % 6;
  const fs::path file = scratch() / "GAME.DBS";
  write(file, data + 1, size - 1);

  data::ItemDatabase items;
  try {
    items.load(file);
  } catch (const console::FileError&) {
  }
  if (items.itemName(0) != std::string(20, '\xFA')) std::abort();
  if (items.itemName(data::kWeirdItem).size() != 20) std::abort();

  const auto before = read(file);
  data::PartyRecords records{};
  try {
    data::SaveFile save = data::SaveFile::load(file, partySize, records);
    if (partySize < 1 || partySize > data::kMaxPartySize) std::abort();  // loaded a party that cannot be
    if (save.changeOnDisk() == data::DiskChange::kNone) save.saveOverLoadedFile(records);
  } catch (const console::FileError&) {
  }
  if (read(file) != before) std::abort();
  return 0;
}
