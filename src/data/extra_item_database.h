// Ready-made 12-byte slot images by item number, kept by the user in the text file
// ItemOthr.DB: 14 fields a record (a name, the item number, the 12 bytes), and what a
// load had to pass over.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "console/file_calls.h"
#include "console/text_file.h"
#include "data/character_record.h"
#include "data/item_database.h"

namespace data {

using SlotImage = std::array<std::uint8_t, kSlotSize>;

// What a load passed over: records that filled no entry, and runs of fields left over
// after a record. firstLine is the line the first of them began on (0: none).
struct SkippedRecords {
  int count = 0;
  int firstLine = 0;
  bool operator==(const SkippedRecords&) const = default;
};

// The start-up notice for a load that skipped records ("ItemOthr.DB: 2 records skipped,
// the first at line 5"); empty when none was.
std::string skippedRecordsNotice(std::string_view fileName, const SkippedRecords& skipped);

class ExtraItemDatabase {
 public:
  // Reads every record of the text in order, field by field, whatever the lines; a
  // later record for an item replaces an earlier one. A record starts with its text
  // field. A record with a field missing or one too many costs no other record: a field
  // that should be a number but begins with a double quote drops the record read so far
  // and starts the next one, and fields left over after a record are passed over up to
  // the next one that begins with a double quote or a line. Records for item numbers
  // outside 1 to 570, with a field that is not a whole number 0 to 255, or cut off by the
  // end of the input are skipped; blank lines between records do not count.
  SkippedRecords loadInput(console::TextInput& in);
  SkippedRecords loadText(std::string_view text);
  // Loads the file; nullopt when it does not exist (the table keeps what it held). A
  // FIFO, device or directory of that name, or a file that cannot be read, is a
  // console::FileError, and the table then keeps what it held.
  std::optional<SkippedRecords> load(const std::filesystem::path& file,
                                     console::FileCalls& calls = console::systemFileCalls());

  // The entry of an item, if present: its bytes 1-2 are not both zero.
  std::optional<SlotImage> entry(int item) const;

 private:
  std::array<SlotImage, kItemCount + 1> entries_{};
};

}  // namespace data
