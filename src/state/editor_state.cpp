// The state's file operations: which file the saved-game name stands for, and loading
// and saving the party through the open saved game.
#include "state/editor_state.h"

#include <cerrno>
#include <cstring>
#include <span>
#include <system_error>

#include "console/code_page_437.h"
#include "console/console.h"
#include "console/dos_names.h"
#include "console/file_error.h"
#include "data/game_files.h"
#include "data/party_size_hint.h"

namespace app {

namespace {

// One spelling per file, so "./GAME1.DBS" and "GAME1.DBS" count as one saved game.
std::filesystem::path absoluteForm(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
  return error ? path : absolute;
}

// Looked up by the file's one spelling, which takes a walk up its directories: none is
// needed before the first backup.
bool backupMadeOf(const SavedGame& game, const std::filesystem::path& file) {
  return !game.backupsMade.empty() && game.backupsMade.contains(absoluteForm(file));
}

// Why a save path names no directory to load from: missing, a file, or one that lies
// outside the current directory.
std::string whyNoSaveDirectory(const std::filesystem::path& directory) {
  const auto found = console::findCaseBlind(directory);
  std::error_code error;
  if (!found || !std::filesystem::exists(*found, error)) return std::strerror(ENOENT);
  if (!std::filesystem::is_directory(*found, error)) return std::strerror(ENOTDIR);
  return "outside the current directory";
}

}  // namespace

std::filesystem::path findInSavePath(std::string_view savePath, std::string_view file) {
  const std::string name = savePath.empty() ? std::string(file) : std::string(savePath) + "\\" + std::string(file);
  const std::filesystem::path path = console::dosPath(name);
  // The save path keeps to the current directory, so no file outside is ever opened.
  if (!savePath.empty() && !console::directoryWithinCurrent(path.parent_path().string())) {
    throw console::FileError("cannot open " + console::quoted(path) + ": " + whyNoSaveDirectory(path.parent_path()));
  }
  // DOS names are case-blind; the name is kept as given if nothing matches, so the
  // message about the missing file shows what the user asked for.
  return console::findCaseBlind(path).value_or(path);
}

std::string SavedGame::saveFileSpelling() const {
  const bool typedStillNamesIt = !typedSaveFileName.empty() && console::toUpper(typedSaveFileName) == saveFileName;
  return typedStillNamesIt ? typedSaveFileName : saveFileName;
}

std::string SavedGame::shownName() const {
  std::string name = saveFileName;
  if (saveFile && hasCaseTwin) {
    const std::string onDisk = saveFile->path().filename().string();
    const std::string upper = console::toUpper(onDisk);
    name = saveFileName.ends_with(upper) ? saveFileName.substr(0, saveFileName.size() - upper.size()) + onDisk : onDisk;
  }
  // Names are spelt in UTF-8 on disk and on the command line.
  return cp437::fromUtf8(name);
}

std::filesystem::path SavedGame::namedPath() const {
  return findInSavePath(savePath, saveFileSpelling());
}

void addNotice(EditorState& state, std::string_view text) {
  if (!state.notice.empty()) state.notice += ' ';
  state.notice += text;
}

void setSaveFileName(EditorState& state, std::string_view name) {
  state.savedGame.typedSaveFileName = std::string(name);
  state.savedGame.saveFileName = console::toUpper(name);
}

void loadCharacters(EditorState& state) {
  openSavedGame(state, state.savedGame.namedPath(), state.party.partySize);
}

void openSavedGame(EditorState& state, const std::filesystem::path& path, int partySize) {
  // SCENARIO.DBS picked as a saved game would have its last bytes taken for a party,
  // and a save would write them into the game's item database.
  const bool dataFile = data::isDataFileNotSavedGame(path);
  data::SaveFile file = data::SaveFile::load(path, partySize, state.party.records, *state.fileCalls,
                                             dataFile ? data::OpenFor::kReadingOnly : data::OpenFor::kSaving);
  SavedGame& game = state.savedGame;
  if (game.backupBeforeFirstSave) file.keepBackups(!backupMadeOf(game, file.path()));
  game.saveFile.emplace(std::move(file));
  state.history.start(state.party.records);
  // Only the first partySize records are this load's; the rest are left from an earlier one.
  if (const auto fitting = data::fittingPartySize(std::span(state.party.records).first(partySize))) {
    const std::string size = std::to_string(*fitting);
    addNotice(state, data::unlikeRecordsQuestion(*fitting) + " Press # and " + size + ", or start with --party " + size);
  }
  game.hasCaseTwin = console::hasCaseTwin(game.saveFile->path());
  if (game.saveFile->readOnly()) {
    const std::string why =
        dataFile ? " is a data file, not a saved game: read-only." : " is read-only: edits cannot be saved.";
    addNotice(state, console::quoted(game.saveFile->path()) + why);
  }
}

void noteBackupKept(SavedGame& game, const std::filesystem::path& copy) {
  if (!copy.empty() && game.saveFile) game.backupsMade[absoluteForm(game.saveFile->path())] = copy;
}

std::optional<std::filesystem::path> backupOfOpenSavedGame(const EditorState& state) {
  const SavedGame& game = state.savedGame;
  if (!game.saveFile || !game.backupBeforeFirstSave) return std::nullopt;
  const auto kept = game.backupsMade.find(absoluteForm(game.saveFile->path()));
  if (kept == game.backupsMade.end()) return std::nullopt;
  return kept->second;
}

}  // namespace app
