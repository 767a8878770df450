// A write from the command line has no one to ask: a file that changed since it was
// read is refused, where the full screen asks whether to write over it.
#include "app/party_write.h"

#include <ostream>
#include <vector>

#include "app/party_report.h"
#include "console/text_escape.h"
#include "state/save_service.h"

namespace app {

namespace {

// Copies the first partySize records into a vector of exactly the party's length, the form
// partyReportOf takes. Nothing here checks the range, so partySize must lie between 0 and the
// number of records.
std::vector<data::CharacterRecord> partyOf(const data::PartyRecords& records, int partySize) {
  return {records.begin(), records.begin() + partySize};
}

// The reason is taken by value so that one closing full stop can be cut before the file's state is
// joined on: "Disk full." prints as "Disk full; ...".
void printNotSaved(std::ostream& err, std::string why, data::FileState state) {
  if (!why.empty() && why.back() == '.') why.pop_back();
  err << "v7edit: not saved: " << console::escapeControlCharacters(why) << "; " << data::describeFileState(state)
      << "\n";
}

// The dry run says it as the write does.
void sayNothingToChange(std::ostream& out, const std::filesystem::path& path) {
  out << "Nothing to change in " << console::printableQuoted(path) << "\n";
}

}  // namespace

void loadForWrite(EditorState& state, const std::string& saveFile, const PartyWriteOptions& options) {
  state.savedGame.backupBeforeFirstSave = options.backup;
  loadGame(state, saveFile, options.partySize);
}

int writeEditedParty(EditorState& state, const data::PartyRecords& edited, const PartyWriteOptions& options,
                     std::ostream& out, std::ostream& err) {
  // Needs a saved game already loaded into state, as loadForWrite does.
  const std::filesystem::path path = state.savedGame.saveFile->path();
  if (options.dryRun) {
    // Both sides are built from the same path and party size, so only the records can differ. The
    // state still holds the records as loaded, and a dry run returns without altering them.
    const auto changes = diffParties(partyReportOf(path, partyOf(state.party.records, state.party.partySize)),
                                     partyReportOf(path, partyOf(edited, state.party.partySize)));
    if (changes.empty()) sayNothingToChange(out, path);
    printChanges(out, changes);
    return kExitDone;
  }
  // The edit goes into the state first because the check and the save below take their records
  // from there. It stays there even when the save is refused.
  state.party.records = edited;
  if (!hasUnsavedChanges(state)) {
    sayNothingToChange(out, path);
    return kExitDone;
  }
  const SaveCheck check = checkSave(state);
  if (check.answer != SaveCheck::Answer::kReady) {
    // The refusal comes before any write, so the file is reported as untouched; after a failed
    // save the outcome tells its state instead.
    printNotSaved(err, check.text, data::FileState::kUntouched);
    return kExitFileTrouble;
  }
  const data::SaveOutcome outcome = saveAsChecked(state, check);
  if (!outcome.saved) {
    printNotSaved(err, data::whyNotSaved(outcome), outcome.file);
    return kExitFileTrouble;
  }
  const auto backup = backupOfOpenSavedGame(state);
  out << "Saved " << console::printableQuoted(path);
  if (backup) out << " (backup: " << console::printableQuoted(*backup) << ")";
  out << "\n";
  return kExitDone;
}

}  // namespace app
