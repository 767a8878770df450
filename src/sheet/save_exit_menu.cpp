// The save/exit menu: quit, save and go on, save and end. "Saved" is said only after
// every record is on the disk, and only in the file that was loaded unless the user
// agrees to write over what now stands at its name.
#include "sheet/save_exit_menu.h"

#include <cctype>
#include <filesystem>
#include <optional>
#include <string>

#include "console/bottom_rows.h"
#include "console/code_page_437.h"
#include "console/progress_row.h"
#include "console/row_prompt.h"
#include "console/screen_loop.h"
#include "console/text_escape.h"
#include "console/file_error.h"
#include "data/save_backup.h"
#include "state/program_end.h"
#include "state/save_service.h"

namespace sheet {

namespace {

using console::Console;
using console::KeyCode;
using console::Next;

constexpr int kMessageRow = 5;  // under the menu's four lines
// Above the rows of the bottom-row questions.
constexpr int kLastMessageRow = console::prompt_row::kQuestion - 1;

// What became of the file, as a sentence of its own, and that the edits stay.
std::string fileStateText(data::FileState state) {
  std::string text(data::describeFileState(state));
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text + "; your edits are still here.";
}

// A name from the disk, its control characters escaped as in every message.
std::string shownName(const std::filesystem::path& name) {
  return cp437::fromUtf8(console::escapeControlCharacters(name.string()));
}

// The answers to the question of a file changed on disk: L loads what now stands at the
// name in place of the edits.
enum class Consent { kWriteOver, kLoadInstead, kKeepEditing };

Consent askAboutTheChange(Console& con, const app::SaveCheck& check) {
  console::showOnBottomRows(con, console::prompt_row::kQuestion, {cp437::fromUtf8(check.text), app::kWriteOverQuestion});
  const std::uint8_t key = console::toUpper(con.readChar());
  con.clearBottomRows(console::kRows + 1 - console::prompt_row::kQuestion);
  return key == 'Y' ? Consent::kWriteOver : key == 'L' ? Consent::kLoadInstead : Consent::kKeepEditing;
}

// The saved game as it stands now, loaded over the edits, which the user chose to drop;
// the sheet says which happened.
void loadInstead(app::EditorState& state) {
  try {
    app::loadGame(state, state.savedGame.saveFileSpelling(), state.party.partySize);
    app::addNotice(state, "Loaded " + state.savedGame.saveFileName + " as it is now; your edits were dropped");
  } catch (const console::FileError& error) {
    app::addNotice(state, std::string("Not loaded: ") + error.what() + "; your edits are still here");
  }
}

// Asked on the bottom rows when the file at the saved game's name is not the one loaded
// as it was: a game running in an emulator may have saved meanwhile, and only the user
// knows whether the records should go over that, or whether to take the game's records
// instead. A change seen only after the copy before the first save (which may take long)
// is asked about the same way. Nothing when the user chose to load the file instead.
std::optional<data::SaveOutcome> saveAfterAsking(Console& con, app::EditorState& state) {
  std::string label = "Keeping a copy of the saved game: ";
  if (state.savedGame.saveFile) {
    label = "Keeping a copy of " + shownName(state.savedGame.saveFile->path().filename()) + " in " +
            std::string(data::kBackupFolderName) + ": ";
  }
  console::ProgressRow progress(con, label);
  const data::CopyProgress report = [&progress](std::int64_t done, std::int64_t total) {
    progress.update(done, total);
  };
  app::SaveCheck check = app::checkSave(state);
  for (int attempt = 1;; ++attempt) {
    const Consent consent = check.answer == app::SaveCheck::Answer::kNeedsConsent ? askAboutTheChange(con, check)
                                                                                   : Consent::kKeepEditing;
    if (consent == Consent::kLoadInstead) {
      loadInstead(state);
      return std::nullopt;
    }
    const bool consented = consent == Consent::kWriteOver;
    const data::SaveOutcome outcome = app::saveAsChecked(state, check, consented, report);
    if (outcome.changedMeanwhile == data::DiskChange::kNone || attempt > 1) return outcome;
    check = app::checkSave(state);
  }
}

// The copy that stands between the user and a save gone wrong could not be made, so
// nothing was written; said on the bottom rows, where the menu's questions stand.
void explainMissingBackup(Console& con, const data::SaveOutcome& outcome) {
  console::showOnBottomRows(con, console::prompt_row::kQuestion,
                            {cp437::fromUtf8("Not saved: " + data::whyNotSaved(outcome)),
                             fileStateText(outcome.file) + " Hit a key"});
  con.readChar();
}

// Saves and says true, or tells the user why not; the success message only follows a
// finished write.
bool saveOrExplain(Console& con, app::EditorState& state) {
  const auto asked = saveAfterAsking(con, state);
  if (!asked) return false;
  const data::SaveOutcome& outcome = *asked;
  if (outcome.backupFailed) {
    explainMissingBackup(con, outcome);
    return false;
  }
  con.locate(kMessageRow, 1);
  if (outcome.saved) return true;
  console::showOnRows(con, kMessageRow, kLastMessageRow,
                      {cp437::fromUtf8("Not saved: " + outcome.problem), fileStateText(outcome.file), "Hit a key"});
  con.readChar();
  return false;
}

Next quitWithoutSaving(SheetContext& c, KeyCode) {
  c.con.printText("Quitting, No Save", true);
  throw app::ProgramEnd{0, "Quitting, No Save"};
}

Next saveAndContinue(SheetContext& c, KeyCode) {
  if (saveOrExplain(c.con, c.state)) {
    c.con.printText("Saved, Hit a key", true);
    if (const auto backup = app::backupOfOpenSavedGame(c.state)) {
      console::showOnRows(c.con, kMessageRow + 1, kLastMessageRow, {"(backup: " + shownName(*backup) + ")"});
    }
    c.con.readChar();
  }
  return Next::kLeave;
}

// A save that did not happen keeps the program running, so the edits are not lost.
Next saveAndExit(SheetContext& c, KeyCode) {
  if (saveOrExplain(c.con, c.state)) {
    std::string message = "Saved, Now Exiting";
    if (const auto backup = app::backupOfOpenSavedGame(c.state)) message += " (backup: " + shownName(*backup) + ")";
    c.con.printText(message, true);
    throw app::ProgramEnd{0, message};
  }
  return Next::kLeave;
}

void drawMenu(SheetContext& c) {
  c.con.clearScreen();
  c.con.printText("[Q]uit, No save", true);
  c.con.printText("[S]ave, Continue on with editor", true);
  c.con.printText("E[x]it, Save and Exit Program", true);
  c.con.printText("Any other key aborts and continues on with editor", true);
}

using console::keyRow;

constexpr auto kChoices = console::keyRows(
    keyRow('Q', "Q", quitWithoutSaving, "Quit without saving"),
    keyRow('S', "S", saveAndContinue, "Save and go on editing"),
    keyRow('X', "x", saveAndExit, "Save and end the program"),
    console::keyReferenceRow<SheetContext>(),
    // Any other key returns to the sheet with nothing written.
    console::otherKeysRow<Next::kLeave, SheetContext>());

}  // namespace

std::span<const console::KeyBinding<SheetContext>> saveMenuKeys() { return kChoices; }

void runSaveExitMenu(console::Console& con, app::EditorState& state) {
  SheetContext context{con, state};
  console::runScreen(con, saveMenuKeys(), context, {drawMenu}, console::KeyRead::kUpperCaseChar);
}

}  // namespace sheet
