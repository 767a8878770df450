// The character record's fields: little-endian words, bytes, the item slots, and the
// restoring of hit and spell points.
#include "data/character_record.h"

namespace data {

std::string CharacterRecord::name() const {
  return std::string(bytes.begin() + offset::kName, bytes.begin() + offset::kName + offset::kNameLength);
}

std::int16_t CharacterRecord::word(int at) const {
  const auto value = static_cast<std::uint16_t>(bytes.at(at) | (bytes.at(at + 1) << 8));
  return static_cast<std::int16_t>(value);
}

void CharacterRecord::setWord(int at, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  bytes.at(at) = static_cast<std::uint8_t>(bits & 0xFF);
  bytes.at(at + 1) = static_cast<std::uint8_t>(bits >> 8);
}

std::span<std::uint8_t, kSlotSize> CharacterRecord::slot(int s) {
  return std::span<std::uint8_t, kSlotSize>(&bytes.at(slotOffset(s)), kSlotSize);
}

std::span<const std::uint8_t, kSlotSize> CharacterRecord::slot(int s) const {
  return std::span<const std::uint8_t, kSlotSize>(&bytes.at(slotOffset(s)), kSlotSize);
}

void CharacterRecord::restorePoints() {
  setWord(offset::kHitPoints, maxHitPoints());
  for (int r = 0; r < kRealmCount; ++r) {
    const auto realm = static_cast<Realm>(r);
    setWord(currentSpellOffset(realm), maxSpellPoints(realm));
  }
}

}  // namespace data
