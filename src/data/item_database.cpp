// The item table of SCENARIO.DBS read into memory once, and the 20-character names
// derived from it.
#include "data/item_database.h"

#include <algorithm>
#include <span>

#include "console/binary_file.h"
#include "console/code_page_437.h"

namespace data {

namespace {

using namespace cp437::literals;
constexpr std::uint8_t kMiddleDot = 250;  // "·", the name of item 0: an empty slot
}

const ItemDatabase::Table& ItemDatabase::zeroTable() {
  static const Table zero = [] {
    Table table{};
    table.nameEmptySlot();
    return table;
  }();
  return zero;
}

bool ItemDatabase::load(const std::filesystem::path& scenarioFile, console::FileCalls& calls) {
  // Read into a table of its own, so a file that fails leaves this one as it was. The
  // file's bytes go straight into the records, which are bytes alone.
  static_assert(sizeof(Table::records) == static_cast<std::size_t>(kItemRecordSize) * kItemRecordCount);
  auto loaded = std::make_shared_for_overwrite<Table>();
  const std::span<std::uint8_t> bytes(loaded->records.front().bytes.data(), sizeof(Table::records));
  const auto read = console::readIfPresentInto(scenarioFile, kItemTableOffset, bytes, calls);
  if (!read) {
    table_.reset();
    return false;
  }
  std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(*read), bytes.end(), 0);
  loaded->nameEmptySlot();
  table_ = std::move(loaded);
  return true;
}

void ItemDatabase::Table::nameEmptySlot() { std::fill_n(records[0].bytes.begin(), kItemNameLength, kMiddleDot); }

void ItemDatabase::Table::fillNames() const {
  Names& names = madeNames;
  for (int n = 0; n < kItemRecordCount; ++n) {
    // The name ends at its first zero byte, if any.
    const auto* bytes = reinterpret_cast<const char*>(records[n].bytes.data());
    const std::size_t length = std::string_view(bytes, kItemNameLength).find('\0');
    const std::size_t kept = length == std::string_view::npos ? kItemNameLength : length;
    std::fill(std::copy_n(bytes, kept, names[n].begin()), names[n].end(), ' ');
  }
  // "Wierd" is the original program's spelling, kept on purpose.
  constexpr std::string_view weird = "■ Wierd Item D00D! ■"_cp437;
  static_assert(weird.size() == kItemNameLength);
  std::copy_n(weird.begin(), kItemNameLength, names[kWeirdItem].begin());
  named = true;
}

}  // namespace data
