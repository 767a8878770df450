// The party of a saved game as text for people and scripts, without the full screen:
// the plain report, the JSON document, and the field-by-field difference of two parties.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "data/character_record.h"
#include "data/item_database.h"

namespace app {

// The party as the editor would load it, with the item names of the saved game's
// directory (blank names when it has no SCENARIO.DBS).
struct PartyReport {
  std::string fileName;  // as given, for the heading
  int partySize = 0;
  std::vector<data::CharacterRecord> characters;
  data::ItemDatabase items;
};

// Reads the last partySize records of the file, as a load does, without opening it for
// writing. Throws console::FileError naming the file when it cannot.
PartyReport readPartyReport(const std::filesystem::path& saveFile, int partySize);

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
