// The save and load service: the check runs once per save and its answer is carried
// to the write, so nothing examines the file twice in a row for nothing.
#include "state/save_service.h"

#include "console/file_error.h"

namespace app {

namespace {

constexpr std::string_view kNoSavedGame = "no saved game is open";

SaveCheck refused(std::string why) { return SaveCheck{SaveCheck::Answer::kRefused, std::move(why)}; }

using console::quoted;

// The sentence of a check needing consent ends in a full stop; when the user says no,
// the refusal says so in its place.
std::string declined(const SaveCheck& check) {
  std::string what = check.text;
  if (!what.empty() && what.back() == '.') what.pop_back();
  return what + "; it was not written over.";
}

}  // namespace

SaveCheck checkSave(const EditorState& state) {
  if (!state.savedGame.saveFile) return refused(std::string(kNoSavedGame));
  const data::SaveFile& file = *state.savedGame.saveFile;
  if (const std::string refusal = file.writeRefusal(); !refusal.empty()) return refused(refusal);
  data::DiskChange change = data::DiskChange::kNone;
  try {
    change = file.changeOnDisk();
  } catch (const console::FileError& error) {
    return refused(error.what());  // what stands at the name cannot be told
  }
  if (change == data::DiskChange::kNone) return SaveCheck{SaveCheck::Answer::kReady, ""};
  const std::string what = quoted(file.path()) + " " + data::describeChange(change);
  if (change == data::DiskChange::kRemoved) return refused(what + "; there is no file at that name to write over.");
  return SaveCheck{SaveCheck::Answer::kNeedsConsent, what + "."};
}

data::SaveOutcome saveAsChecked(EditorState& state, const SaveCheck& check, bool consented,
                                const data::CopyProgress& progress) {
  switch (check.answer) {
    case SaveCheck::Answer::kRefused: return data::notSaved(check.text);
    case SaveCheck::Answer::kNeedsConsent:
      if (!consented) return data::notSaved(declined(check));
      break;
    case SaveCheck::Answer::kReady: break;
  }
  SavedGame& game = state.savedGame;
  if (!game.saveFile) return data::notSaved(std::string(kNoSavedGame));  // a check from before a load
  const data::PartyRecords& records = state.party.records;
  data::SaveOutcome outcome = check.answer == SaveCheck::Answer::kReady
                                  ? game.saveFile->saveOverLoadedFile(records, progress)
                                  : game.saveFile->saveOverFileNowAtPath(records, progress);
  noteBackupKept(game, outcome.backup);
  if (outcome.saved) game.lastSaved = game.saveFile->path();
  return outcome;
}

void loadGame(EditorState& state, std::string_view name, int partySize) {
  const std::string given(name);  // name may be a view of the state's own name
  openSavedGame(state, findInSavePath(state.savedGame.savePath, given), partySize);
  setSaveFileName(state, given);
  state.party.partySize = static_cast<std::int16_t>(partySize);
  state.party.currentIndex = 1;
}

std::string savedOnTheWayOut(const EditorState& state) {
  const std::filesystem::path& saved = state.savedGame.lastSaved;
  if (saved.empty()) return "nothing was saved on the way out.";
  return quoted(saved) + (hasUnsavedChanges(state) ? " was saved, but the edits made since were lost."
                                                   : " was saved, and nothing was lost.");
}

bool hasUnsavedChanges(const EditorState& state) {
  return state.savedGame.saveFile && !state.savedGame.saveFile->holds(state.party.records);
}

bool isReadOnly(const EditorState& state) {
  return state.savedGame.saveFile && state.savedGame.saveFile->readOnly();
}

std::string lossOfUnsavedChangesQuestion(const EditorState& state) {
  if (!hasUnsavedChanges(state)) return "";
  return "Unsaved changes to " + state.savedGame.saveFileName + " will be lost. Load anyway? (Y/N) ";
}

}  // namespace app
