// Reading ItemOthr.DB a record at a time into the table of slot images by item number;
// records that do not fit the table are passed over.
#include "data/extra_item_database.h"

#include <sstream>

#include "console/files.h"

namespace data {

void ExtraItemDatabase::loadStream(std::istream& in) {
  console::FieldReader reader(in);
  while (!reader.atEnd()) {
    reader.readText();  // the name, there only for the person reading the file
    const auto item = reader.readNumber();
    SlotImage image{};
    bool bytesValid = true;
    for (auto& b : image) {
      const auto value = reader.readNumber();
      bytesValid = bytesValid && value && *value >= 0 && *value <= 255;
      if (bytesValid) b = static_cast<std::uint8_t>(*value);
    }
    if (item && *item >= 1 && *item <= kItemCount && bytesValid) entries_[*item] = image;
  }
}

void ExtraItemDatabase::loadText(std::string_view text) {
  std::istringstream in{std::string(text)};
  loadStream(in);
}

bool ExtraItemDatabase::load(const std::filesystem::path& file, console::FileCalls& calls) {
  const auto found = console::findCaseBlind(file);
  if (!found) return false;
  auto input = console::TextInput::open(*found, calls);
  if (!input) return false;
  // Read into a copy: a read that fails half-way would otherwise leave earlier records
  // for an item in place of the later ones that won at the last load.
  ExtraItemDatabase loaded = *this;
  loaded.loadStream(input->stream());
  if (!input->failure().empty()) throw console::FileError(input->failure());
  *this = loaded;
  return true;
}

std::optional<SlotImage> ExtraItemDatabase::entry(int item) const {
  if (item < 1 || item > kItemCount) return std::nullopt;
  const SlotImage& image = entries_[item];
  if (image[0] == 0 && image[1] == 0) return std::nullopt;
  return image;
}

}  // namespace data
