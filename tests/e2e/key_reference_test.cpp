// F1 in the real terminal: the key reference over the sheet and over the item browser,
// and an arrow key that gives each back exactly as it stood, cursor and highlight too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/editor_run.h"

namespace e2e {
namespace {

constexpr std::string_view kReferenceTitle = "Keys of this screen";
constexpr std::string_view kBrowserCommands1 =
    "Up Dn Esc Home End PgUp PgDn · [Tab]=Next Category/Same Category · H=Hex/Dec [/]";

// What the eye sees of a cell: a blank's foreground shows nothing, and the frame writer
// leaves a blank alone when only that changed.
struct SeenCell {
  std::string text;
  int fg;
  int bg;
  bool reverse;
  bool operator==(const SeenCell&) const = default;
};

// Every cell and the cursor, as the terminal shows them.
struct Shown {
  std::vector<SeenCell> cells;
  int cursorRow = 0;
  int cursorColumn = 0;
  bool operator==(const Shown&) const = default;
};

Shown shownNow(const TerminalSession& session) {
  Shown shown{{}, session.cursorRow(), session.cursorColumn()};
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const ScreenCell cell = session.cell(row, column);
      shown.cells.push_back({cell.text, cell.text == " " ? -1 : cell.fg, cell.bg, cell.reverse});
    }
  }
  return shown;
}

// F1, the reference with the screen's own keys, then Up: an extended key, so a scan code
// left behind would land on the screen as a command or a move.
void expectReferenceAndBack(EditorRun& editor, std::string_view oneOfItsKeys) {
  TerminalSession& session = editor.session;
  const Shown before = shownNow(session);
  session.pressKey(static_cast<VTermKey>(VTERM_KEY_FUNCTION(1)));
  ASSERT_TRUE(editor.row(1, "  " + std::string(kReferenceTitle)));
  EXPECT_TRUE(editor.text(std::string(oneOfItsKeys)));
  session.pressKey(VTERM_KEY_UP);
  EXPECT_TRUE(editor.until([&] { return shownNow(session) == before; }, "the screen as it stood before F1"));
}

TEST(KeyReference, F1OnTheSheetAndInTheBrowserThenAnyKeyGivesTheScreenBack) {
  EditorRun editor;
  ASSERT_TRUE(editor.started());
  {
    SCOPED_TRACE("sheet");
    expectReferenceAndBack(editor, "Esc       The save/exit menu");
  }
  TerminalSession& session = editor.session;
  editor.send("\t");
  ASSERT_TRUE(editor.until([&] { return session.rowText(2).starts_with("∩«Primary"); }, "the inventory screen"));
  // Slot 1 holds an item: Ins opens the browser on it, and two down leave the highlight
  // on record 14.
  session.pressKey(VTERM_KEY_INS);
  ASSERT_TRUE(editor.until([&] { return session.trimmedRow(24) == kBrowserCommands1; }, "the item browser"));
  session.pressKey(VTERM_KEY_DOWN);
  session.pressKey(VTERM_KEY_DOWN);
  ASSERT_TRUE(editor.until([&] { return session.rowText(7, 58, 76) == "Current Record:  14"; }, "two down"));
  {
    SCOPED_TRACE("browser");
    expectReferenceAndBack(editor, "[Enter]   Choose the highlighted item");
  }
  EXPECT_TRUE(session.running());
}

}  // namespace
}  // namespace e2e
