// The game's item catalogue from SCENARIO.DBS: 571 records of 72 bytes (20 name bytes,
// 52 property bytes) from byte 896 on, read once at start-up and never written.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "console/file_calls.h"

namespace data {

constexpr int kItemCount = 570;           // the game's items, numbered 1 to 570
constexpr int kItemRecordSize = 72;
constexpr int kItemRecordCount = kItemCount + 1;  // records 0 to 570
constexpr int kItemTableOffset = 896;
constexpr int kWeirdItem = kItemCount + 1;        // the name shown for item numbers 571 and up
constexpr int kItemNameLength = 20;

// The item number a slot is shown and named by: numbers outside 0-570 stand for the
// weird item, 571. A negative word is one above 32767 read unsigned, so it is one too.
constexpr int shownItemNumber(int itemNumber) {
  return itemNumber < 0 || itemNumber >= kWeirdItem ? kWeirdItem : itemNumber;
}

// Byte offsets inside a 72-byte item record of the fields the editor decodes or copies
// into a new slot. Property byte k is record byte 19 + k.
namespace item_offset {
constexpr int kName = 0;
constexpr int kProperties = 20;
constexpr int kWeightTenths = 36;  // with 37, copied as a pair into a new slot
constexpr int kWeightHigh = 37;
constexpr int kSlotByte9 = 40;     // copied into slot byte 9
constexpr int kClassMask = 50;
constexpr int kRaceMask = 52;
constexpr int kSexMask = 54;
constexpr int kCategory = 56;      // with 57, copied as a pair into a new slot
constexpr int kSubtype = 57;
constexpr int kArmorClass = 64;
}  // namespace item_offset

// No initializer: a load reads the file straight over a table of them.
struct GameItemRecord {
  std::array<std::uint8_t, kItemRecordSize> bytes;
};

class ItemDatabase {
 public:
  // Every record zero until a load.
  ItemDatabase() = default;

  // Reads the item table from the file. Records the file does not supply stay zero.
  // Returns false when the file does not exist, and the table is then all zero. A FIFO,
  // device or directory of that name, or a file that cannot be read, is a
  // console::FileError, and the table keeps what it held.
  bool load(const std::filesystem::path& scenarioFile, console::FileCalls& calls = console::systemFileCalls());

  // The 20-character name of item 0 to 571 (code page 437).
  std::string_view itemName(int item) const {
    const auto& name = table().names().at(static_cast<std::size_t>(item));
    return {name.data(), name.size()};
  }
  const GameItemRecord& itemRecord(int item) const { return table().records.at(static_cast<std::size_t>(item)); }
  // Property byte k (1-52), that is record byte 19 + k.
  std::uint8_t propertyByte(int item, int k) const { return byteAt(item, item_offset::kProperties - 1 + k); }

  std::uint8_t weightTenths(int item) const { return byteAt(item, item_offset::kWeightTenths); }
  std::uint16_t classMask(int item) const { return wordAt(item, item_offset::kClassMask); }
  std::uint16_t raceMask(int item) const { return wordAt(item, item_offset::kRaceMask); }
  std::uint8_t sexMask(int item) const { return byteAt(item, item_offset::kSexMask); }
  std::uint8_t category(int item) const { return byteAt(item, item_offset::kCategory); }
  std::uint8_t subtype(int item) const { return byteAt(item, item_offset::kSubtype); }
  std::uint8_t armorClass(int item) const { return byteAt(item, item_offset::kArmorClass); }

  static bool mayUse(std::uint16_t mask, int n) { return n >= 0 && n < 16 && ((mask >> n) & 1) != 0; }

 private:
  // The records as read and the names made from them. The records never change once
  // read, so copies of the database share the table; a load makes a new one.
  struct Table {
    using Names = std::array<std::array<char, kItemNameLength>, kItemRecordCount + 1>;
    std::array<GameItemRecord, kItemRecordCount> records;
    // Made when a name is first asked for: the sheet a session opens on shows none.
    const Names& names() const {
      if (!named) fillNames();
      return madeNames;
    }
    // Item 0, the empty slot, is named by its record.
    void nameEmptySlot();

   private:
    void fillNames() const;
    // Fixed arrays rather than strings, which at 20 characters would each take an
    // allocation.
    mutable Names madeNames;
    mutable bool named = false;
  };
  static const Table& zeroTable();
  const Table& table() const { return table_ ? *table_ : zeroTable(); }

  std::uint8_t byteAt(int item, int at) const { return itemRecord(item).bytes.at(static_cast<std::size_t>(at)); }
  std::uint16_t wordAt(int item, int at) const {
    return static_cast<std::uint16_t>(byteAt(item, at) | (byteAt(item, at + 1) << 8));
  }

  // None until a load: the editor loads the table first thing, so the zero one that
  // would stand in the meantime is never made there (52 KiB, each page a page fault).
  std::shared_ptr<const Table> table_;
};

}  // namespace data
