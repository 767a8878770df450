// Ready-made 12-byte slot images by item number, kept by the user in the text file
// ItemOthr.DB: 14 fields a record (a name, the item number, the 12 bytes).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <string_view>

#include "console/files.h"
#include "data/character_record.h"

namespace data {

using SlotImage = std::array<std::uint8_t, kSlotSize>;

class ExtraItemDatabase {
 public:
  static constexpr int kItemCount = 570;

  // Reads every record of the stream in order, one at a time; a later record for an
  // item replaces an earlier one. Records for item numbers outside 1 to 570, or with a
  // field that is not a whole number 0 to 255, are skipped; an unfinished last record
  // is ignored; blank lines between records do not count.
  void loadStream(std::istream& in);
  void loadText(std::string_view text);
  // Loads the file; false when it does not exist (the table keeps what it held). A
  // FIFO, device or directory of that name, or a file that cannot be read, is a
  // console::FileError, and the table then keeps what it held.
  bool load(const std::filesystem::path& file, console::FileCalls& calls = console::systemFileCalls());

  // The entry of an item, if present: its bytes 1-2 are not both zero.
  std::optional<SlotImage> entry(int item) const;

 private:
  std::array<SlotImage, kItemCount + 1> entries_{};
};

}  // namespace data
