// The item table of SCENARIO.DBS read into memory once, and the 20-character names
// derived from it.
#include "data/item_database.h"

#include <algorithm>

#include "console/binary_file.h"
#include "console/code_page_437.h"

namespace data {

namespace {

using namespace cp437::literals;
constexpr std::uint8_t kMiddleDot = 250;  // "·", the name of item 0: an empty slot
}

ItemDatabase::ItemDatabase() { fillNames(); }

bool ItemDatabase::load(const std::filesystem::path& scenarioFile, console::FileCalls& calls) {
  // Read before anything is cleared, so a file that fails leaves the table as it was.
  const auto bytes = console::readIfPresent(scenarioFile, kItemTableOffset,
                                            static_cast<std::size_t>(kItemRecordSize) * kItemRecordCount, calls);
  for (auto& record : records_) record.bytes.fill(0);
  if (bytes) {
    // A record at a time: the fuzz targets load the table on every run.
    for (std::size_t at = 0; at < bytes->size(); at += kItemRecordSize) {
      const std::size_t count = std::min<std::size_t>(kItemRecordSize, bytes->size() - at);
      std::copy_n(bytes->begin() + static_cast<std::ptrdiff_t>(at), count, records_[at / kItemRecordSize].bytes.begin());
    }
  }
  fillNames();
  return bytes.has_value();
}

void ItemDatabase::fillNames() {
  std::fill_n(records_[0].bytes.begin(), kItemNameLength, kMiddleDot);
  for (int n = 0; n < kItemRecordCount; ++n) {
    // The name ends at its first zero byte, if any.
    const auto* bytes = reinterpret_cast<const char*>(records_[n].bytes.data());
    const std::size_t length = std::string_view(bytes, kItemNameLength).find('\0');
    const std::size_t kept = length == std::string_view::npos ? kItemNameLength : length;
    std::fill(std::copy_n(bytes, kept, names_[n].begin()), names_[n].end(), ' ');
  }
  // "Wierd" is the original program's spelling, kept on purpose.
  constexpr std::string_view weird = "■ Wierd Item D00D! ■"_cp437;
  static_assert(weird.size() == kItemNameLength);
  std::copy_n(weird.begin(), kItemNameLength, names_[kWeirdItem].begin());
}

}  // namespace data
