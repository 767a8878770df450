// The record line of ItemOthr.DB as the editor writes it, and the append itself; the
// loader reads the same line back as one record.
#include "data/extra_item_append.h"

#include "console/binary_file.h"
#include "console/dos_names.h"
#include "console/field_reader.h"
#include "console/number_format.h"
#include "console/text_file.h"

namespace data {

std::string extraRecordLine(const SlotImage& slot, std::string_view name) {
  const std::int16_t itemNumber = slotItemNumber(slot);
  std::string line = "\"";
  // The loader ignores the name, but a quote inside it would end the field early.
  for (const char c : name) line += c == '"' ? '\'' : c;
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
// would then run into that record's last field and be lost with it at the next load.
bool endsInsideALine(const std::filesystem::path& file, console::FileCalls& calls) {
  const auto identity = console::identityAt(file, calls);
  if (!identity || identity->length == 0) return false;
  const auto last = console::readUpTo(file, identity->length - 1, 1, calls);
  return !last.empty() && last[0] != '\n' && last[0] != '\r';
}

// A file cut inside a quoted name would take the new record's opening quote as its
// closing one, and the new record's name and item number with it.
bool endsInsideAQuote(const std::filesystem::path& file, console::FileCalls& calls) {
  auto input = console::TextInput::open(file, calls);
  if (!input) return false;
  console::FieldReader reader(*input);
  bool unclosed = false;
  while (!reader.atEnd()) unclosed = reader.readField().unclosed;
  return unclosed;
}

// What must stand between the file's last byte and a new record line.
std::string endingOf(const std::filesystem::path& file, console::FileCalls& calls) {
  if (!endsInsideALine(file, calls)) return {};
  return endsInsideAQuote(file, calls) ? "\"\r\n" : "\r\n";
}

}  // namespace

void appendExtraRecord(const std::filesystem::path& file, const SlotImage& slot, std::string_view name,
                       console::FileCalls& calls) {
  const auto existing = console::findCaseBlind(file);
  const std::filesystem::path target = existing ? *existing : file;
  std::string text = extraRecordLine(slot, name);
  if (existing) text.insert(0, endingOf(target, calls));
  console::appendToFile(target, text, calls);
}

}  // namespace data
