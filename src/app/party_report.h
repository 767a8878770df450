// The party of a saved game as text for people and scripts, without the full screen:
// the plain report, the JSON document, and the field-by-field difference of two parties.
#pragma once

#include <array>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "console/file_calls.h"
#include "data/character_record.h"
#include "data/item_database.h"

namespace app {

// The report's names of the attributes and of the spell realms, in record order.
inline constexpr std::array<std::string_view, data::kAttributeCount> kAttributeNames = {
    "Strength", "Intelligence", "Piety", "Vitality", "Dexterity", "Speed", "Personality", "Karma"};
inline constexpr std::array<std::string_view, data::kRealmCount> kRealmNames = {
    "Fire", "Water", "Air", "Earth", "Eye", "Cross"};

// Code-page-437 text as the report shows it: UTF-8, trailing blanks and zero bytes
// dropped, control bytes as \xHH.
std::string reportText(std::string_view bytes);

// The party as the editor would load it, with the item names of the saved game's
// directory (blank names when it has no SCENARIO.DBS).
struct PartyReport {
  std::string fileName;  // as given, for the heading
  int partySize = 0;
  std::vector<data::CharacterRecord> characters;
  data::ItemDatabase items;
};

// Reads the last partySize records of the file, as a load does, without opening it for
// writing (see data::readParty). Throws console::FileError naming the file when it cannot.
PartyReport readPartyReport(const std::filesystem::path& saveFile, int partySize,
                            console::FileCalls& calls = console::systemFileCalls());
// The report of records already read from saveFile (say, by a load for a save), with
// the item names of its directory.
PartyReport partyReportOf(const std::filesystem::path& saveFile, std::vector<data::CharacterRecord> characters);

// For a party read with 4 characters whose first records do not look like characters
// and whose last ones do, the note that suggests the size that fits; empty otherwise.
std::string partySizeNote(const PartyReport& party);

// The readable report: every field of every character, names as UTF-8 with control
// characters escaped.
void printPartyText(std::ostream& out, const PartyReport& party);
// The same as one JSON document (the schema is in the README).
void printPartyJson(std::ostream& out, const PartyReport& party);

// One field of one character that differs between two parties.
struct FieldChange {
  int character;  // 1-based
  std::string field;
  std::string before;
  std::string after;
};
// The fields that differ, character by character in field order. Characters that one
// party has and the other lacks differ in every field.
std::vector<FieldChange> diffParties(const PartyReport& before, const PartyReport& after);
void printChanges(std::ostream& out, const std::vector<FieldChange>& changes);

}  // namespace app
