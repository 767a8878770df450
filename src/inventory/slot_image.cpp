// The quantity and status tables of a new slot and the two ways a slot image is made.
#include "inventory/slot_image.h"

#include <algorithm>
#include <array>
#include <span>

#include "inventory/extra_entry_offer.h"

namespace inventory {

namespace {

// Builds the bytes of a new inventory slot and copies slot images out of and into the current
// character. A new slot takes the extra database entry if the offer yields one; otherwise it is
// assembled from the item's record, with quantity and status looked up in the tables below by
// category or subtype.
struct QuantityStatusRow {
  std::uint8_t key;  // a category, or in the second table a category-14 subtype
  QuantityStatus value;
};

constexpr std::array<QuantityStatusRow, 6> kByCategory = {{
    {2, {40, 132}},
    {4, {40, 132}},
    {12, {40, 132}},
    {13, {120, 128}},
    {15, {20, 132}},
    {16, {20, 132}},
}};

constexpr std::uint8_t kBySubtypeCategory = 14;
constexpr std::array<QuantityStatusRow, 6> kCategory14BySubtype = {{
    {33, {0, 192}},
    {35, {2, 192}},
    {38, {0, 192}},
    {99, {1, 128}},
    {111, {0, 192}},
    {115, {1, 192}},
}};

// Every category and subtype not in the tables: no quantity, identified.
constexpr QuantityStatus kOtherwise = {0, 128};

// The first matching row wins; a key without a row gives quantity 0 and status 128.
QuantityStatus lookUp(std::span<const QuantityStatusRow> table, std::uint8_t key) {
  for (const auto& row : table) {
    if (row.key == key) return row.value;
  }
  return kOtherwise;
}

}  // namespace

// Category 14 never falls back to the category table: subtype 35 gives 2 and 192, an unlisted
// subtype 0 and 128.
QuantityStatus quantityAndStatus(std::uint8_t category, std::uint8_t subtype) {
  if (category == kBySubtypeCategory) return lookUp(kCategory14BySubtype, subtype);
  return lookUp(kByCategory, category);
}

SlotImage defaultSlotImage(const data::ItemDatabase& items, int itemNumber) {
  namespace at = data::item_offset;
  const auto& record = items.itemRecord(itemNumber).bytes;
  const auto qs = quantityAndStatus(record[at::kCategory], record[at::kSubtype]);
  SlotImage slot{};
  // Low byte first: item 570 is stored as 58, then 2. Bytes 10 and 11 are not assigned below and
  // keep the zero from the initialiser.
  slot[0] = static_cast<std::uint8_t>(itemNumber & 0xFF);
  slot[1] = static_cast<std::uint8_t>((itemNumber >> 8) & 0xFF);
  slot[2] = record[at::kWeightTenths];
  slot[3] = record[at::kWeightHigh];
  slot[4] = record[at::kCategory];
  slot[5] = record[at::kSubtype];
  slot[6] = qs.quantity;
  slot[7] = qs.status;
  slot[8] = record[at::kSlotByte9];
  slot[11] = record[at::kArmorClass];
  return slot;
}

SlotImage makeSlotImage(console::Console& con, const app::ItemCatalogue& catalogue, int itemNumber) {
  if (auto stored = offerExtraEntry(con, catalogue.extraItems, itemNumber)) return *stored;
  return defaultSlotImage(catalogue.items, itemNumber);
}

// Returns a copy, so changing the image leaves the party alone until setSlotImage writes it back.
SlotImage slotImageOf(const app::Party& party, int s) {
  const auto bytes = party.current().slot(s);
  SlotImage image{};
  std::copy(bytes.begin(), bytes.end(), image.begin());
  return image;
}

void setSlotImage(app::Party& party, int s, const SlotImage& image) {
  std::copy(image.begin(), image.end(), party.current().slot(s).begin());
}

}  // namespace inventory
