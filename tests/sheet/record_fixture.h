// Shared by the editing-command tests: a record whose every byte is distinct from its
// neighbours and none 0, so that a stray write shows up, and a byte-by-byte comparison.
#pragma once

#include <gtest/gtest.h>

#include "data/character_record.h"

namespace sheet_test {

inline data::CharacterRecord patternedRecord() {
  data::CharacterRecord record;
  for (int i = 0; i < data::kRecordSize; ++i) {
    record.bytes[i] = static_cast<std::uint8_t>((i * 37 + 11) % 251 + 1);
  }
  return record;
}

inline void expectSameBytes(const data::CharacterRecord& expected, const data::CharacterRecord& actual) {
  for (int i = 0; i < data::kRecordSize; ++i) {
    EXPECT_EQ(expected.bytes[i], actual.bytes[i]) << "record byte at offset " << i;
  }
}

}  // namespace sheet_test
