// The program's main loop: the sheet drawn, one character read and dispatched to a party
// command, an editing command, help, the inventory editor or the save/exit menu.
#include "sheet/sheet_loop.h"

#include "console/screen_loop.h"

#include "chooser/file_chooser.h"
#include "console/bottom_rows.h"
#include "console/file_error.h"
#include "console/row_prompt.h"
#include "data/field_ranges.h"
#include "help/help_pages.h"
#include "inventory/inventory_editor.h"
#include "sheet/character_sheet.h"
#include "sheet/point_commands.h"
#include "sheet/record_view.h"
#include "sheet/refused_number.h"
#include "sheet/rename_command.h"
#include "sheet/save_exit_menu.h"
#include "sheet/skill_editor.h"
#include "state/save_service.h"
#include "state/undo_redo.h"

namespace sheet {

namespace {

using console::Console;
using console::KeyCode;
using console::Next;
using app::EditorState;

Next setSavePath(SheetContext& c, KeyCode) {
  c.con.clearBottomRows(3);
  c.con.locate(console::prompt_row::kQuestion, 1);
  // Esc keeps the path; an empty line is the current directory.
  const auto path = c.con.promptText("Enter New Save Path:");
  if (!path || *path == c.state.savedGame.savePath) return Next::kEverything;
  c.state.savedGame.savePath = *path;
  // The title shows the new path at once, but the open file is still the one saved to.
  if (const auto& file = c.state.savedGame.saveFile) {
    c.state.notice = "Saves still go to " + file->path().string() + " until # or F loads from " +
                     (path->empty() ? std::string("the current directory") : *path);
  }
  return Next::kEverything;
}

constexpr data::FieldRange kPartySizes{1, data::kMaxPartySize};

// A new party size reloads every record from the file, once the user agrees to lose
// the unsaved changes; a size the record table cannot hold, or a file too short for
// it, changes nothing.
Next setPartySize(SheetContext& c, KeyCode) {
  EditorState& state = c.state;
  c.con.clearBottomRows(3);
  c.con.locate(console::prompt_row::kQuestion, 1);
  const auto size = c.con.promptNumber("Enter New Number of Characters");
  if (!size) return Next::kEverything;
  if (!kPartySizes.holds(*size)) {
    state.notice = refusedNumber(*size, kPartySizes, "party size");
    return Next::kEverything;
  }
  if (!chooser::agreesToLoseUnsavedChanges(c.con, state)) return Next::kEverything;
  try {
    app::loadGame(state, state.savedGame.saveFileSpelling(), *size);
  } catch (const console::FileError& error) {
    state.notice = std::string("Party size kept: ") + error.what();
  }
  return Next::kEverything;
}

Next showHelpPages(SheetContext& c, KeyCode) {
  showHelp(c.con, c.state.catalogue.extraDbFileName);
  return Next::kEverything;
}

// The chooser draws over the sheet; whatever it does, the sheet is drawn again after.
Next chooseFile(SheetContext& c, KeyCode) {
  chooser::chooseFromSheet(c.con, c.state);
  return Next::kEverything;
}

Next editInventory(SheetContext& c, KeyCode) {
  inventory::runInventoryEditor(c.con, c.state);
  return Next::kEverything;
}

Next spellPoints(SheetContext& c, KeyCode) {
  c.state.notice = editSpellPoints(c.con, c.state.party.current());
  return Next::kEverything;
}

Next hitPoints(SheetContext& c, KeyCode) {
  c.state.notice = editHitPoints(c.con, c.state.party.current());
  return Next::kEverything;
}

template <data::Attribute attribute>
Next oneAttribute(SheetContext& c, KeyCode) {
  c.state.notice = editAttribute(c.con, c.state.party.current(), attribute);
  return Next::kEverything;
}

Next allAttributes(SheetContext& c, KeyCode) {
  c.state.notice = maxOutAttributes(c.con, c.state.party.current());
  return Next::kEverything;
}

Next skills(SheetContext& c, KeyCode) {
  c.state.notice = editSkills(c.con, c.state.party.current());
  return Next::kEverything;
}

Next rename(SheetContext& c, KeyCode) {
  c.state.notice = renameCharacter(c.con, c.state.party.current());
  return Next::kEverything;
}

Next undo(SheetContext& c, KeyCode) {
  c.state.notice = app::undoEdit(c.state);
  return Next::kEverything;
}

Next redo(SheetContext& c, KeyCode) {
  c.state.notice = app::redoEdit(c.state);
  return Next::kEverything;
}

Next recordView(SheetContext& c, KeyCode) {
  runRecordView(c.con, c.state);
  return Next::kEverything;
}

Next nextCharacter(SheetContext& c, KeyCode) {
  c.state.party.nextCharacter();
  return Next::kEverything;
}

Next previousCharacter(SheetContext& c, KeyCode) {
  c.state.party.previousCharacter();
  return Next::kEverything;
}

Next restorePoints(SheetContext& c, KeyCode) {
  c.state.party.current().restorePoints();
  return Next::kEverything;
}

Next saveExitMenu(SheetContext& c, KeyCode) {
  runSaveExitMenu(c.con, c.state);
  return Next::kEverything;
}

using console::keyRow;
using data::Attribute;

// In the order the keys are matched. The labels are the keys as the command lines and
// the field labels of the sheet show them.
constexpr auto kCommands = console::keyRows(
    keyRow('N', "N", setSavePath, "Path that # and F load from"),
    keyRow('?', "?", showHelpPages, "The help pages"),
    keyRow('#', "#", setPartySize, "Set party size and reload"),
    keyRow('F', "F", chooseFile, "Open another saved game"),
    keyRow(console::key::kTab, "Tab", editInventory, "Edit this character's items"),
    keyRow('L', "L", spellPoints, "Set a realm's spell points"),
    keyRow('H', "H", hitPoints, "Set hit points and maximum"),
    keyRow('S', "S", oneAttribute<Attribute::kStrength>, "Edit Strength"),
    keyRow('I', "I", oneAttribute<Attribute::kIntelligence>, "Edit Intelligence"),
    keyRow('P', "P", oneAttribute<Attribute::kPiety>, "Edit Piety"),
    keyRow('V', "V", oneAttribute<Attribute::kVitality>, "Edit Vitality"),
    keyRow('D', "D", oneAttribute<Attribute::kDexterity>, "Edit Dexterity"),
    keyRow('E', "E", oneAttribute<Attribute::kSpeed>, "Edit Speed"),
    keyRow('R', "R", oneAttribute<Attribute::kPersonality>, "Edit Personality"),
    keyRow('K', "K", oneAttribute<Attribute::kKarma>, "Edit Karma"),
    keyRow('M', "M", allAttributes, "All attributes to one value"),
    keyRow('A', "A", skills, "Edit skills"),
    keyRow('C', "", rename, "Rename this character"),
    keyRow('U', "", undo, "Undo or redo the last edit"),
    keyRow(console::key::kCtrlR, "", redo, "Undo or redo the last edit"),
    keyRow('B', "", recordView, "The record's bytes in hex"),
    keyRow('+', "+", nextCharacter, "Next character"),
    keyRow('-', "-", previousCharacter, "Previous character"),
    keyRow('\\', "\\", restorePoints, "Restore hit and spell points"),
    keyRow(console::key::kEsc, "Esc", saveExitMenu, "The save/exit menu"),
    console::keyReferenceRow<SheetContext>(),
    // Every key that is no command draws the sheet again, as every command does.
    console::otherKeysRow<Next::kEverything, SheetContext>());

// Every command ends in this redraw, so what it changed becomes one step here.
void drawEverything(SheetContext& c) {
  app::recordEdits(c.state);
  drawSheet(c.con, c.state);
  if (!c.state.notice.empty()) console::showNotice(c.con, c.state.notice);
  c.state.notice.clear();
}

}  // namespace

std::span<const console::KeyBinding<SheetContext>> sheetCommands() { return kCommands; }

void runSheet(Console& con, EditorState& state) {
  SheetContext context{con, state};
  // No row leaves: the program ends from the save/exit menu.
  console::runScreen(con, sheetCommands(), context, {drawEverything}, console::KeyRead::kUpperCaseChar);
}

}  // namespace sheet
