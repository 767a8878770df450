// The file chooser screen: its window over the screen, the mode on the top edge, the
// list of display names, and what Tab, Enter and Esc do at start-up and from the sheet.
#include "chooser/file_chooser.h"

#include <array>

#include "console/bottom_rows.h"
#include "console/code_page_437.h"
#include "console/file_error.h"
#include "console/row_prompt.h"
#include "console/screen_loop.h"
#include "console/yes_no_question.h"
#include "state/program_end.h"
#include "state/save_service.h"

namespace chooser {

namespace {

using console::KeyCode;
using console::Next;

constexpr int kBaseLength = 8;
constexpr int kExtensionLength = 3;

constexpr int kIntroColumn = 30;
// Trailing blanks and all, as the program has always shown them.
constexpr std::array<std::string_view, 10> kIntroLines = {
    "Choose Save Game File:",
    "Tab Switches *.* <> *.dbs",
    "While in *.dbs mode, certain",
    ".dbs files are excluded to",
    "escape confusion and to ",
    "protect the innocent...",
    "Using *.* is sorta slow, ",
    "I will be working on that",
    "in the next release or",
    "whatever.......        :)",
};
// Under the explanatory text once there is a list to jump in ("No files" stands there
// otherwise).
constexpr std::string_view kJumpHint = "A letter or digit: next name";

constexpr console::ColorPair kHighlight{9, 7};
constexpr console::ColorPair kPlain{7, 9};
// The mask stands on the top edge, this far right of the left corner.
constexpr int kMaskOffset = 5;

int listCount(const SaveFileChooser& run) { return static_cast<int>(run.saveFileNames.size()); }

// Disk names are UTF-8; the screen is code page 437.
std::string rowTextOf(const SaveFileChooser& run, int position) {
  const auto& name = run.saveFileNames[static_cast<std::size_t>(position - 1)];
  return formatFileName(cp437::fromUtf8(name.listedName));
}

void listRedraw(SaveFileChooser& run) {
  console::drawListRows(run.con, run.state.chooserView.chooserWindow, listCount(run), run.cursorPosition, {},
                        kHighlight, kPlain);
  // Each row of this list ends its line, which leaves the print position under the frame.
  run.con.lineEnd();
}

void pageRedraw(SaveFileChooser& run) {
  console::ListWindow& window = run.state.chooserView.chooserWindow;
  const int count = listCount(run);
  console::moveScrollMark(run.con, window, run.mark, count, run.cursorPosition);
  console::fillListLines(window, count, run.cursorPosition,
                         [&run](int position) { return rowTextOf(run, position); });
  listRedraw(run);
}

// The opening steps, again after every Tab: frame, mask, highlight at start, the page.
void openWindow(SaveFileChooser& run) {
  console::ListWindow& window = run.state.chooserView.chooserWindow;
  run.con.setColor(kPlain.foreground, kPlain.background);
  run.mark = console::drawListFrame(run.con, window);
  run.con.locate(window.topRow, window.leftColumn + kMaskOffset);
  run.con.printText(run.state.chooserView.fileMask);
  run.cursorPosition = run.start;
  pageRedraw(run);
}

[[noreturn]] void endWithNoFiles(console::Console& con) {
  con.printText(kNoFiles, true);
  throw app::ProgramEnd{0, std::string(kNoFiles)};
}

// A directory that cannot be read is no empty one: the program says why, and does not
// end as if it had run its course.
[[noreturn]] void endWithUnlistedDirectory(console::Console& con, const console::FileError& error) {
  const std::string message = cp437::fromUtf8(error.what());
  con.printText(message, true);
  throw app::ProgramEnd{1, message};
}

std::string notListed(const console::FileError& error) { return std::string("Not listed: ") + error.what(); }

// The message of a load that failed, for the screen: file names are UTF-8 on disk.
std::string notLoaded(const console::FileError& error) { return cp437::fromUtf8(std::string("Not loaded: ") + error.what()); }

Next move(SaveFileChooser& run, KeyCode key) {
  console::ListWindow& window = run.state.chooserView.chooserWindow;
  const auto movement = console::applyMovementKey(window, key, listCount(run), run.cursorPosition);
  if (!movement) return Next::kListRows;
  run.cursorPosition = movement->cursor;
  return console::nextAfter(*movement);
}

// From the sheet, a mode that lists nothing must not end the program over unsaved
// edits, nor stay set: the next F would then find nothing and never reach Tab again.
Next switchMode(SaveFileChooser& run, KeyCode) {
  std::string& mask = run.state.chooserView.fileMask;
  const std::string previousMask = mask;
  mask = std::string(previousMask == kAllFilesMask ? kSavedGamesMask : kAllFilesMask);
  SaveFileNames rebuilt;
  try {
    rebuilt = buildSaveFileList(run.state);
  } catch (const console::FileError& error) {
    mask = previousMask;
    if (run.whenEmpty == WhenEmpty::kEndProgram) endWithUnlistedDirectory(run.con, error);
    run.state.notice = notListed(error);
    return Next::kLeave;
  }
  if (rebuilt.empty()) {
    if (run.whenEmpty == WhenEmpty::kEndProgram) endWithNoFiles(run.con);
    mask = previousMask;
    run.state.notice = std::string(kNoFiles);
    return Next::kLeave;
  }
  run.saveFileNames = std::move(rebuilt);
  return Next::kEverything;  // the frame and its mode title anew
}

// A letter or digit: the next name after the highlight that starts with it, in either
// case, wrapping round; the highlight stays when none does.
Next jumpToInitial(SaveFileChooser& run, KeyCode key) {
  const char initial = static_cast<char>(console::toUpper(static_cast<std::uint8_t>(key)));
  const int count = listCount(run);
  for (int step = 1; step < count; ++step) {
    const int position = (run.cursorPosition - 1 + step) % count + 1;
    if (rowTextOf(run, position).front() == initial) {
      run.cursorPosition = position;
      return Next::kPage;
    }
  }
  return Next::kListRows;
}

Next pick(SaveFileChooser& run, KeyCode) {
  run.chosen = run.cursorPosition;
  return Next::kLeave;
}

using console::keyRow;

// The list window says where each of the six movement keys takes the cursor. Only Tab
// is named on the screen (at start-up, in the explanatory text).
constexpr auto kKeys = console::keyRows(
    keyRow(console::key::kUp, "", move, "Up one name"),
    keyRow(console::key::kDown, "", move, "Down one name"),
    keyRow(console::key::kPgUp, "", move, "Up one page"),
    keyRow(console::key::kPgDn, "", move, "Down one page"),
    keyRow(console::key::kHome, "", move, "The first name"),
    keyRow(console::key::kEnd, "", move, "The last name"),
    keyRow(console::key::kTab, "Tab", switchMode, "Saved games (*.dbs) or every file (*.*)"),
    keyRow(console::key::kEnter, "", pick, "Open the highlighted file"),
    keyRow(console::key::kEsc, "", console::answer<Next::kLeave, SaveFileChooser>, "Leave without opening; at start-up, end the program"),
    console::keyRange<'A', 'Z'>("", jumpToInitial, "The next name starting with it, either case"), console::keyRange<'a', 'z'>("", jumpToInitial),
    console::keyRange<'0', '9'>("", jumpToInitial, "The next name starting with it"),
    console::keyReferenceRow<SaveFileChooser>(),
    // Any key that is none of the chooser's repaints the rows and changes nothing.
    console::otherKeysRow<Next::kListRows, SaveFileChooser>());

constexpr console::Redraws<SaveFileChooser> kRedraws{openWindow, pageRedraw, listRedraw};

}  // namespace

std::string formatFileName(std::string_view name) {
  const std::string upper = console::toUpper(console::trimmedBlanks(name));
  const std::string_view text = upper;
  const auto point = text.find('.');
  const std::string_view base = text.substr(0, point);
  const std::string_view extension = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
  return console::fitted(base, kBaseLength) + "." + console::fitted(extension, kExtensionLength);
}

void printChooserIntro(console::Console& con) {
  for (std::size_t i = 0; i < kIntroLines.size(); ++i) {
    con.locate(static_cast<int>(i) + 1, kIntroColumn);
    con.printText(kIntroLines[i], i > 0);
  }
}

std::span<const console::KeyBinding<SaveFileChooser>> chooserKeys() { return kKeys; }

std::optional<int> chooseSaveFile(console::Console& con, app::EditorState& state, SaveFileNames& saveFileNames,
                                  int start, WhenEmpty whenEmpty) {
  SaveFileChooser run{con, state, saveFileNames, start, whenEmpty, start, console::ScrollMark{0}, std::nullopt};
  console::runScreen(con, chooserKeys(), run, kRedraws);
  con.setColor(kPlain.foreground, kPlain.background);
  return run.chosen;
}

void chooseAtStartUp(console::Console& con, app::EditorState& state) {
  printChooserIntro(con);
  SaveFileNames saveFileNames;
  try {
    saveFileNames = buildSaveFileList(state);
  } catch (const console::FileError& error) {
    endWithUnlistedDirectory(con, error);
  }
  if (saveFileNames.empty()) endWithNoFiles(con);
  con.locate(static_cast<int>(kIntroLines.size()) + 1, kIntroColumn);
  con.printText(kJumpHint);
  // A file that cannot be loaded says why on the bottom rows, and the list stays up, the
  // highlight where it was, for another pick.
  int start = 1;
  while (true) {
    const auto picked = chooseSaveFile(con, state, saveFileNames, start, WhenEmpty::kEndProgram);
    if (!picked) {
      con.clearScreen();
      throw app::ProgramEnd{0, ""};
    }
    try {
      app::loadGame(state, saveFileNames[static_cast<std::size_t>(*picked - 1)].diskName, state.party.partySize);
      return;
    } catch (const console::FileError& error) {
      console::showOnBottomRows(con, console::prompt_row::kQuestion, {notLoaded(error)});
      con.setColor(kPlain.foreground, kPlain.background);
      start = *picked;
    }
  }
}

bool agreesToLoseUnsavedChanges(console::Console& con, const app::EditorState& state) {
  const std::string question = app::lossOfUnsavedChangesQuestion(state);
  return question.empty() || console::askYesNo(con, console::prompt_row::kQuestion, {cp437::fromUtf8(question)});
}

void chooseFromSheet(console::Console& con, app::EditorState& state) {
  SaveFileNames saveFileNames;
  try {
    saveFileNames = buildSaveFileList(state);
  } catch (const console::FileError& error) {
    state.notice = notListed(error);
    return;
  }
  if (saveFileNames.empty()) {
    state.notice = std::string(kNoFiles);
    return;
  }
  const auto picked = chooseSaveFile(con, state, saveFileNames, 1, WhenEmpty::kKeepSheet);
  if (!picked || !agreesToLoseUnsavedChanges(con, state)) return;
  try {
    app::loadGame(state, saveFileNames[static_cast<std::size_t>(*picked - 1)].diskName, state.party.partySize);
  } catch (const console::FileError& error) {
    state.notice = std::string("Not loaded: ") + error.what();
  }
}

}  // namespace chooser
