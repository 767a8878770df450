// U and Ctrl-R in the real terminal: an edit taken back and done again, each time with
// the sheet, the unsaved mark and the bottom row redrawn, and the file then saved with
// the edit done again.
#include <gtest/gtest.h>

#include "support/editor_run.h"

namespace e2e {
namespace {

TEST(Undo, AnEditTakenBackAndDoneAgainReachesTheFile) {
  EditorRun editor;
  const TerminalSession& session = editor.session;
  std::vector<unsigned char> expected = readFileBytes(editor.game.gameFile(0));
  expected[recordOffset(expected.size(), 1) + 368] = 18;
  ASSERT_TRUE(editor.started());

  editor.send("S");
  ASSERT_TRUE(editor.text("Enter Number for Strength:?"));
  editor.send("18\r");
  ASSERT_TRUE(editor.text("[S]trength: 18 "));
  ASSERT_TRUE(editor.text("Saved Game:GAME1.DBS*"));

  editor.send("+");
  ASSERT_TRUE(editor.sheet(2));
  editor.send("U");  // the step is Brannoc's: his sheet comes back
  ASSERT_TRUE(editor.row(25, "Undone: Strength of Brannoc, 18 back to 17"));
  ASSERT_TRUE(editor.row(1, "[1/4] Brannoc           Saved Game:GAME1.DBS     Path:"));
  EXPECT_TRUE(session.screenContains("[S]trength: 17 ")) << session.dump();

  editor.send("\x12");  // Ctrl-R
  ASSERT_TRUE(editor.row(25, "Redone: Strength of Brannoc, 17 to 18"));
  ASSERT_TRUE(editor.text("Saved Game:GAME1.DBS*"));
  EXPECT_TRUE(session.screenContains("[S]trength: 18 ")) << session.dump();

  editor.send("\x12");
  ASSERT_TRUE(editor.row(25, "Nothing to redo"));

  ASSERT_TRUE(editor.savesAndExits());
  EXPECT_EQ(readFileBytes(editor.game.gameFile(0)), expected);
}

}  // namespace
}  // namespace e2e
