// Start-up: the databases from the current directory, the saved game named on the
// command line, then the character sheet.
#include "app/start_up.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "chooser/file_chooser.h"
#include "console/dos_names.h"
#include "console/file_calls.h"
#include "console/file_error.h"
#include "data/game_files.h"
#include "sheet/sheet_loop.h"

namespace app {

namespace fs = std::filesystem;

const char* const kNoScenarioNotice =
    "No SCENARIO.DBS in this directory: item names and properties are blank.";
const char* const kNoScenarioAnywhereNotice =
    "No SCENARIO.DBS here or beside the saved game: item names are blank.";

namespace {

// Empty, so that the names shown are "SCENARIO.DBS" rather than "./SCENARIO.DBS".
const fs::path kCurrentDirectory;

// A file that is there but is no database (a FIFO, a directory, one that cannot be
// read) counts as missing, and row 25 of the sheet says why.
void loadExtraItems(console::Console& con, EditorState& state) {
  bool loaded = false;
  ItemCatalogue& catalogue = state.catalogue;
  try {
    const auto skipped = catalogue.extraItems.load(catalogue.extraDbFileName, *state.fileCalls);
    loaded = skipped.has_value();
    if (skipped && skipped->count > 0) addNotice(state, data::skippedRecordsNotice(catalogue.extraDbFileName, *skipped));
  } catch (const console::FileError& error) {
    addNotice(state, std::string(error.what()) + ": no extra entries.");
  }
  if (!loaded) {
    con.locate(15, 1);
    con.printText("No Special Database, No Extra Entries", true);
  }
}

std::optional<fs::path> otherGameDirectory(const EditorState& state) {
  if (state.savedGame.saveFileName.empty()) return std::nullopt;
  return data::otherDirectoryOf(state.savedGame.namedPath());
}

void loadItems(EditorState& state, const fs::path& directory) {
  const auto scenario = console::findCaseBlind(directory / data::kScenarioFileName);
  try {
    if (!scenario || !state.catalogue.items.load(*scenario, *state.fileCalls)) {
      addNotice(state, otherGameDirectory(state) ? kNoScenarioAnywhereNotice : kNoScenarioNotice);
    }
  } catch (const console::FileError& error) {
    addNotice(state, std::string(error.what()) + " - item names are blank.");
  }
}

}  // namespace

void takeSaveFileName(EditorState& state, std::string_view commandTail) {
  setSaveFileName(state, console::trimmedBlanks(commandTail));
}

fs::path databaseDirectory(const EditorState& state) {
  return state.savedGame.saveFileName.empty() ? kCurrentDirectory
                                              : data::databaseDirectoryFor(state.savedGame.namedPath());
}

void startUp(console::Console& con, EditorState& state) {
  console::ignoreFileSizeSignal();
  con.setColor(7, 9);
  con.clearScreen();
  // Without a name the chooser lists the current directory, so the game picked there
  // has its databases beside it: they can be read first, as they always were.
  const fs::path databases = databaseDirectory(state);
  if (databases != kCurrentDirectory) {
    state.catalogue.extraDbFileName = (databases / state.catalogue.extraDbFileName).string();
    addNotice(state, "No SCENARIO.DBS here: the item databases come from " + console::quoted(databases) + ".");
  }
  loadExtraItems(con, state);
  state.inventoryCursor.debugMode = false;
  loadItems(state, databases);

  // Without a name on the command line the user picks one, and may pick again when it
  // cannot be loaded; Esc there ends the program.
  if (state.savedGame.saveFileName.empty()) {
    chooser::chooseAtStartUp(con, state);
  } else {
    loadCharacters(state);
  }
  state.party.currentIndex = 1;
  sheet::runSheet(con, state);
}

}  // namespace app
