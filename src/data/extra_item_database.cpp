// Reading ItemOthr.DB field by field into the table of slot images by item number,
// getting back in step after a record with a field missing or one too many.
#include "data/extra_item_database.h"

#include <vector>

#include "console/dos_names.h"
#include "console/field_reader.h"

namespace data {

namespace {

constexpr int kNumberFields = 13;  // the item number and the 12 bytes

using Field = console::FieldReader::Field;

// The record being read: the line it began on and its number fields so far.
struct PendingRecord {
  int line;
  std::vector<std::optional<long>> numbers;
};

void noteSkipped(SkippedRecords& skipped, int line) {
  if (skipped.count++ == 0) skipped.firstLine = line;
}

// A whole record fills its entry when its item number and its 12 bytes all fit.
bool store(const PendingRecord& record, std::array<SlotImage, kItemCount + 1>& entries) {
  const auto& item = record.numbers[0];
  if (!item || *item < 1 || *item > kItemCount) return false;
  SlotImage image{};
  for (std::size_t i = 0; i < image.size(); ++i) {
    const auto& value = record.numbers[i + 1];
    if (!value || *value < 0 || *value > 255) return false;
    image[i] = static_cast<std::uint8_t>(*value);
  }
  entries[static_cast<std::size_t>(*item)] = image;
  return true;
}

}  // namespace

std::string skippedRecordsNotice(std::string_view fileName, const SkippedRecords& skipped) {
  if (skipped.count == 0) return {};
  const std::string line = std::to_string(skipped.firstLine);
  if (skipped.count == 1) return std::string(fileName) + ": 1 record skipped, at line " + line;
  return std::string(fileName) + ": " + std::to_string(skipped.count) + " records skipped, the first at line " + line;
}

SkippedRecords ExtraItemDatabase::loadInput(console::TextInput& in) {
  console::FieldReader reader(in);
  SkippedRecords skipped;
  std::optional<PendingRecord> record;
  bool afterRecord = false;  // a record has just ended: what follows may be left over
  bool inLeftovers = false;
  while (!reader.atEnd()) {
    const Field field = reader.readField();
    if (!record) {
      // The text of the next record begins with a quote or a line; anything else
      // behind a record is a field too many.
      if (afterRecord && !field.quoted && !field.startsLine) {
        if (!inLeftovers) noteSkipped(skipped, field.line);
        inLeftovers = true;
        continue;
      }
      record = PendingRecord{field.line, {}};
      inLeftovers = false;
      continue;
    }
    if (field.quoted) {
      // A field short: this is the next record's text.
      noteSkipped(skipped, record->line);
      record = PendingRecord{field.line, {}};
      continue;
    }
    record->numbers.push_back(console::FieldReader::numberIn(field));
    if (static_cast<int>(record->numbers.size()) < kNumberFields) continue;
    if (!store(*record, entries_)) noteSkipped(skipped, record->line);
    record.reset();
    afterRecord = true;
  }
  if (record) noteSkipped(skipped, record->line);  // cut off by the end of the file
  return skipped;
}

SkippedRecords ExtraItemDatabase::loadText(std::string_view text) {
  console::TextInput in = console::TextInput::ofText(text);
  return loadInput(in);
}

std::optional<SkippedRecords> ExtraItemDatabase::load(const std::filesystem::path& file,
                                                      console::FileCalls& calls) {
  const auto found = console::findCaseBlind(file);
  if (!found) return std::nullopt;
  auto input = console::TextInput::open(*found, calls);
  if (!input) return std::nullopt;
  // Read into a copy: a read that fails half-way would otherwise leave earlier records
  // for an item in place of the later ones that won at the last load.
  ExtraItemDatabase loaded = *this;
  const SkippedRecords skipped = loaded.loadInput(*input);
  if (!input->failure().empty()) throw console::FileError(input->failure());
  *this = loaded;
  return skipped;
}

std::optional<SlotImage> ExtraItemDatabase::entry(int item) const {
  if (item < 1 || item > kItemCount) return std::nullopt;
  const SlotImage& image = entries_[static_cast<std::size_t>(item)];
  if (image[0] == 0 && image[1] == 0) return std::nullopt;
  return image;
}

}  // namespace data
