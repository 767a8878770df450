// Fields are listed once, in characterFields(); the text report prints them by section
// and the difference compares them, so both always cover the same fields.
#include "app/party_report.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "console/code_page_437.h"
#include "console/dos_names.h"
#include "console/file_calls.h"
#include "console/text_escape.h"
#include "data/game_files.h"
#include "data/party_size_hint.h"
#include "data/save_file.h"
#include "state/tables.h"

namespace app {

namespace {

namespace fs = std::filesystem;
using data::Attribute;
using data::CharacterRecord;
using data::Realm;

// Any number other than 0 and 1 gives an empty string, which numbered() turns into the bare
// number; the JSON report then carries an empty name beside the number.
std::string sexName(int sex) {
  if (sex == 0) return "Male";
  if (sex == 1) return "Female";
  return "";
}

// A table entry and its number, so that an unknown byte still shows what it holds.
std::string numbered(int number, std::string_view name) {
  // Number 1 with "Female" gives "1 Female"; number 7 with an empty name gives "7", with no
  // trailing space.
  return std::to_string(number) + (name.empty() ? std::string() : ' ' + std::string(name));
}

int slotItem(const CharacterRecord& c, int s) { return data::slotItemNumber(c.slot(s)); }

// The name the inventory editor shows for an item number: 571 stands for every number
// outside the table.
// The whole record for scripts, two lowercase hex digits a byte in record order.
std::string hexOf(const CharacterRecord& c) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string text;
  // High digit first, and a leading zero is kept: 0x3C becomes "3c" and 0x05 becomes "05". Byte n
  // of the record therefore stands at characters 2n and 2n + 1 of the text.
  for (const std::uint8_t byte : c.bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
  }
  return text;
}

// Only the lookup goes through shownItemNumber(). The callers print the number as the slot holds
// it, so the number and the name beside it need not belong to the same table entry.
std::string slotItemName(const data::ItemDatabase& items, int item) {
  return reportText(items.itemName(data::shownItemNumber(item)));
}

std::string slotBytes(const CharacterRecord& c, int s) {
  std::string text = "[";
  for (std::uint8_t b : c.slot(s)) {
    // The text is longer than the opening bracket from the second byte on, so spaces stand only
    // between bytes: 5, 0, 12 gives "[5 0 12]".
    if (text.size() > 1) text += ' ';
    text += std::to_string(b);
  }
  return text + "]";
}

std::string slotText(const CharacterRecord& c, const data::ItemDatabase& items, int s) {
  const int item = slotItem(c, s);
  std::string text = std::to_string(item);
  // Item 0 gets no name, but its bytes still follow, so anything left in a slot without an item
  // number stays visible.
  if (item != 0) text += ' ' + slotItemName(items, item);
  return text + " " + slotBytes(c, s);
}

struct Field {
  std::string_view section;
  std::string name;
  std::string value;
  // What two parties are compared by, when it is not the value: a slot by its bytes,
  // so that two directories with different item databases do not differ in every slot.
  std::string identity = {};
  // An empty identity means "compare by value". Slots always have one, since slotBytes() returns
  // at least the two brackets.
  const std::string& comparedBy() const { return identity.empty() ? value : identity; }
};

// Returns the same number of fields in the same order for every record, whatever it holds.
// diffParties() pairs two records' fields by position alone, so a field added only under some
// condition would shift all later pairs. Fields of one section must also stay adjacent, because
// printPartyText() prints a heading whenever the section changes.
std::vector<Field> characterFields(const CharacterRecord& c, const data::ItemDatabase& items) {
  std::vector<Field> fields;
  fields.push_back({"Character", "Name", reportText(c.name())});
  fields.push_back({"Character", "Race", numbered(c.race(), raceName(c.race()))});
  fields.push_back({"Character", "Sex", numbered(c.sex(), sexName(c.sex()))});
  fields.push_back({"Character", "Class", numbered(c.characterClass(), className(c.characterClass()))});
  fields.push_back({"Points", "Hit points",
                    std::to_string(c.hitPoints()) + "/" + std::to_string(c.maxHitPoints())});
  for (int a = 0; a < data::kAttributeCount; ++a) {
    fields.push_back({"Attributes", std::string(kAttributeNames[a]),
                      std::to_string(c.attribute(static_cast<Attribute>(a)))});
  }
  for (int r = 0; r < data::kRealmCount; ++r) {
    const auto realm = static_cast<Realm>(r);
    fields.push_back({"Spell points", std::string(kRealmNames[r]),
                      std::to_string(c.currentSpellPoints(realm)) + "/" +
                          std::to_string(c.maxSpellPoints(realm))});
  }
  for (int n = 1; n <= data::kSkillCount; ++n) {
    fields.push_back({"Skills", std::to_string(n) + " " + std::string(SkillTable::skillName(n)),
                      std::to_string(c.skill(n))});
  }
  for (int s = 1; s <= data::kSlotCount; ++s) {
    // The item name appears in the value only; the identity is the bytes alone.
    fields.push_back({"Slots", "Slot " + std::to_string(s), slotText(c, items, s), slotBytes(c, s)});
  }
  return fields;
}

}  // namespace

// Control bytes are written as \xHH so that nothing in a name acts on a terminal or
// breaks a line-based diff.
std::string reportText(std::string_view bytes) {
  // The length 2 is needed: without it the set would end at its NUL and be empty. Only trailing
  // NULs and spaces are dropped, so "AB\0C\0 " comes out as "AB\x00C", and a name of nothing but
  // padding becomes empty.
  const auto end = bytes.find_last_not_of(std::string_view("\0 ", 2));
  bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(0, end + 1);
  std::string text;
  for (char c : bytes) {
    // Converted to unsigned before the comparison; where char is signed, bytes from 0x80 up would
    // otherwise be negative and be taken for control bytes.
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte < 0x20 || byte == 0x7F) {
      // Room for the backslash, the x, two digits and the terminating NUL.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      text += escaped;
    } else {
      text += cp437::toUtf8(std::string(1, c));
    }
  }
  return text;
}

PartyReport readPartyReport(const fs::path& saveFile, int partySize, console::FileCalls& calls) {
  // When no match is found the path is used as given, and readParty() deals with it.
  const fs::path path = console::findCaseBlind(saveFile).value_or(saveFile);
  PartyReport party = partyReportOf(path, data::readParty(path, partySize, calls));
  // partyReportOf() stored the path that was found; the report shows the one the caller gave.
  party.fileName = saveFile.string();
  return party;
}

PartyReport partyReportOf(const fs::path& saveFile, std::vector<CharacterRecord> characters) {
  PartyReport party;
  party.fileName = saveFile.string();
  // The size is the number of records passed in, so it always agrees with the characters listed.
  party.partySize = static_cast<int>(characters.size());
  party.characters = std::move(characters);
  // The item names the full screen would show for this game.
  if (const auto scenario = console::findCaseBlind(data::databaseDirectoryFor(saveFile) / data::kScenarioFileName)) {
    // Without a scenario file the item database stays as constructed, and the report is made all
    // the same.
    party.items.load(*scenario);
  }
  return party;
}

std::string partySizeNote(const PartyReport& party) {
  const auto fitting = data::fittingPartySize(party.characters);
  // An empty string means there is nothing to suggest.
  if (!fitting) return {};
  return data::unlikeRecordsQuestion(*fitting) + " Try --party " + std::to_string(*fitting);
}

void printPartyText(std::ostream& out, const PartyReport& party) {
  out << "Saved game: " << console::escapeControlCharacters(party.fileName) << "\n";
  out << "Party size: " << party.partySize << "\n";
  for (std::size_t i = 0; i < party.characters.size(); ++i) {
    out << "\nCharacter " << i + 1 << " of " << party.partySize << "\n";
    // Starts empty for each character, so the first field always prints its heading.
    std::string_view section;
    for (const Field& field : characterFields(party.characters[i], party.items)) {
      if (field.section != section) {
        section = field.section;
        out << "  " << section << "\n";
      }
      out << "    " << field.name << ": " << field.value << "\n";
    }
  }
}

void printPartyJson(std::ostream& out, const PartyReport& party) {
  using nlohmann::ordered_json;
  // The ordered variant keeps keys in the order they are added; the plain json type would sort
  // them by name.
  ordered_json document;
  document["file"] = console::escapeControlCharacters(party.fileName);
  document["partySize"] = party.partySize;
  // Set to an array up front so that a party without characters is written as [] and not as null.
  document["characters"] = ordered_json::array();
  for (std::size_t i = 0; i < party.characters.size(); ++i) {
    const CharacterRecord& c = party.characters[i];
    ordered_json character;
    character["index"] = i + 1;
    // The conversion to UTF-8 matters here: dump() throws on a string that is not valid UTF-8.
    character["name"] = reportText(c.name());
    character["race"] = {{"number", c.race()}, {"name", raceName(c.race())}};
    character["sex"] = {{"number", c.sex()}, {"name", sexName(c.sex())}};
    character["class"] = {{"number", c.characterClass()}, {"name", className(c.characterClass())}};
    character["hitPoints"] = {{"current", c.hitPoints()}, {"maximum", c.maxHitPoints()}};
    ordered_json attributes;
    for (int a = 0; a < data::kAttributeCount; ++a) {
      attributes[std::string(kAttributeNames[a])] = c.attribute(static_cast<Attribute>(a));
    }
    character["attributes"] = attributes;
    ordered_json realms;
    for (int r = 0; r < data::kRealmCount; ++r) {
      const auto realm = static_cast<Realm>(r);
      realms[std::string(kRealmNames[r])] = {{"current", c.currentSpellPoints(realm)},
                                             {"maximum", c.maxSpellPoints(realm)}};
    }
    character["spellPoints"] = realms;
    character["skills"] = ordered_json::array();
    for (int n = 1; n <= data::kSkillCount; ++n) {
      character["skills"].push_back(
          {{"number", n}, {"name", SkillTable::skillName(n)}, {"level", c.skill(n)}});
    }
    character["slots"] = ordered_json::array();
    for (int s = 1; s <= data::kSlotCount; ++s) {
      const auto slot = c.slot(s);
      const int item = slotItem(c, s);
      character["slots"].push_back({{"slot", s},
                                    {"item", item},
                                    {"name", item == 0 ? "" : slotItemName(party.items, item)},
                                    {"bytes", std::vector<int>(slot.begin(), slot.end())}});
    }
    character["bytes"] = hexOf(c);
    document["characters"].push_back(character);
  }
  out << document.dump(2) << "\n";
}

std::vector<FieldChange> diffParties(const PartyReport& before, const PartyReport& after) {
  std::vector<FieldChange> changes;
  // Characters are paired by position, so two that swapped places show up as changes in both. With
  // 3 before and 4 after, every field of character 4 is listed as "(none)" against its new value.
  const std::size_t count = std::max(before.characters.size(), after.characters.size());
  for (std::size_t i = 0; i < count; ++i) {
    const auto fieldsOf = [i](const PartyReport& party) {
      return i < party.characters.size() ? characterFields(party.characters[i], party.items)
                                         : std::vector<Field>{};
    };
    const auto old = fieldsOf(before);
    const auto now = fieldsOf(after);
    const std::size_t fieldCount = std::max(old.size(), now.size());
    for (std::size_t f = 0; f < fieldCount; ++f) {
      const std::string name = f < old.size() ? old[f].name : now[f].name;
      // A field present on one side only is always a change.
      const bool same = f < old.size() && f < now.size() && old[f].comparedBy() == now[f].comparedBy();
      if (same) continue;
      // Reports the values, not what was compared, so a changed slot shows its item names as well
      // as its bytes.
      changes.push_back({static_cast<int>(i + 1), name, f < old.size() ? old[f].value : "(none)",
                         f < now.size() ? now[f].value : "(none)"});
    }
  }
  return changes;
}

void printChanges(std::ostream& out, const std::vector<FieldChange>& changes) {
  // Equal parties print nothing. A change in hit points reads "Character 2: Hit points: 10/20 ->
  // 15/20".
  for (const FieldChange& change : changes) {
    out << "Character " << change.character << ": " << change.field << ": " << change.before
        << " -> " << change.after << "\n";
  }
}

}  // namespace app
