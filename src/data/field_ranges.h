// The values each field of a character record may be given, one row per field: the
// sheet's and the inventory's prompts and the JSON import all check against these.
#pragma once

#include <cstdint>
#include <string>

#include "data/character_record.h"
#include "data/item_database.h"

namespace data {

struct FieldRange {
  std::int64_t low;
  std::int64_t high;

  constexpr bool holds(std::int64_t value) const { return value >= low && value <= high; }
  // "1 to 255", as messages name the range.
  std::string text() const { return std::to_string(low) + " to " + std::to_string(high); }
};

namespace range {

// What the editor sets (H, S to K and M, the spell points, the skill commands, the slot
// commands). A prompt may take less: 0 aborts the slot-byte prompts, and one skill set
// alone is never set to 0, which would make the character forget it.
inline constexpr FieldRange kHitPoints{1, 32767};
inline constexpr FieldRange kAttribute{1, 255};
inline constexpr FieldRange kSpellPoints{0, 32767};
inline constexpr FieldRange kSkillLevel{0, 100};
inline constexpr FieldRange kSlotByte{0, 255};
inline constexpr FieldRange kItem{0, kItemCount};

// The game's own, which the editor shows but never sets.
inline constexpr FieldRange kRace{0, 10};
inline constexpr FieldRange kSex{0, 1};
inline constexpr FieldRange kClass{0, 13};

// The numbers that pick a skill, a slot and a byte of a slot.
inline constexpr FieldRange kSkillNumber{1, kSkillCount};
inline constexpr FieldRange kSlotNumber{1, kSlotCount};
inline constexpr FieldRange kSlotByteNumber{1, kSlotSize};

// Any byte of the record, set by its offset.
inline constexpr FieldRange kRecordOffset{0, kRecordSize - 1};
inline constexpr FieldRange kRecordByte{0, 255};

}  // namespace range

}  // namespace data
