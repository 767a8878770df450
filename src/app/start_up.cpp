// Start-up: the databases from the current directory, the saved game named on the
// command line, then the character sheet.
#include "app/start_up.h"

#include "chooser/file_chooser.h"
#include "console/files.h"
#include "sheet/sheet_loop.h"

namespace app {

const char* const kNoScenarioNotice =
    "No SCENARIO.DBS in this directory: item names and properties are blank.";

namespace {

std::string_view trimmedBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

void addNotice(EditorState& state, const std::string& text) {
  state.notice = state.notice.empty() ? text : state.notice + " " + text;
}

// A file that is there but is no database (a FIFO, a directory, one that cannot be
// read) counts as missing, and row 25 of the sheet says why.
void loadExtraItems(console::Console& con, EditorState& state) {
  bool loaded = false;
  try {
    const auto skipped = state.extraItems.load(state.extraDbFileName, *state.fileCalls);
    loaded = skipped.has_value();
    if (skipped && skipped->count > 0) addNotice(state, data::skippedRecordsNotice(state.extraDbFileName, *skipped));
  } catch (const console::FileError& error) {
    addNotice(state, std::string(error.what()) + ": no extra entries.");
  }
  if (!loaded) {
    con.locate(15, 1);
    con.printText("No Special Database, No Extra Entries", true);
  }
}

void loadItems(EditorState& state) {
  const auto scenario = console::findCaseBlind("SCENARIO.DBS");
  try {
    if (!scenario || !state.items.load(*scenario, *state.fileCalls)) addNotice(state, kNoScenarioNotice);
  } catch (const console::FileError& error) {
    addNotice(state, std::string(error.what()) + " - item names are blank.");
  }
}

}  // namespace

std::string saveFileNameFrom(std::string_view commandTail) { return console::toUpper(trimmedBlanks(commandTail)); }

void takeSaveFileName(EditorState& state, std::string_view commandTail) {
  setSaveFileName(state, trimmedBlanks(commandTail));
}

void startUp(console::Console& con, EditorState& state) {
  console::ignoreFileSizeSignal();
  con.setColor(7, 9);
  con.clearScreen();
  loadExtraItems(con, state);
  state.debugMode = false;
  loadItems(state);

  // Without a name on the command line the user picks one; Esc there ends the program.
  if (state.saveFileName.empty()) chooser::chooseAtStartUp(con, state);
  loadCharacters(state);
  state.currentIndex = 1;
  sheet::runSheet(con, state);
}

}  // namespace app
