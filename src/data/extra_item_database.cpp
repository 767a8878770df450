#include "data/extra_item_database.h"

#include "console/files.h"

namespace data {

void ExtraItemDatabase::loadText(std::string_view text) {
  console::FieldReader reader{std::string(text)};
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

bool ExtraItemDatabase::load(const std::filesystem::path& file) {
  const auto found = console::findCaseBlind(file);
  if (!found || !std::filesystem::is_regular_file(*found)) return false;
  loadText(console::readWholeFile(*found));
  return true;
}

std::optional<SlotImage> ExtraItemDatabase::entry(int item) const {
  if (item < 1 || item > kItemCount) return std::nullopt;
  const SlotImage& image = entries_[item];
  if (image[0] == 0 && image[1] == 0) return std::nullopt;
  return image;
}

}  // namespace data
