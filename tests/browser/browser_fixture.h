// What the browser tests share: an item database generated record by record and loaded
// as start-up loads it, and a fixture that opens the browser and keeps every screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/editor_state.h"
#include "browser/item_browser.h"
#include "console/console.h"
#include "data/item_database.h"
#include "support/recording_backend.h"
#include "support/temp_dir.h"

namespace browser {

// SCENARIO.DBS with every record zero until a test fills it in.
class GeneratedItems {
 public:
  GeneratedItems() : bytes_(data::kItemTableOffset + data::kItemRecordSize * data::kItemRecordCount, 0) {}

  void setByte(int item, int offset, std::uint8_t value) {
    bytes_.at(static_cast<std::size_t>(data::kItemTableOffset + data::kItemRecordSize * item + offset)) = value;
  }
  void setWord(int item, int offset, std::uint16_t value) {
    setByte(item, offset, static_cast<std::uint8_t>(value & 0xFF));
    setByte(item, offset + 1, static_cast<std::uint8_t>(value >> 8));
  }
  void setName(int item, std::string_view name) {
    for (std::size_t i = 0; i < name.size() && i < data::kItemNameLength; ++i) {
      setByte(item, data::item_offset::kName + static_cast<int>(i), static_cast<std::uint8_t>(name[i]));
    }
  }
  void setCategory(int item, std::uint8_t category) { setByte(item, data::item_offset::kCategory, category); }
  void setPropertyByte(int item, int k, std::uint8_t value) { setByte(item, data::item_offset::kProperties - 1 + k, value); }

  void loadInto(data::ItemDatabase& items) const {
    const test_support::TempDir dir{"browse"};
    const auto file = dir / "SCENARIO.DBS";
    {
      std::ofstream out(file, std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes_.data()), static_cast<std::streamsize>(bytes_.size()));
    }
    ASSERT_TRUE(items.load(file));
  }

 private:
  std::vector<std::uint8_t> bytes_;
};

// The cells in which two screens differ, as (row, column).
inline std::vector<std::pair<int, int>> changedCells(const console::Screen& before, const console::Screen& after) {
  std::vector<std::pair<int, int>> changed;
  for (int row = 1; row <= console::kRows; ++row) {
    for (int column = 1; column <= console::kColumns; ++column) {
      if (!(before.cell(row, column) == after.cell(row, column))) changed.emplace_back(row, column);
    }
  }
  return changed;
}

class BrowserTest : public ::testing::Test {
 protected:
  void load() { items.loadInto(state.items); }

  // Opens the browser on the keys queued in `keys`; a script that runs out before
  // Enter or Esc ends the run without a result.
  std::optional<BrowseResult> browse() {
    try {
      return browseItems(con, state, data::kItemCount);
    } catch (const console::InputClosed&) {
      return std::nullopt;
    }
  }
  BrowseResult browseTo(console::KeyCode last) {
    press(last);
    const auto result = browse();
    EXPECT_TRUE(result.has_value()) << "the browser did not return";
    return result.value_or(BrowseResult{});
  }
  void press(console::KeyCode code) {
    if (code >= 256) {
      keys.pressExtended(static_cast<std::uint8_t>(code >> 8));
    } else {
      keys.press(console::ordinaryKey(static_cast<std::uint8_t>(code)));
    }
  }

  const console::Screen& shown() const { return keys.shown(); }
  std::string text(int row, int first, int last) const { return shown().rowText(row, first, last); }

  GeneratedItems items;
  app::EditorState state;
  test_support::RecordingBackend keys;
  console::Console con{keys};
};

}  // namespace browser
