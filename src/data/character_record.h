// One party member as the saved game stores it: 584 bytes, carried whole so that bytes
// the editor does not know about go back to the file exactly as they came.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace data {

constexpr int kRecordSize = 584;
constexpr int kSlotCount = 20;
constexpr int kSlotSize = 12;
constexpr int kSkillCount = 34;
constexpr int kAttributeCount = 8;
constexpr int kRealmCount = 6;

// Byte offsets inside the record.
namespace offset {
constexpr int kName = 0;
constexpr int kNameLength = 7;
constexpr int kHitPoints = 24;
constexpr int kMaxHitPoints = 26;
constexpr int kSpellPoints = 40;  // realm r: current at 40 + 4r, maximum at 42 + 4r
constexpr int kItemArea = 64;     // slot s (1-20) at 64 + 12 (s - 1)
constexpr int kAttributes = 368;  // attribute a (0-7) at 368 + a
constexpr int kSkills = 376;      // skill n (1-34) at 376 + n - 1
constexpr int kRace = 567;
constexpr int kSex = 568;
constexpr int kClass = 569;
}  // namespace offset

// The attributes in record order; the value is the index after offset::kAttributes.
enum class Attribute : int {
  kStrength, kIntelligence, kPiety, kVitality, kDexterity, kSpeed, kPersonality, kKarma
};

// The spell realms in record order.
enum class Realm : int { kFire, kWater, kAir, kEarth, kEye, kCross };

// A slot's item number: bytes 1-2 as a signed little-endian word (0 is an empty slot).
inline std::int16_t slotItemNumber(std::span<const std::uint8_t, kSlotSize> slot) {
  return static_cast<std::int16_t>(slot[0] | (slot[1] << 8));
}

// A name given in UTF-8 (typed on the sheet, or written in a document for --apply) as
// the code-page-437 bytes of the name field; nullopt, with the reason in problem, when a
// character is not in the code page or the name is longer than the field. The reason
// reads after the name, as nameLengthProblem's does.
std::optional<std::string> nameFieldBytes(std::string_view utf8, std::string& problem);
// Why a name of these code-page-437 bytes cannot go in the field, as the words that
// follow the name in a message ("is 8 characters long, the field holds 7"); empty when
// it fits.
std::string nameLengthProblem(std::string_view bytes);

class CharacterRecord {
 public:
  std::array<std::uint8_t, kRecordSize> bytes{};

  // The 7 name bytes, code page 437, exactly as stored.
  std::string name() const;
  // Writes a name of at most 7 code-page-437 bytes (see nameFieldBytes). The rest of the
  // field is filled as the stored name's is, with blanks or zero bytes, so the game
  // reads its end the way it read the old name's: by the byte after the last one that
  // is neither, or the first byte of a field of only those.
  void setName(std::string_view text);

  // Little-endian signed words and unsigned bytes at a record offset.
  std::int16_t word(int at) const;
  void setWord(int at, std::int16_t value);
  std::uint8_t byte(int at) const { return bytes.at(at); }
  void setByte(int at, std::uint8_t value) { bytes.at(at) = value; }

  std::int16_t hitPoints() const { return word(offset::kHitPoints); }
  std::int16_t maxHitPoints() const { return word(offset::kMaxHitPoints); }
  std::int16_t currentSpellPoints(Realm r) const { return word(currentSpellOffset(r)); }
  std::int16_t maxSpellPoints(Realm r) const { return word(maxSpellOffset(r)); }
  std::uint8_t attribute(Attribute a) const { return byte(attributeOffset(a)); }
  std::uint8_t skill(int n) const { return byte(skillOffset(n)); }
  std::uint8_t race() const { return byte(offset::kRace); }
  std::uint8_t sex() const { return byte(offset::kSex); }
  std::uint8_t characterClass() const { return byte(offset::kClass); }

  // The 12 bytes of slot s (1-20).
  std::span<std::uint8_t, kSlotSize> slot(int s);
  std::span<const std::uint8_t, kSlotSize> slot(int s) const;

  // Current hit points and every realm's current spell points back to their maximum.
  void restorePoints();

  static constexpr int currentSpellOffset(Realm r) { return offset::kSpellPoints + 4 * static_cast<int>(r); }
  static constexpr int maxSpellOffset(Realm r) { return currentSpellOffset(r) + 2; }
  static constexpr int attributeOffset(Attribute a) { return offset::kAttributes + static_cast<int>(a); }
  static constexpr int skillOffset(int n) { return offset::kSkills + n - 1; }
  static constexpr int slotOffset(int s) { return offset::kItemArea + kSlotSize * (s - 1); }

  bool operator==(const CharacterRecord&) const = default;
};

}  // namespace data
