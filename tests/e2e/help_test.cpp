// The help pages from the sheet: paging through all seven, and leaving early with Esc.
#include <gtest/gtest.h>

#include "support/editor_run.h"

namespace e2e {
namespace {

constexpr std::string_view kHelpPrompt = "Hit a key or Esc to Quit";

// One fixed row that tells each page apart.
struct PageMark {
  int row;
  std::string_view text;
};
constexpr PageMark kPages[] = {
    {1, "Orlo's Help File"},
    {1, "Byte's 7 and 8 are two bytes that I've had problems solving."},
    {2, "Item Menu"},
    {2, "Game Item Database Screen"},
    {6, "database items, then reads in a file called ItemOthr.DB that consists of:"},
    {1, "Another thing I added was the # command from the main menu."},
    {9, "Also, I have taken out some debug commands, and if there were any left,"},
};

testing::AssertionResult pageShown(EditorRun& editor, int page) {
  const PageMark& mark = kPages[page - 1];
  const TerminalSession& session = editor.session;
  return editor.until(
      [&] {
        return session.trimmedRow(mark.row) == mark.text &&
               session.rowText(24, 30, 30 + static_cast<int>(kHelpPrompt.size()) - 1) == kHelpPrompt;
      },
      "help page " + std::to_string(page));
}

TEST(Help, SevenKeysPassEveryPageBackToTheSheet) {
  EditorRun editor;
  ASSERT_TRUE(editor.started());
  const TerminalSession& session = editor.session;
  editor.send("?");
  // Enter, space and letters all turn the page.
  const char* keys[] = {"\r", " ", "a", "Q", "7", "x", "\r"};
  for (int page = 1; page <= 7; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    ASSERT_TRUE(pageShown(editor, page));
    EXPECT_EQ(session.trimmedRow(24), std::string(29, ' ') + std::string(kHelpPrompt));
    EXPECT_EQ(session.cell(24, 30).fg, 7);
    EXPECT_EQ(session.cell(24, 30).bg, shownBackground(9));
    editor.send(keys[page - 1]);
  }
  EXPECT_TRUE(editor.sheet(1));
  EXPECT_TRUE(session.running());
}

// Esc leaves the help at once: the next screen is the sheet, not page 4, and the sheet
// takes commands again.
TEST(Help, EscOnAPageLeavesTheHelp) {
  EditorRun editor;
  ASSERT_TRUE(editor.started());
  const TerminalSession& session = editor.session;
  editor.send("?");
  ASSERT_TRUE(pageShown(editor, 1));
  editor.send(" ");
  ASSERT_TRUE(pageShown(editor, 2));
  editor.send(" ");
  ASSERT_TRUE(pageShown(editor, 3));

  editor.send("\x1b");
  ASSERT_TRUE(editor.sheet(1));
  EXPECT_FALSE(session.screenContains("Game Item Database Screen")) << session.dump();
  editor.send("+");
  EXPECT_TRUE(editor.sheet(2));
}

}  // namespace
}  // namespace e2e
