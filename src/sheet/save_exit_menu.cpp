#include "sheet/save_exit_menu.h"

#include "app/program_end.h"
#include "console/code_page_437.h"
#include "console/files.h"

namespace sheet {

namespace {

// Saves, or tells the user why not; the success message only follows a finished write.
bool saveOrExplain(console::Console& con, app::EditorState& state) {
  try {
    app::saveCharacters(state);
    return true;
  } catch (const console::FileError& error) {
    con.printText(cp437::fromUtf8(std::string("Not saved: ") + error.what()), true);
    con.printText("Hit a key");
    con.readChar();
    return false;
  }
}

}  // namespace

void runSaveExitMenu(console::Console& con, app::EditorState& state) {
  con.clearScreen();
  con.printText("[Q]uit, No save", true);
  con.printText("[S]ave, Continue on with editor", true);
  con.printText("E[x]it, Save and Exit Program", true);
  con.printText("Any other key aborts and continues on with editor", true);
  switch (console::toUpper(con.readChar())) {
    case 'Q':
      con.printText("Quitting, No Save", true);
      throw app::ProgramEnd{0, "Quitting, No Save"};
    case 'S':
      if (saveOrExplain(con, state)) {
        con.printText("Saved, Hit a key", true);
        con.readChar();
      }
      return;
    case 'X':
      if (saveOrExplain(con, state)) {
        con.printText("Saved, Now Exiting", true);
        throw app::ProgramEnd{0, "Saved, Now Exiting"};
      }
      return;
    default:
      return;
  }
}

}  // namespace sheet
