#include "sheet/save_exit_menu.h"

#include <array>

#include "app/program_end.h"
#include "console/code_page_437.h"
#include "console/files.h"

namespace sheet {

namespace {

using console::KeyCode;
using console::Next;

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

Next quitWithoutSaving(SaveMenuContext& c, KeyCode) {
  c.con.printText("Quitting, No Save", true);
  throw app::ProgramEnd{0, "Quitting, No Save"};
}

Next saveAndContinue(SaveMenuContext& c, KeyCode) {
  if (saveOrExplain(c.con, c.state)) {
    c.con.printText("Saved, Hit a key", true);
    c.con.readChar();
  }
  return Next::kLeave;
}

Next saveAndExit(SaveMenuContext& c, KeyCode) {
  if (saveOrExplain(c.con, c.state)) {
    c.con.printText("Saved, Now Exiting", true);
    throw app::ProgramEnd{0, "Saved, Now Exiting"};
  }
  return Next::kLeave;
}

constexpr std::array<console::KeyBinding<SaveMenuContext>, 3> kChoices = {{
    {'Q', "Q", quitWithoutSaving},
    {'S', "S", saveAndContinue},
    {'X', "x", saveAndExit},
}};

}  // namespace

std::span<const console::KeyBinding<SaveMenuContext>> saveMenuKeys() { return kChoices; }

void runSaveExitMenu(console::Console& con, app::EditorState& state) {
  con.clearScreen();
  con.printText("[Q]uit, No save", true);
  con.printText("[S]ave, Continue on with editor", true);
  con.printText("E[x]it, Save and Exit Program", true);
  con.printText("Any other key aborts and continues on with editor", true);
  SaveMenuContext context{con, state};
  // Any other key returns to the sheet with nothing written.
  console::dispatch(saveMenuKeys(), KeyCode{console::toUpper(con.readChar())}, context);
}

}  // namespace sheet
