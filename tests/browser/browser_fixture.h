// What the browser tests share: an item database generated record by record and loaded
// as start-up loads it, and a fixture that opens the browser and keeps every screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "browser/item_browser.h"
#include "console/console.h"
#include "data/item_database.h"
#include "state/editor_state.h"
#include "support/changed_cells.h"
#include "support/recording_backend.h"
#include "support/scenario_file.h"

namespace browser {

// SCENARIO.DBS with every record zero until a test fills it in.
using GeneratedItems = test_support::ScenarioFile;

using test_support::changedCells;

class BrowserTest : public ::testing::Test {
 protected:
  void load() { items.loadInto(state.catalogue.items); }

  // Opens the browser on the keys queued in `keys`; a script that runs out before
  // Enter or Esc ends the run without a result.
  std::optional<BrowseResult> browse() {
    try {
      return browseItems(con, state.catalogue, state.itemList, state.party.current(), data::kItemCount);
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
