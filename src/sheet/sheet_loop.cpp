#include "sheet/sheet_loop.h"

#include <array>

#include "app/save_service.h"
#include "chooser/file_chooser.h"
#include "console/code_page_437.h"
#include "console/files.h"
#include "console/row_prompt.h"
#include "inventory/inventory_editor.h"
#include "sheet/character_sheet.h"
#include "sheet/help_pages.h"
#include "sheet/point_commands.h"
#include "sheet/save_exit_menu.h"
#include "sheet/skill_editor.h"

namespace sheet {

namespace {

using console::Console;
using console::KeyCode;
using console::Next;
using app::EditorState;

Next setSavePath(SheetContext& c, KeyCode) {
  c.con.clearBottomRows(3);
  c.con.locate(console::prompt_row::kQuestion, 1);
  c.state.savePath = c.con.promptText("Enter New Save Path:");
  return Next::kRedraw;
}

// A new party size reloads every record from the file, once the user agrees to lose
// the unsaved changes; a size the record table cannot hold, or a file too short for
// it, changes nothing.
Next setPartySize(SheetContext& c, KeyCode) {
  EditorState& state = c.state;
  c.con.clearBottomRows(3);
  c.con.locate(console::prompt_row::kQuestion, 1);
  const std::int16_t size = c.con.promptNumber("Enter New Number of Characters").value_or(0);
  if (size < 1 || size > data::kMaxPartySize) return Next::kRedraw;
  if (!chooser::agreesToLoseUnsavedChanges(c.con, state)) return Next::kRedraw;
  try {
    app::loadGame(state, state.saveFileSpelling(), size);
  } catch (const console::FileError& error) {
    state.notice = std::string("Party size kept: ") + error.what();
  }
  return Next::kRedraw;
}

Next showHelpPages(SheetContext& c, KeyCode) {
  showHelp(c.con, c.state.extraDbFileName);
  return Next::kRedraw;
}

// The chooser draws over the sheet; whatever it does, the sheet is drawn again after.
Next chooseFile(SheetContext& c, KeyCode) {
  chooser::chooseFromSheet(c.con, c.state);
  return Next::kRedraw;
}

Next editInventory(SheetContext& c, KeyCode) {
  inventory::runInventoryEditor(c.con, c.state);
  return Next::kRedraw;
}

Next spellPoints(SheetContext& c, KeyCode) {
  editSpellPoints(c.con, c.state.current());
  return Next::kRedraw;
}

Next hitPoints(SheetContext& c, KeyCode) {
  editHitPoints(c.con, c.state.current());
  return Next::kRedraw;
}

Next oneAttribute(SheetContext& c, KeyCode key) {
  if (auto attribute = attributeForKey(static_cast<std::uint8_t>(key))) {
    editAttribute(c.con, c.state.current(), *attribute);
  }
  return Next::kRedraw;
}

Next allAttributes(SheetContext& c, KeyCode) {
  maxOutAttributes(c.con, c.state.current());
  return Next::kRedraw;
}

Next skills(SheetContext& c, KeyCode) {
  editSkills(c.con, c.state.current());
  return Next::kRedraw;
}

Next nextCharacter(SheetContext& c, KeyCode) {
  c.state.nextCharacter();
  return Next::kRedraw;
}

Next previousCharacter(SheetContext& c, KeyCode) {
  c.state.previousCharacter();
  return Next::kRedraw;
}

Next restorePoints(SheetContext& c, KeyCode) {
  c.state.current().restorePoints();
  return Next::kRedraw;
}

Next saveExitMenu(SheetContext& c, KeyCode) {
  runSaveExitMenu(c.con, c.state);
  return Next::kRedraw;
}

using Binding = console::KeyBinding<SheetContext>;

// In the order the keys are matched. The labels are the keys as the command lines and
// the field labels of the sheet show them.
constexpr std::array<Binding, 21> kCommands = {{
    {'N', "N", setSavePath},
    {'?', "?", showHelpPages},
    {'#', "#", setPartySize},
    {'F', "F", chooseFile},
    {console::key::kTab, "Tab", editInventory},
    {'L', "L", spellPoints},
    {'H', "H", hitPoints},
    {'S', "S", oneAttribute},
    {'I', "I", oneAttribute},
    {'P', "P", oneAttribute},
    {'V', "V", oneAttribute},
    {'D', "D", oneAttribute},
    {'E', "E", oneAttribute},
    {'R', "R", oneAttribute},
    {'K', "K", oneAttribute},
    {'M', "M", allAttributes},
    {'A', "A", skills},
    {'+', "+", nextCharacter},
    {'-', "-", previousCharacter},
    {'\\', "\\", restorePoints},
    {console::key::kEsc, "Esc", saveExitMenu},
}};

void showNotice(Console& con, EditorState& state) {
  if (state.notice.empty()) return;
  const int row = con.screen().row(), column = con.screen().column();
  con.setColor(14, 4);
  con.locate(console::kRows, 1);
  con.printText(cp437::fromUtf8(state.notice).substr(0, console::kColumns));
  con.setColor(7, 9);
  con.locate(row, column);
  state.notice.clear();
}

}  // namespace

std::span<const console::KeyBinding<SheetContext>> sheetCommands() { return kCommands; }

bool runSheetCommand(Console& con, EditorState& state, std::uint8_t command) {
  SheetContext context{con, state};
  return console::dispatch(sheetCommands(), KeyCode{command}, context).has_value();
}

void runSheet(Console& con, EditorState& state) {
  while (true) {
    drawSheet(con, state);
    showNotice(con, state);
    // Every command, and every key that is none, ends with the whole sheet drawn again.
    runSheetCommand(con, state, console::toUpper(con.readChar()));
  }
}

}  // namespace sheet
