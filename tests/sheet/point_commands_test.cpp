// Hit-point, attribute and spell-point commands run on a scripted console against a
// patterned record: only the intended bytes change, and the prompts stand where shown.
#include "sheet/point_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/scripted_backend.h"
#include "sheet/record_fixture.h"

namespace {

using console::ScriptedBackend;
using data::Attribute;
using data::CharacterRecord;
using data::Realm;

using sheet_test::expectSameBytes;
using sheet_test::patternedRecord;

// A console whose screen is filled with marks, so cleared rows can be told apart.
struct Session {
  ScriptedBackend backend;
  console::Console console{backend};
  Session() {
    for (int row = 1; row <= console::kRows; ++row) {
      console.locate(row, 1);
      console.printText(std::string(console::kColumns - 1, '#'));
    }
  }
  std::string row(int r) const { return console.screen().rowText(r); }
};

std::string padded(std::string text) {
  text.resize(console::kColumns, ' ');
  return text;
}

bool screenShows(const Session& s, std::string_view text) {
  for (int r = 1; r <= console::kRows; ++r) {
    if (s.row(r).find(text) != std::string::npos) return true;
  }
  return false;
}

using Lines = std::vector<std::string>;

void typeLines(ScriptedBackend& backend, const Lines& lines) {
  for (const std::string& line : lines) backend.typeLine(line);
}

// Entries at a 1..255 prompt and the byte they leave behind (nullopt: unchanged).
struct ByteEntryCase {
  const char* name;
  Lines lines;
  std::optional<std::uint8_t> stored;
};

const std::vector<ByteEntryCase> kByteEntries = {
    {"zero", {"0"}, std::nullopt},
    {"one", {"1"}, 1},
    {"top of range", {"255"}, 255},
    {"past range", {"256"}, std::nullopt},
    {"negative", {"-1"}, std::nullopt},
    {"empty line gives 0", {""}, std::nullopt},
    {"letters refused, then a number", {"abc", "5"}, 5},
};

struct AttributeRow {
  std::uint8_t key;
  Attribute attribute;
  int offset;
  const char* prompt;
};

const std::vector<AttributeRow> kAttributes = {
    {'S', Attribute::kStrength, 368, "Enter Number for Strength:"},
    {'I', Attribute::kIntelligence, 369, "Enter Number for Intelligence:"},
    {'P', Attribute::kPiety, 370, "Enter Number for Piety:"},
    {'V', Attribute::kVitality, 371, "Enter Nu9mber for Vitality:"},
    {'D', Attribute::kDexterity, 372, "Enter Number for Dexterity:"},
    {'E', Attribute::kSpeed, 373, "Enter Number for Speed:"},
    {'R', Attribute::kPersonality, 374, "Enter Number for Personality:"},
    {'K', Attribute::kKarma, 375, "Enter Number for Karma:"},
};

TEST(PointCommands, AttributeKeysNameTheirAttributes) {
  for (const AttributeRow& row : kAttributes) {
    SCOPED_TRACE(std::string(1, static_cast<char>(row.key)));
    EXPECT_EQ(sheet::attributeForKey(row.key), row.attribute);
  }
  for (std::uint8_t other : {'s', 'A', 'H', 'M', 'L', '\0', '\x1b'}) {
    EXPECT_FALSE(sheet::attributeForKey(other).has_value()) << int{other};
  }
}

TEST(PointCommands, AttributeEntriesWriteOnlyTheirByte) {
  for (const AttributeRow& row : kAttributes) {
    for (const ByteEntryCase& entry : kByteEntries) {
      SCOPED_TRACE(std::string(row.prompt) + " / " + entry.name);
      Session s;
      typeLines(s.backend, entry.lines);
      CharacterRecord record = patternedRecord();
      CharacterRecord expected = record;
      if (entry.stored) expected.setByte(row.offset, *entry.stored);

      sheet::editAttribute(s.console, record, row.attribute);

      expectSameBytes(expected, record);
      EXPECT_TRUE(s.backend.exhausted());
      if (entry.lines.size() > 1) {
        EXPECT_TRUE(screenShows(s, "Redo from start"));
      }
    }
  }
}

TEST(PointCommands, AttributePromptStandsOnRow24AfterClearingThreeRows) {
  for (const AttributeRow& row : kAttributes) {
    SCOPED_TRACE(row.prompt);
    Session s;
    s.backend.typeLine("42");
    CharacterRecord record = patternedRecord();
    sheet::editAttribute(s.console, record, row.attribute);
    EXPECT_EQ(s.row(24), padded(std::string(row.prompt) + "? 42"));
    EXPECT_EQ(s.row(23), padded(""));
    EXPECT_EQ(s.row(25), padded(""));
    EXPECT_EQ(s.row(22), padded(std::string(79, '#')));
  }
}

struct WordEntryCase {
  const char* name;
  Lines lines;
  std::optional<std::int16_t> stored;
};

TEST(PointCommands, HitPointsSetCurrentAndMaximumFromOneUp) {
  const std::vector<WordEntryCase> cases = {
      {"zero", {"0"}, std::nullopt},
      {"negative", {"-1"}, std::nullopt},
      {"one", {"1"}, 1},
      {"largest word", {"32767"}, 32767},
      {"empty line gives 0", {""}, std::nullopt},
  };
  for (const WordEntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    typeLines(s.backend, c.lines);
    CharacterRecord record = patternedRecord();
    CharacterRecord expected = record;
    if (c.stored) {
      expected.setWord(24, *c.stored);
      expected.setWord(26, *c.stored);
    }

    sheet::editHitPoints(s.console, record);

    expectSameBytes(expected, record);
    EXPECT_EQ(s.row(24).substr(0, 30), "Enter Number for Hit Points:? ");
    EXPECT_EQ(s.row(23), padded(""));
  }
}

TEST(PointCommands, MaxOutSetsAllEightAttributesOnly) {
  const std::vector<ByteEntryCase> cases = {
      {"eighteen", {"18"}, 18},
      {"zero", {"0"}, std::nullopt},
      {"empty line gives 0", {""}, std::nullopt},
      {"past range", {"256"}, std::nullopt},
      {"top of range", {"255"}, 255},
  };
  for (const ByteEntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    typeLines(s.backend, c.lines);
    CharacterRecord record = patternedRecord();
    CharacterRecord expected = record;
    if (c.stored) {
      for (int at = 368; at <= 375; ++at) expected.setByte(at, *c.stored);
    }

    sheet::maxOutAttributes(s.console, record);

    expectSameBytes(expected, record);
    EXPECT_EQ(s.row(24).substr(0, 19), "Max Stats Out to:? ");
  }
}

constexpr const char* kRealmQuestion =
    "Edit Which: [F]ire, [W]ater, [A]ir, [E]arth, E[y]e, [C]ross:";

struct RealmRow {
  char key;
  int current;
  int maximum;
  const char* prompt;
};

TEST(PointCommands, EachRealmKeySetsItsTwoWords) {
  const std::vector<RealmRow> realms = {
      {'F', 40, 42, "Input Number for Fire [-1=abort]:"},
      {'W', 44, 46, "Input Number for Water [-1=abort]:"},
      {'A', 48, 50, "Input Number for Air [-1=abort]:"},
      {'E', 52, 54, "Input Number for Earth [-1=abort]:"},
      {'Y', 56, 58, "Input Number for Eye [-1=abort]:"},
      {'C', 60, 62, "Input Number for Cross [-1=abort]:"},
      {'y', 56, 58, "Input Number for Eye [-1=abort]:"},
      {'f', 40, 42, "Input Number for Fire [-1=abort]:"},
  };
  for (const RealmRow& realm : realms) {
    SCOPED_TRACE(std::string(1, realm.key));
    Session s;
    s.backend.type(std::string(1, realm.key)).typeLine("1234");
    CharacterRecord record = patternedRecord();
    CharacterRecord expected = record;
    expected.setWord(realm.current, 1234);
    expected.setWord(realm.maximum, 1234);

    sheet::editSpellPoints(s.console, record);

    expectSameBytes(expected, record);
    EXPECT_EQ(s.row(23), padded(kRealmQuestion));
    EXPECT_EQ(s.row(24), padded(std::string(realm.prompt) + "? 1234"));
    EXPECT_EQ(s.row(25), padded(""));
  }
}

TEST(PointCommands, SpellPointEntriesFromZeroUpAreStored) {
  const std::vector<WordEntryCase> cases = {
      {"negative", {"-1"}, std::nullopt},
      {"most negative", {"-32768"}, std::nullopt},
      {"zero", {"0"}, 0},
      {"largest word", {"32767"}, 32767},
      {"empty line gives 0", {""}, 0},
      {"letters refused, then a number", {"x", "7"}, 7},
  };
  for (const WordEntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    s.backend.type("W");
    typeLines(s.backend, c.lines);
    CharacterRecord record = patternedRecord();
    CharacterRecord expected = record;
    if (c.stored) {
      expected.setWord(CharacterRecord::currentSpellOffset(Realm::kWater), *c.stored);
      expected.setWord(CharacterRecord::maxSpellOffset(Realm::kWater), *c.stored);
    }

    sheet::editSpellPoints(s.console, record);

    expectSameBytes(expected, record);
    EXPECT_TRUE(s.backend.exhausted());
  }
}

TEST(PointCommands, NonRealmKeyAsksNoNumber) {
  const std::vector<std::pair<const char*, console::Keystroke>> keys = {
      {"Esc", console::ordinaryKey(27)},
      {"Enter", console::ordinaryKey(13)},
      {"letter Q", console::ordinaryKey('Q')},
      {"Up arrow", console::extendedKey(console::scan::kUp)},
  };
  for (const auto& [name, key] : keys) {
    SCOPED_TRACE(name);
    Session s;
    s.backend.press(key);
    CharacterRecord record = patternedRecord();
    const CharacterRecord before = record;

    // With the script used up, asking for a number would throw InputClosed.
    EXPECT_NO_THROW(sheet::editSpellPoints(s.console, record));

    expectSameBytes(before, record);
    EXPECT_EQ(s.row(24), padded(""));
    if (key.extended()) {
      EXPECT_EQ(s.console.readChar(), 'H');  // the scan code, left for the sheet
    }
  }
}

}  // namespace
