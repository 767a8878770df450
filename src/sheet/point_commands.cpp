// Hit-point, attribute and spell-point commands: prompt on the bottom rows, check the
// range, write the record in memory. Out-of-range values are dropped without a word.
#include "sheet/point_commands.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "sheet/row_prompt.h"

namespace sheet {

namespace {

using data::Attribute;
using data::CharacterRecord;
using data::Realm;

constexpr int kPromptRow = 24;
constexpr int kRealmQuestionRow = 23;
constexpr int kMaxAttribute = 255;

constexpr std::string_view kNumberPrefix = "Enter Number for ";

struct AttributeCommand {
  std::uint8_t key;
  Attribute attribute;
  std::string_view prefix;
  std::string_view label;
};

// One row per sheet key, in record order. The Vitality prefix carries its stray 9 on
// purpose: users know the prompt that way.
constexpr std::array<AttributeCommand, data::kAttributeCount> kAttributeCommands = {{
    {'S', Attribute::kStrength, kNumberPrefix, "Strength:"},
    {'I', Attribute::kIntelligence, kNumberPrefix, "Intelligence:"},
    {'P', Attribute::kPiety, kNumberPrefix, "Piety:"},
    {'V', Attribute::kVitality, "Enter Nu9mber for ", "Vitality:"},
    {'D', Attribute::kDexterity, kNumberPrefix, "Dexterity:"},
    {'E', Attribute::kSpeed, kNumberPrefix, "Speed:"},
    {'R', Attribute::kPersonality, kNumberPrefix, "Personality:"},
    {'K', Attribute::kKarma, kNumberPrefix, "Karma:"},
}};

struct RealmCommand {
  std::uint8_t key;
  Realm realm;
  std::string_view prompt;
};

constexpr std::array<RealmCommand, data::kRealmCount> kRealmCommands = {{
    {'F', Realm::kFire, "Input Number for Fire [-1=abort]:"},
    {'W', Realm::kWater, "Input Number for Water [-1=abort]:"},
    {'A', Realm::kAir, "Input Number for Air [-1=abort]:"},
    {'E', Realm::kEarth, "Input Number for Earth [-1=abort]:"},
    {'Y', Realm::kEye, "Input Number for Eye [-1=abort]:"},
    {'C', Realm::kCross, "Input Number for Cross [-1=abort]:"},
}};

constexpr std::string_view kRealmQuestion =
    "Edit Which: [F]ire, [W]ater, [A]ir, [E]arth, E[y]e, [C]ross:";

std::int16_t askOnRow(console::Console& console, int row, std::string_view prefix,
                      std::string_view label = {}) {
  return askNumberOnRow(console, row, std::string(prefix) + std::string(label));
}

// editAttribute finds its row by the attribute's value.
static_assert([] {
  for (std::size_t i = 0; i < kAttributeCommands.size(); ++i) {
    if (static_cast<std::size_t>(kAttributeCommands[i].attribute) != i) return false;
  }
  return true;
}());

const AttributeCommand& commandFor(Attribute attribute) {
  return kAttributeCommands.at(static_cast<std::size_t>(attribute));
}

}  // namespace

void editHitPoints(console::Console& console, CharacterRecord& record) {
  console.clearBottomRows(3);
  const std::int16_t value = askOnRow(console, kPromptRow, kNumberPrefix, "Hit Points:");
  if (value < 1) return;
  record.setWord(data::offset::kHitPoints, value);
  record.setWord(data::offset::kMaxHitPoints, value);
}

void editAttribute(console::Console& console, CharacterRecord& record, Attribute attribute) {
  const AttributeCommand& command = commandFor(attribute);
  console.clearBottomRows(3);
  const std::int16_t value = askOnRow(console, kPromptRow, command.prefix, command.label);
  if (value < 1 || value > kMaxAttribute) return;
  record.setByte(CharacterRecord::attributeOffset(attribute), static_cast<std::uint8_t>(value));
}

void maxOutAttributes(console::Console& console, CharacterRecord& record) {
  console.clearBottomRows(3);
  const std::int16_t value = askOnRow(console, kPromptRow, "Max Stats Out to:");
  if (value < 1 || value > kMaxAttribute) return;
  for (const AttributeCommand& command : kAttributeCommands) {
    record.setByte(CharacterRecord::attributeOffset(command.attribute),
                   static_cast<std::uint8_t>(value));
  }
}

void editSpellPoints(console::Console& console, CharacterRecord& record) {
  console.clearBottomRows(3);
  console.locate(kRealmQuestionRow, 1);
  console.printText(kRealmQuestion);
  const std::uint8_t key = console::toUpper(console.readChar());
  const auto found = std::find_if(kRealmCommands.begin(), kRealmCommands.end(),
                                  [key](const RealmCommand& c) { return c.key == key; });
  if (found == kRealmCommands.end()) return;

  // The question on row 23 stays up while the number is typed.
  console.clearBottomRows(2);
  const std::int16_t value = askOnRow(console, kPromptRow, found->prompt);
  if (value < 0) return;
  record.setWord(CharacterRecord::maxSpellOffset(found->realm), value);
  record.setWord(CharacterRecord::currentSpellOffset(found->realm),
                 record.maxSpellPoints(found->realm));
}

std::optional<Attribute> attributeForKey(std::uint8_t upperCaseKey) {
  for (const AttributeCommand& command : kAttributeCommands) {
    if (command.key == upperCaseKey) return command.attribute;
  }
  return std::nullopt;
}

}  // namespace sheet
