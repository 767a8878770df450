// The name field's rule, shared by the sheet's rename and --apply: which names fit, and
// what fills the field behind a shorter one.
#include "data/character_record.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace data {
namespace {

using namespace std::string_literals;

TEST(NameFieldBytes, TakesUtf8NamesOfTheCodePageThatFitTheField) {
  struct Case {
    const char* name;
    std::string utf8;
    std::optional<std::string> bytes;  // nullopt: refused
    std::string problem;
  };
  const Case cases[] = {
      {"plain ASCII", "Thorgal", "Thorgal"s, ""},
      {"code-page letters, one byte each", "Jörg", "J\x94rg"s, ""},
      {"seven characters in more UTF-8 bytes", "Ñañeçüé", "\xA5" "a\xA4" "e\x87\x81\x82"s, ""},
      {"a glyph of a control byte", "A☺", "A\x01"s, ""},
      {"empty", "", ""s, ""},
      {"too long", "Thorgal1", std::nullopt, "is 8 characters long, the field holds 7"},
      {"too long counted in characters", "Jörgensen", std::nullopt, "is 9 characters long, the field holds 7"},
      {"a character outside the code page", "Bo☃", std::nullopt, "has ☃, which is not in code page 437"},
      {"outside the code page, and too long", "€uropeans", std::nullopt, "has €, which is not in code page 437"},
      {"malformed UTF-8", "A\xC3", std::nullopt, "has \xC3, which is not in code page 437"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string problem;
    EXPECT_EQ(nameFieldBytes(c.utf8, problem), c.bytes);
    EXPECT_EQ(problem, c.problem);
  }
}

// What stands behind the name's last character in the stored field fills the rest of
// the new one, so the game reads the new name's end as it read the old one's.
TEST(SetName, FillsTheFieldAsTheStoredNameIsFilled) {
  struct Case {
    const char* name;
    std::string stored;  // 7 bytes
    std::string given;
    std::string field;
  };
  const Case cases[] = {
      {"zero bytes behind the name", "Al\0\0\0\0\0"s, "Bob", "Bob\0\0\0\0"s},
      {"blanks behind the name", "Al     "s, "Bob", "Bob    "s},
      {"a blank, then zeros: the first byte behind the name", "Al \0\0\0\0"s, "Bob", "Bob    "s},
      {"a full field: zeros", "Thorgal"s, "Bob", "Bob\0\0\0\0"s},
      {"a field of blanks only: blanks", "       "s, "Bob", "Bob    "s},
      {"a field of zeros only: zeros", "\0\0\0\0\0\0\0"s, "Bob", "Bob\0\0\0\0"s},
      {"a seven-character name fills it", "Al\0\0\0\0\0"s, "Thorgal", "Thorgal"s},
      {"a zero inside the old name is no end", "A\0b\0\0\0\0"s, "Bob", "Bob\0\0\0\0"s},
      {"an empty name", "Al     "s, "", "       "s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CharacterRecord record;
    record.bytes.fill(0xEE);
    for (std::size_t i = 0; i < c.stored.size(); ++i) record.bytes[i] = static_cast<std::uint8_t>(c.stored[i]);
    CharacterRecord expected = record;
    for (std::size_t i = 0; i < c.field.size(); ++i) expected.bytes[i] = static_cast<std::uint8_t>(c.field[i]);
    record.setName(c.given);
    EXPECT_EQ(record.name(), c.field);
    EXPECT_EQ(record, expected) << "no byte after the field changes";
  }
}

}  // namespace
}  // namespace data
