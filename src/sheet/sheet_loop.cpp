#include "sheet/sheet_loop.h"

#include <array>
#include <functional>

#include "console/code_page_437.h"
#include "console/files.h"
#include "sheet/character_sheet.h"
#include "sheet/help_pages.h"
#include "sheet/point_commands.h"
#include "sheet/save_exit_menu.h"
#include "sheet/skill_editor.h"

namespace sheet {

namespace {

using console::Console;
using app::EditorState;

void setSavePath(Console& con, EditorState& state) {
  con.clearBottomRows(3);
  con.locate(23, 1);
  state.savePath = con.promptText("Enter New Save Path:");
}

// A new party size reloads every record from the file; a size the record table cannot
// hold, or a file too short for it, changes nothing.
void setPartySize(Console& con, EditorState& state) {
  con.clearBottomRows(3);
  con.locate(23, 1);
  const std::int16_t size = con.promptNumber("Enter New Number of Characters");
  if (size < 1 || size > app::kMaxPartySize) return;
  const auto previousSize = state.partySize;
  const auto previousIndex = state.currentIndex;
  state.partySize = size;
  state.currentIndex = 1;
  try {
    app::loadCharacters(state);
  } catch (const console::FileError& error) {
    state.partySize = previousSize;
    state.currentIndex = previousIndex;
    state.notice = std::string("Party size kept: ") + error.what();
  }
}

void nextCharacter(EditorState& state) {
  if (state.currentIndex < state.partySize) ++state.currentIndex;
}

void previousCharacter(EditorState& state) {
  if (state.currentIndex > 1) --state.currentIndex;
}

using Command = std::function<void(Console&, EditorState&)>;

struct SheetCommand {
  std::uint8_t key;
  Command run;
};

// In the order the keys are matched; the attribute keys (S I P V D E R K), which
// clash with none of these, come after.
const std::array<SheetCommand, 13> kCommands = {{
    {'N', setSavePath},
    {'?', [](Console& con, EditorState& s) { showHelp(con, s.extraDbFileName); }},
    {'#', setPartySize},
    {'F', [](Console&, EditorState&) {}},   // file chooser: not built yet
    {'\t', [](Console&, EditorState&) {}},  // inventory editor: not built yet
    {'L', [](Console& con, EditorState& s) { editSpellPoints(con, s.current()); }},
    {'H', [](Console& con, EditorState& s) { editHitPoints(con, s.current()); }},
    {'M', [](Console& con, EditorState& s) { maxOutAttributes(con, s.current()); }},
    {'A', [](Console& con, EditorState& s) { editSkills(con, s.current()); }},
    {'+', [](Console&, EditorState& s) { nextCharacter(s); }},
    {'-', [](Console&, EditorState& s) { previousCharacter(s); }},
    {'\\', [](Console&, EditorState& s) { s.current().restorePoints(); }},
    {console::kEscChar, runSaveExitMenu},
}};

void showNotice(Console& con, EditorState& state) {
  if (state.notice.empty()) return;
  const int row = con.screen().row(), column = con.screen().column();
  con.setColor(14, 4);
  con.locate(25, 1);
  con.printText(cp437::fromUtf8(state.notice).substr(0, console::kColumns));
  con.setColor(7, 9);
  con.locate(row, column);
  state.notice.clear();
}

}  // namespace

bool runSheetCommand(Console& con, EditorState& state, std::uint8_t command) {
  for (const auto& entry : kCommands) {
    if (entry.key == command) {
      entry.run(con, state);
      return true;
    }
  }
  if (auto attribute = attributeForKey(command)) {
    editAttribute(con, state.current(), *attribute);
    return true;
  }
  return false;
}

void runSheet(Console& con, EditorState& state) {
  while (true) {
    drawSheet(con, state);
    showNotice(con, state);
    runSheetCommand(con, state, console::toUpper(con.readChar()));
  }
}

}  // namespace sheet
