// B in the real terminal: the record view over the sheet, the cursor moved to a byte no
// field names, two hex digits, Esc back to the sheet, and a save that changes exactly
// that byte of the file.
#include <gtest/gtest.h>

#include "support/editor_run.h"

namespace e2e {
namespace {

TEST(RecordView, ATypedByteIsTheOneByteASaveChanges) {
  EditorRun editor;
  TerminalSession& session = editor.session;
  std::vector<unsigned char> expected = readFileBytes(editor.game.gameFile(0));
  expected[recordOffset(expected.size(), 1) + 35] = 0x5A;
  ASSERT_TRUE(editor.started());

  editor.send("B");
  ASSERT_TRUE(editor.until([&] { return session.rowText(1, 1, 37) == "[1/4] Brannoc: the record's 584 bytes"; },
                           "the record view"));
  ASSERT_TRUE(editor.row(25, "0-6 name = Brannoc"));
  for (int i = 0; i < 2; ++i) session.pressKey(VTERM_KEY_DOWN);
  for (int i = 0; i < 3; ++i) session.pressKey(VTERM_KEY_RIGHT);
  ASSERT_TRUE(editor.row(25, "35 not used by the editor"));
  editor.send("5");
  ASSERT_TRUE(editor.until([&] { return session.rowText(5, 15, 16) == "5_"; }, "the first digit at once"));
  editor.send("a");
  ASSERT_TRUE(editor.row(25, "36 not used by the editor"));
  EXPECT_EQ(session.rowText(5, 15, 16), "5A") << session.dump();
  EXPECT_TRUE(session.screenContains("Saved Game:GAME1.DBS*")) << session.dump();

  editor.send("\x1b");
  ASSERT_TRUE(editor.row(24, std::string(kSheetCommands2)));
  ASSERT_TRUE(editor.savesAndExits());
  EXPECT_EQ(readFileBytes(editor.game.gameFile(0)), expected);
}

}  // namespace
}  // namespace e2e
