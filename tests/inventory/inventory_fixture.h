// Shared by the inventory tests: a small item database written as SCENARIO.DBS, one
// character whose slots a test sets, a scripted console that keeps every screen it was
// shown, and a picker standing in for the item browser.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/scripted_backend.h"
#include "data/item_database.h"
#include "inventory/inventory_context.h"
#include "inventory/inventory_editor.h"
#include "state/editor_state.h"
#include "support/changed_cells.h"
#include "support/recording_backend.h"
#include "support/scenario_file.h"
#include "support/temp_dir.h"

namespace inventory_test {

namespace at = data::item_offset;

// The fields of an item record the slot image is built from.
struct ItemSpec {
  int number;
  std::string name;
  std::uint8_t category = 0;
  std::uint8_t subtype = 0;
  std::uint8_t weightLow = 0;
  std::uint8_t weightHigh = 0;
  std::uint8_t byte40 = 0;
  std::uint8_t armorClass = 0;
};

inline void writeScenario(const std::filesystem::path& file, const std::vector<ItemSpec>& items) {
  test_support::ScenarioFile scenario;
  for (const ItemSpec& item : items) {
    scenario.setName(item.number, item.name);
    scenario.setCategory(item.number, item.category);
    scenario.setByte(item.number, at::kSubtype, item.subtype);
    scenario.setByte(item.number, at::kWeightTenths, item.weightLow);
    scenario.setByte(item.number, at::kWeightHigh, item.weightHigh);
    scenario.setByte(item.number, at::kSlotByte9, item.byte40);
    scenario.setByte(item.number, at::kArmorClass, item.armorClass);
    // Neighbouring bytes that must never reach a slot.
    scenario.setByte(item.number, at::kWeightTenths - 1, 0xEE);
    scenario.setByte(item.number, at::kSlotByte9 + 1, 0xEE);
    scenario.setByte(item.number, at::kArmorClass + 1, 0xEE);
  }
  scenario.writeTo(file);
}

using test_support::RecordingBackend;

using test_support::changedCells;

// Stands in for the item browser: records where it was opened and gives the queued
// answers in turn (nothing once they run out, like Esc).
struct FakePicker {
  std::vector<std::optional<int>> answers;
  std::vector<int> openedAt;
  // Run before answering, as a user changing the order inside the browser would.
  std::function<void(app::EditorState&)> meanwhile;

  inventory::ItemPicker picker() {
    return [this](console::Console&, app::EditorState& state) -> std::optional<int> {
      openedAt.push_back(state.itemList.browserPosition);
      if (meanwhile) meanwhile(state);
      if (openedAt.size() > answers.size()) return std::nullopt;
      return answers[openedAt.size() - 1];
    };
  }
};

// The items the inventory tests use, by what tells them apart.
inline const std::vector<ItemSpec>& fixtureItems() {
  static const std::vector<ItemSpec> items = {
      {12, "ABC", 2, 7, 30, 0, 9, 2},
      {13, "Mooncalf Charm", 14, 35, 3, 0, 1, 0},
      {36, "Ashwood Staff", 13, 1, 45, 1, 3, 4},
      {37, "Brass Key", 14, 49, 1, 0, 0, 0},
      {38, "Ironbark Shield", 17, 2, 80, 0, 5, 6},
      {60, "Sixty", 4, 0, 10, 0, 0, 0},
      {80, "Eighty", 15, 0, 10, 0, 0, 0},
      {570, "Last of All", 16, 0, 1, 0, 0, 0},
      {382, "Last in Index Order", 12, 0, 1, 0, 0, 0},
  };
  return items;
}

// An editor state on the fixture items, party of four, every slot empty.
class InventoryTest : public ::testing::Test {
 protected:
  InventoryTest() {
    writeScenario(dir / "SCENARIO.DBS", fixtureItems());
    state.catalogue.items.load(dir / "SCENARIO.DBS");
    state.catalogue.extraDbFileName = (dir / "ItemOthr.DB").string();
    for (int i = 0; i < data::kMaxPartySize; ++i) {
      const std::string name = "HERO" + std::to_string(i + 1) + "  ";
      std::copy(name.begin(), name.end(), state.party.records[i].bytes.begin());
    }
  }

  void setSlot(int s, const data::SlotImage& image, int character = 1) {
    std::copy(image.begin(), image.end(), state.party.records[character - 1].slot(s).begin());
  }
  data::SlotImage slot(int s, int character = 1) const {
    data::SlotImage image{};
    const auto bytes = state.party.records[character - 1].slot(s);
    std::copy(bytes.begin(), bytes.end(), image.begin());
    return image;
  }
  // Runs the editor on the scripted keys until it leaves; fails when the keys run out.
  void run() {
    try {
      inventory::runInventoryEditor(con, state, pickerFn);
    } catch (const console::InputClosed&) {
      ADD_FAILURE() << "the editor was still running when the keys ran out";
    }
  }
  const console::Screen& shown() const { return keys.shown(); }
  std::string shownRow(int r) const { return keys.shown().rowText(r); }

  const test_support::TempDir temp{"inv"};
  const std::filesystem::path dir = temp.path();
  app::EditorState state;
  RecordingBackend keys;
  console::Console con{keys};
  FakePicker picks;
  inventory::ItemPicker pickerFn = picks.picker();
};

inline data::SlotImage itemSlot(int item, std::initializer_list<std::uint8_t> rest = {}) {
  data::SlotImage image{};
  image[0] = static_cast<std::uint8_t>(item & 0xFF);
  image[1] = static_cast<std::uint8_t>((item >> 8) & 0xFF);
  int i = 2;
  for (auto b : rest) image[i++] = b;
  return image;
}

}  // namespace inventory_test
