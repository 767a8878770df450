// The named fields, built once from the record's offsets so they cannot drift from the
// accessors that read them.
#include "data/record_fields.h"

#include <array>
#include <string_view>
#include <vector>

#include "data/character_record.h"

namespace data {

namespace {

using Kind = RecordField::Kind;

// Indexed by the numeric value of Realm, so the names must stay in the enum's order or spell
// points get the wrong label.
constexpr std::array<std::string_view, kRealmCount> kRealms = {"Fire", "Water", "Air", "Earth", "Eye", "Cross"};
// In the order of Attribute's values, for the same reason.
constexpr std::array<std::string_view, kAttributeCount> kAttributes = {
    "Strength", "Intelligence", "Piety", "Vitality", "Dexterity", "Speed", "Personality", "Karma"};

std::vector<RecordField> buildFields() {
  std::vector<RecordField> fields;
  fields.push_back({offset::kName, offset::kNameLength, Kind::kText, "name"});
  fields.push_back({offset::kHitPoints, 2, Kind::kWord, "hit points"});
  fields.push_back({offset::kMaxHitPoints, 2, Kind::kWord, "maximum hit points"});
  // Each realm adds two words, current before maximum: realm 0 gives "Fire spell points" and
  // "maximum Fire spell points".
  for (int r = 0; r < kRealmCount; ++r) {
    const auto realm = static_cast<Realm>(r);
    const std::string name = std::string(kRealms[static_cast<std::size_t>(r)]) + " spell points";
    fields.push_back({CharacterRecord::currentSpellOffset(realm), 2, Kind::kWord, name});
    fields.push_back({CharacterRecord::maxSpellOffset(realm), 2, Kind::kWord, "maximum " + name});
  }
  // Slots count from 1, as slotOffset takes them. The number is also stored as the entry's last
  // member, so that it need not be parsed out of the name.
  for (int s = 1; s <= kSlotCount; ++s) {
    fields.push_back({CharacterRecord::slotOffset(s), kSlotSize, Kind::kSlot, "item slot " + std::to_string(s), s});
  }
  for (int a = 0; a < kAttributeCount; ++a) {
    fields.push_back({CharacterRecord::attributeOffset(static_cast<Attribute>(a)), 1, Kind::kByte,
                      std::string(kAttributes[static_cast<std::size_t>(a)])});
  }
  for (int n = 1; n <= kSkillCount; ++n) {
    fields.push_back({CharacterRecord::skillOffset(n), 1, Kind::kSkill, "skill " + std::to_string(n), n});
  }
  fields.push_back({offset::kRace, 1, Kind::kByte, "race"});
  fields.push_back({offset::kSex, 1, Kind::kByte, "sex"});
  fields.push_back({offset::kClass, 1, Kind::kByte, "class"});
  return fields;
}

const std::vector<RecordField>& fields() {
  // Built on the first call and never changed afterwards, so the span and the pointers handed out
  // below stay valid while the program runs.
  static const std::vector<RecordField> table = buildFields();
  return table;
}

}  // namespace

std::span<const RecordField> recordFields() { return fields(); }

// Searches in table order and returns the first field that holds the offset, or nullptr for a byte
// no field covers, so callers must check. The result points into the shared table and is not the
// caller's to free.
const RecordField* fieldAt(int offset) {
  for (const RecordField& field : fields()) {
    if (field.holds(offset)) return &field;
  }
  return nullptr;
}

}  // namespace data
