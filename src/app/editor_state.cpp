#include "app/editor_state.h"

#include "console/files.h"

namespace app {

std::filesystem::path EditorState::saveGamePath() const {
  const std::string name = savePath.empty() ? saveFileName : savePath + "\\" + saveFileName;
  const std::filesystem::path path = console::dosPath(name);
  // DOS names are case-blind; the name is kept as given if nothing matches, so the
  // message about the missing file shows what the user asked for.
  return console::findCaseBlind(path).value_or(path);
}

void loadCharacters(EditorState& state) {
  data::SaveFile file = data::SaveFile::load(state.saveGamePath(), state.partySize, state.records);
  state.saveFile.emplace(std::move(file));
}

void saveCharacters(EditorState& state) {
  if (!state.saveFile) throw console::FileError("no saved game is open");
  state.saveFile->save(state.records);
}

}  // namespace app
