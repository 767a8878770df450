// Field labels and values: the data layer's table of fields, with the names of the
// skills, races and classes that the built-in tables hold.
#include "state/record_field_text.h"

#include "state/tables.h"

namespace app {

namespace {

using Kind = data::RecordField::Kind;

std::string withName(int number, std::string_view name) {
  // The number comes first even when there is no name, so a byte with an empty one, such as race
  // 11, reads "11" with no blank after it.
  return name.empty() ? std::to_string(number) : std::to_string(number) + " " + std::string(name);
}

std::string_view sexName(int sex) { return sex == 0 ? "Male" : sex == 1 ? "Female" : ""; }

}  // namespace

std::string fieldLabel(const data::RecordField& field) {
  if (field.kind == Kind::kSkill) return std::string(SkillTable::skillName(field.number)) + " (" + field.name + ")";
  return field.name;
}

std::string shownName(const data::CharacterRecord& record) {
  const std::string name = record.name();
  // The length 2 is needed: without it the text would end at its zero byte and nothing would be
  // trimmed. "Bo" followed by zeros and blanks gives last = 1, so two characters are kept.
  const auto last = name.find_last_not_of(std::string_view("\0 ", 2));
  // A name of nothing but blanks and zeros becomes empty, and describeChange then says "character"
  // and the number instead.
  return last == std::string::npos ? "" : name.substr(0, last + 1);
}

std::string fieldValue(const data::RecordField& field, const data::CharacterRecord& record) {
  switch (field.kind) {
    case Kind::kText: return shownName(record);
    case Kind::kWord: return std::to_string(record.word(field.first));
    // An empty value makes describeChange leave out the before and after.
    case Kind::kSlot: return "";
    case Kind::kSkill: break;
    case Kind::kByte:
      if (field.first == data::offset::kRace) return withName(record.race(), raceName(record.race()));
      if (field.first == data::offset::kSex) return withName(record.sex(), sexName(record.sex()));
      if (field.first == data::offset::kClass) {
        return withName(record.characterClass(), className(record.characterClass()));
      }
      break;
  }
  return std::to_string(record.byte(field.first));
}

}  // namespace app
