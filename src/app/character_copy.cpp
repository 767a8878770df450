// The source is read as the report reads it, without opening it for writing, so a copy
// out of a game that may not be written, or is open in the game, never touches it.
#include "app/character_copy.h"

#include <optional>
#include <ostream>

#include "app/party_report.h"
#include "console/console.h"
#include "console/dos_names.h"
#include "console/file_calls.h"
#include "console/file_error.h"
#include "console/text_escape.h"

namespace app {

namespace {

// The character number a word stands for, when it is one of the party's.
std::optional<int> characterNumber(const std::string& word, int partySize) {
  const auto parsed = console::parseTypedNumber(word);
  if (!parsed.value || *parsed.value < 1 || *parsed.value > partySize) return std::nullopt;
  return *parsed.value;
}

}  // namespace

int copyCharacterCommand(const std::string& source, const std::string& number, const std::string& target,
                         const std::string& targetNumber, const PartyWriteOptions& options, std::ostream& out,
                         std::ostream& err, console::FileCalls& calls) {
  const auto from = characterNumber(number, options.partySize);
  const auto to = characterNumber(targetNumber, options.partySize);
  for (const auto& [word, parsed] : {std::pair{number, from}, std::pair{targetNumber, to}}) {
    if (parsed) continue;
    err << "v7edit: --copy-character takes character numbers from 1 to " << options.partySize << ", not "
        << console::escapeControlCharacters(word) << "\n";
    return kExitBadRequest;
  }
  try {
    const PartyReport sourceParty = readPartyReport(console::dosPath(source), options.partySize, calls);
    EditorState state;
    state.fileCalls = &calls;
    loadForWrite(state, target, options);
    data::PartyRecords edited = state.party.records;
    edited[static_cast<std::size_t>(*to - 1)] = sourceParty.characters[static_cast<std::size_t>(*from - 1)];
    return writeEditedParty(state, edited, options, out, err);
  } catch (const console::FileError& error) {
    err << "v7edit: " << console::escapeControlCharacters(error.what()) << "\n";
    return kExitFileTrouble;
  }
}

}  // namespace app
