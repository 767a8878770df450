// The fields of the character record that the editor names, by their bytes: the one
// table that the undo messages and the record view name bytes by.
#pragma once

#include <span>
#include <string>

namespace data {

struct RecordField {
  enum class Kind {
    kText,  // the name: code-page-437 bytes
    kWord,  // a little-endian signed word
    kByte,  // an unsigned byte
    kSlot,  // an item slot's 12 bytes
    kSkill, // a skill's level byte; number is the skill's
  };
  int first;  // record offset of the first byte
  int size;   // bytes
  Kind kind;
  std::string name;  // "hit points", "Karma", "item slot 3", "skill 12"
  int number = 0;    // the slot or skill number; 0 for the others

  int last() const { return first + size - 1; }
  bool holds(int offset) const { return offset >= first && offset <= last(); }
};

// Every field the editor names, in record order; no two share a byte.
std::span<const RecordField> recordFields();

// The field holding the byte at offset (0-583), or nullptr for a byte no field names.
const RecordField* fieldAt(int offset);

}  // namespace data
