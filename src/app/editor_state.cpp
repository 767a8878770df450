// The state's file operations: which file the saved-game name stands for, and loading
// and saving the party through the open saved game.
#include "app/editor_state.h"

#include "console/console.h"
#include "console/files.h"

namespace app {

namespace {

data::SaveOutcome noSavedGame() { return data::SaveOutcome{false, "no saved game is open", data::FileState::kUntouched}; }

}  // namespace

std::filesystem::path EditorState::saveGamePath() const {
  const bool typedStillNamesIt = !typedSaveFileName.empty() && console::toUpper(typedSaveFileName) == saveFileName;
  const std::string& file = typedStillNamesIt ? typedSaveFileName : saveFileName;
  const std::string name = savePath.empty() ? file : savePath + "\\" + file;
  const std::filesystem::path path = console::dosPath(name);
  // DOS names are case-blind; the name is kept as given if nothing matches, so the
  // message about the missing file shows what the user asked for.
  return console::findCaseBlind(path).value_or(path);
}

void setSaveFileName(EditorState& state, std::string_view name) {
  state.typedSaveFileName = std::string(name);
  state.saveFileName = console::toUpper(name);
}

void loadCharacters(EditorState& state) {
  data::SaveFile file = data::SaveFile::load(state.saveGamePath(), state.partySize, state.records, *state.fileCalls);
  state.saveFile.emplace(std::move(file));
  if (state.saveFile->readOnly()) {
    const std::string readOnly = "\"" + state.saveFile->path().string() + "\" is read-only: edits cannot be saved.";
    state.notice = state.notice.empty() ? readOnly : readOnly + " " + state.notice;
  }
}

data::SaveOutcome saveCharacters(EditorState& state) {
  if (!state.saveFile) return noSavedGame();
  return state.saveFile->save(state.records);
}

data::SaveOutcome saveCharactersOver(EditorState& state) {
  if (!state.saveFile) return noSavedGame();
  return state.saveFile->saveOver(state.records);
}

}  // namespace app
