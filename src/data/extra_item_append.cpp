// The record line of ItemOthr.DB as the editor writes it, and the append itself; the
// loader reads the same line back as one record.
#include "data/extra_item_append.h"

#include "console/files.h"
#include "console/number_format.h"

namespace data {

std::string extraRecordLine(const SlotImage& slot, std::string_view name) {
  const std::int16_t itemNumber = slotItemNumber(slot);
  std::string line = "\"";
  line += name;
  line += "\",";
  line += console::formatNumber(itemNumber);
  for (const std::uint8_t b : slot) {
    line += ',';
    line += console::formatNumber(b);
  }
  line += "\r\n";
  return line;
}

namespace {

// A file edited by hand may lack the line end after its last record; the new record
// would then run into that record's last field and both would be lost at the next load.
bool endsInsideALine(const std::filesystem::path& file, console::FileCalls& calls) {
  const auto identity = console::identityAt(file, calls);
  if (!identity || identity->length == 0) return false;
  const auto last = console::readUpTo(file, identity->length - 1, 1, calls);
  return !last.empty() && last[0] != '\n' && last[0] != '\r';
}

}  // namespace

void appendExtraRecord(const std::filesystem::path& file, const SlotImage& slot, std::string_view name,
                       console::FileCalls& calls) {
  const auto existing = console::findCaseBlind(file);
  const std::filesystem::path target = existing ? *existing : file;
  std::string text = extraRecordLine(slot, name);
  if (existing && endsInsideALine(target, calls)) text.insert(0, "\r\n");
  console::appendToFile(target, text, calls);
}

}  // namespace data
