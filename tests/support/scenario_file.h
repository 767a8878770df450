// SCENARIO.DBS for the tests: an item table of zero records that a test fills in item by
// item, written where the test wants it or loaded at once as start-up loads it.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "data/item_database.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace test_support {

class ScenarioFile {
 public:
  ScenarioFile() : bytes_(data::kItemTableOffset + data::kItemRecordSize * data::kItemRecordCount, 0) {}

  // Byte `offset` of item record `item`.
  void setByte(int item, int offset, std::uint8_t value) {
    bytes_.at(static_cast<std::size_t>(data::kItemTableOffset + data::kItemRecordSize * item + offset)) = value;
  }
  void setWord(int item, int offset, std::uint16_t value) {
    setByte(item, offset, static_cast<std::uint8_t>(value & 0xFF));
    setByte(item, offset + 1, static_cast<std::uint8_t>(value >> 8));
  }
  // The name's bytes as given, zeros and what follows them too, cut to the name field.
  void setName(int item, std::string_view name) {
    for (std::size_t i = 0; i < name.size() && i < data::kItemNameLength; ++i) {
      setByte(item, data::item_offset::kName + static_cast<int>(i), static_cast<std::uint8_t>(name[i]));
    }
  }
  void setCategory(int item, std::uint8_t category) { setByte(item, data::item_offset::kCategory, category); }
  // Property byte k (1-52), as the browser's record dump numbers them.
  void setPropertyByte(int item, int k, std::uint8_t value) { setByte(item, data::item_offset::kProperties - 1 + k, value); }
  // Only the first `length` bytes stay: a file that ends inside the table.
  void cutTo(std::size_t length) { bytes_.resize(length); }

  const Bytes& bytes() const { return bytes_; }
  const std::filesystem::path& writeTo(const std::filesystem::path& file) const {
    writeFileBytes(file, bytes_);
    return file;
  }
  void loadInto(data::ItemDatabase& items) const {
    const TempDir dir{"items"};
    ASSERT_TRUE(items.load(writeTo(dir / "SCENARIO.DBS")));
  }

 private:
  Bytes bytes_;
};

}  // namespace test_support
