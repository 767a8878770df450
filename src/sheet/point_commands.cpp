// Hit-point, attribute and spell-point commands: prompt on the bottom rows, check the
// range, write the record in memory. A value out of range changes nothing and is said.
#include "sheet/point_commands.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "console/key_table.h"
#include "console/row_prompt.h"
#include "console/screen_loop.h"
#include "data/field_ranges.h"
#include "sheet/refused_number.h"

namespace sheet {

namespace {

using data::Attribute;
using data::CharacterRecord;
using data::Realm;

using console::prompt_row::kNumber;
namespace range = data::range;

constexpr std::string_view kNumberPrefix = "Enter Number for ";

struct AttributeCommand {
  Attribute attribute;
  std::string_view prefix;
  std::string_view label;
};

// One row per attribute, in record order; the sheet's key table names each by its
// key. The Vitality prefix carries its stray 9 on purpose: users know the prompt that way.
constexpr std::array<AttributeCommand, data::kAttributeCount> kAttributeCommands = {{
    {Attribute::kStrength, kNumberPrefix, "Strength:"},
    {Attribute::kIntelligence, kNumberPrefix, "Intelligence:"},
    {Attribute::kPiety, kNumberPrefix, "Piety:"},
    {Attribute::kVitality, "Enter Nu9mber for ", "Vitality:"},
    {Attribute::kDexterity, kNumberPrefix, "Dexterity:"},
    {Attribute::kSpeed, kNumberPrefix, "Speed:"},
    {Attribute::kPersonality, kNumberPrefix, "Personality:"},
    {Attribute::kKarma, kNumberPrefix, "Karma:"},
}};

std::optional<std::int16_t> askOnRow(console::Console& console, int row, std::string_view prefix,
                      std::string_view label = {}) {
  return console::askNumberOnRow(console, row, std::string(prefix) + std::string(label));
}

constexpr std::array<std::string_view, data::kRealmCount> kRealmNames = {"Fire", "Water", "Air",
                                                                        "Earth", "Eye", "Cross"};

// The number prompt of each realm, in record order.
constexpr std::array<std::string_view, data::kRealmCount> kRealmPrompts = {
    "Input Number for Fire [-1=abort]:",  "Input Number for Water [-1=abort]:",
    "Input Number for Air [-1=abort]:",   "Input Number for Earth [-1=abort]:",
    "Input Number for Eye [-1=abort]:",   "Input Number for Cross [-1=abort]:",
};

// Asks for the realm's new maximum; the question on row 23 stays up while it is typed.
template <Realm realm>
console::Next askRealm(RecordContext& c, console::KeyCode) {
  c.con.clearBottomRows(2);
  const auto value = askOnRow(c.con, kNumber, kRealmPrompts[static_cast<int>(realm)]);
  if (!value || *value == -1) return console::Next::kLeave;  // the prompt's own way out
  if (!range::kSpellPoints.holds(*value)) {
    c.refused = refusedNumber(*value, range::kSpellPoints,
                              std::string(kRealmNames[static_cast<int>(realm)]) + " spell points");
    return console::Next::kLeave;
  }
  c.record.setWord(CharacterRecord::maxSpellOffset(realm), *value);
  c.record.setWord(CharacterRecord::currentSpellOffset(realm), c.record.maxSpellPoints(realm));
  return console::Next::kLeave;
}

using console::keyRow;

// The keys the realm question shows, one per realm.
constexpr auto kRealmKeys = console::keyRows(
    keyRow('F', "F", askRealm<Realm::kFire>, "Fire points, maximum and current"),
    keyRow('W', "W", askRealm<Realm::kWater>, "Water points, maximum and current"),
    keyRow('A', "A", askRealm<Realm::kAir>, "Air points, maximum and current"),
    keyRow('E', "E", askRealm<Realm::kEarth>, "Earth points, maximum and current"),
    keyRow('Y', "y", askRealm<Realm::kEye>, "Eye points, maximum and current"),
    keyRow('C', "C", askRealm<Realm::kCross>, "Cross points, maximum and current"),
    console::keyReferenceRow<RecordContext>(),
    // A key that names no realm returns to the sheet with nothing asked.
    console::otherKeysRow<console::Next::kLeave, RecordContext>());

constexpr std::string_view kRealmQuestion =
    "Edit Which: [F]ire, [W]ater, [A]ir, [E]arth, E[y]e, [C]ross:";

void drawRealmQuestion(RecordContext& c) { console::showQuestion(c.con, kRealmQuestion); }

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

std::string editHitPoints(console::Console& console, CharacterRecord& record) {
  console.clearBottomRows(3);
  const auto value = askOnRow(console, kNumber, kNumberPrefix, "Hit Points:");
  if (!value) return {};
  if (!range::kHitPoints.holds(*value)) return refusedNumber(*value, range::kHitPoints, "hit points");
  record.setWord(data::offset::kHitPoints, *value);
  record.setWord(data::offset::kMaxHitPoints, *value);
  return {};
}

std::string editAttribute(console::Console& console, CharacterRecord& record, Attribute attribute) {
  const AttributeCommand& command = commandFor(attribute);
  console.clearBottomRows(3);
  const auto value = askOnRow(console, kNumber, command.prefix, command.label);
  if (!value) return {};
  if (!range::kAttribute.holds(*value)) {
    return refusedNumber(*value, range::kAttribute, command.label.substr(0, command.label.size() - 1));
  }
  record.setByte(CharacterRecord::attributeOffset(attribute), static_cast<std::uint8_t>(*value));
  return {};
}

std::string maxOutAttributes(console::Console& console, CharacterRecord& record) {
  console.clearBottomRows(3);
  const auto value = askOnRow(console, kNumber, "Max Stats Out to:");
  if (!value) return {};
  if (!range::kAttribute.holds(*value)) return refusedNumber(*value, range::kAttribute, "attributes");
  for (const AttributeCommand& command : kAttributeCommands) {
    record.setByte(CharacterRecord::attributeOffset(command.attribute),
                   static_cast<std::uint8_t>(*value));
  }
  return {};
}

std::span<const console::KeyBinding<RecordContext>> realmQuestionKeys() { return kRealmKeys; }

std::string editSpellPoints(console::Console& console, CharacterRecord& record) {
  RecordContext context{console, record};
  console::runScreen(console, realmQuestionKeys(), context, {drawRealmQuestion},
                     console::KeyRead::kUpperCaseChar);
  return context.refused;
}

}  // namespace sheet
