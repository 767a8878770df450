// The character record's fields: little-endian words, bytes, the item slots, and the
// restoring of hit and spell points.
#include "data/character_record.h"

#include "console/code_page_437.h"

namespace data {

std::string nameLengthProblem(std::string_view bytes) {
  if (bytes.size() <= static_cast<std::size_t>(offset::kNameLength)) return "";
  return "is " + std::to_string(bytes.size()) + " characters long, the field holds " +
         std::to_string(offset::kNameLength);
}

std::optional<std::string> nameFieldBytes(std::string_view utf8, std::string& problem) {
  std::string bytes;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t start = i;
    // decodeUtf8 moves i past the character it reads, which drives the loop and lets the message
    // quote exactly those bytes.
    const auto byte = cp437::fromUnicode(cp437::detail::decodeUtf8(utf8, i));
    if (!byte) {
      problem = "has " + std::string(utf8.substr(start, i - start)) + ", which is not in code page 437";
      return std::nullopt;
    }
    bytes += static_cast<char>(*byte);
  }
  // Measured after conversion, since é is two bytes in UTF-8 but one in the field. This also
  // empties problem when the name fits.
  problem = nameLengthProblem(bytes);
  if (!problem.empty()) return std::nullopt;
  return bytes;
}

std::string CharacterRecord::name() const {
  return std::string(bytes.begin() + offset::kName, bytes.begin() + offset::kName + offset::kNameLength);
}

void CharacterRecord::setName(std::string_view text) {
  const std::string stored = name();
  // The length 2 is given because a plain C string would end at the zero byte and leave nothing to
  // trim.
  const auto last = stored.find_last_not_of(std::string_view("\0 ", 2));
  const std::size_t visible = last == std::string::npos ? 0 : last + 1;
  // A stored BOB and four blanks gives visible 3 and a blank pad, so AL is written with five
  // blanks. A name filling all seven bytes shows no padding, and zero is used.
  const char pad = visible < stored.size() ? stored[visible] : '\0';
  for (std::size_t i = 0; i < static_cast<std::size_t>(offset::kNameLength); ++i) {
    setByte(offset::kName + static_cast<int>(i), static_cast<std::uint8_t>(i < text.size() ? text[i] : pad));
  }
}

std::int16_t CharacterRecord::word(int at) const {
  // Joined unsigned first, then read as signed: bytes F0 FF make 0xFFF0, which is -16.
  const auto value = static_cast<std::uint16_t>(bytes.at(at) | (bytes.at(at + 1) << 8));
  return static_cast<std::int16_t>(value);
}

void CharacterRecord::setWord(int at, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  bytes.at(at) = static_cast<std::uint8_t>(bits & 0xFF);
  bytes.at(at + 1) = static_cast<std::uint8_t>(bits >> 8);
}

// The span points into this record, so writes through it change the record and it must not outlive
// it. Only the start is checked, against the whole record, so callers keep s within 1-20.
std::span<std::uint8_t, kSlotSize> CharacterRecord::slot(int s) {
  return std::span<std::uint8_t, kSlotSize>(&bytes.at(slotOffset(s)), kSlotSize);
}

std::span<const std::uint8_t, kSlotSize> CharacterRecord::slot(int s) const {
  return std::span<const std::uint8_t, kSlotSize>(&bytes.at(slotOffset(s)), kSlotSize);
}

// Copies each maximum word over its current one, from 26 to 24 and, for the last realm, from 62 to
// 60.
void CharacterRecord::restorePoints() {
  setWord(offset::kHitPoints, maxHitPoints());
  for (int r = 0; r < kRealmCount; ++r) {
    const auto realm = static_cast<Realm>(r);
    setWord(currentSpellOffset(realm), maxSpellPoints(realm));
  }
}

}  // namespace data
