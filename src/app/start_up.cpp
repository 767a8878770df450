#include "app/start_up.h"

#include "chooser/file_chooser.h"
#include "console/files.h"
#include "sheet/sheet_loop.h"

namespace app {

const char* const kNoScenarioNotice =
    "No SCENARIO.DBS in this directory: item names and properties are blank.";

std::string saveFileNameFrom(std::string_view commandTail) {
  const auto first = commandTail.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  const auto last = commandTail.find_last_not_of(' ');
  return console::toUpper(commandTail.substr(first, last - first + 1));
}

void startUp(console::Console& con, EditorState& state) {
  con.setColor(7, 9);
  con.clearScreen();
  try {
    if (!state.extraItems.load(state.extraDbFileName)) {
      con.locate(15, 1);
      con.printText("No Special Database, No Extra Entries", true);
    }
  } catch (const console::FileError& error) {
    state.notice = error.what();  // an unreadable file: go on without extra entries
  }
  state.debugMode = false;
  const auto scenario = console::findCaseBlind("SCENARIO.DBS");
  if (!scenario || !state.items.load(*scenario)) state.notice = kNoScenarioNotice;

  // Without a name on the command line the user picks one; Esc there ends the program.
  if (state.saveFileName.empty()) chooser::chooseAtStartUp(con, state);
  loadCharacters(state);
  state.currentIndex = 1;
  sheet::runSheet(con, state);
}

}  // namespace app
