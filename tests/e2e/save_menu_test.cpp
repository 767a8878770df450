// The save/exit menu from the terminal: its four lines, leaving it, quitting and saving,
// and what reaches the saved-game file.
#include <gtest/gtest.h>

#include "support/editor_run.h"
#include "support/terminal_mode.h"

namespace e2e {
namespace {

using test_support::cookedWithEcho;

testing::AssertionResult saveMenuShown(EditorRun& editor) {
  return editor.until([&] { return e2e::saveMenuShown(editor.session); }, "the save/exit menu");
}

// The editor on GAME1.DBS, and that file as it was before the editor had it.
class SaveMenu : public testing::Test {
 protected:
  EditorRun editor_;
  TerminalSession& session_ = editor_.session;
  const std::filesystem::path file_ = editor_.game.gameFile(0);
  const std::vector<unsigned char> original_ = readFileBytes(file_);
};

TEST_F(SaveMenu, EscShowsTheMenuAndEscGoesBack) {
  ASSERT_TRUE(editor_.started());
  editor_.send("+");
  ASSERT_TRUE(editor_.sheet(2));

  editor_.send("\x1b");
  ASSERT_TRUE(saveMenuShown(editor_));
  for (int row = 5; row <= 25; ++row) EXPECT_EQ(session_.trimmedRow(row), "") << "row " << row;
  EXPECT_EQ(session_.cell(1, 1).fg, 7);
  EXPECT_EQ(session_.cell(1, 1).bg, shownBackground(9));

  editor_.send("\x1b");
  EXPECT_TRUE(editor_.sheet(2));
  EXPECT_TRUE(session_.running());
  EXPECT_EQ(readFileBytes(file_), original_);
}

// Both ways out end the program with its message left on the terminal, which is back
// in its ordinary line mode; with nothing edited the file stays as it was.
TEST(SaveMenuWaysOut, QuitAndExitEndTheProgram) {
  struct Case {
    const char* key;
    const char* message;
  };
  const Case cases[] = {{"Q", "Quitting, No Save"}, {"q", "Quitting, No Save"},
                        {"X", "Saved, Now Exiting"}, {"x", "Saved, Now Exiting"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("key ") + c.key);
    EditorRun editor;
    const std::vector<unsigned char> original = readFileBytes(editor.game.gameFile(0));
    ASSERT_TRUE(editor.started());
    editor.send("\x1b");
    ASSERT_TRUE(saveMenuShown(editor));
    editor.send(c.key);
    ASSERT_TRUE(editor.exitsWith(0));
    EXPECT_TRUE(editor.session.screenContains(c.message)) << editor.session.dump();
    EXPECT_FALSE(editor.session.altScreen());
    EXPECT_TRUE(cookedWithEcho(editor.session.masterTermios()));
    EXPECT_EQ(readFileBytes(editor.game.gameFile(0)), original);
  }
}

TEST_F(SaveMenu, SaveWithoutEditsKeepsTheFileAndReturnsAfterAKey) {
  ASSERT_TRUE(editor_.started());
  editor_.send("\x1b");
  ASSERT_TRUE(saveMenuShown(editor_));
  editor_.send("S");
  ASSERT_TRUE(editor_.row(5, "Saved, Hit a key"));
  EXPECT_EQ(readFileBytes(file_), original_);

  editor_.send(" ");
  EXPECT_TRUE(editor_.sheet(1));
  EXPECT_TRUE(session_.running());
}

// H with 123 sets both hit-point words of record 1; saving writes exactly those bytes.
TEST_F(SaveMenu, SaveAfterAnEditChangesOnlyTheEditedBytes) {
  ASSERT_TRUE(editor_.started());
  ASSERT_TRUE(typeHitPoints(session_, 123));
  EXPECT_EQ(session_.rowText(3, 25, 51), "[H]it Points:    123/   123");
  EXPECT_EQ(readFileBytes(file_), original_) << "nothing is written before the save";

  editor_.send("\x1b");
  ASSERT_TRUE(saveMenuShown(editor_));
  editor_.send("s");
  ASSERT_TRUE(editor_.row(5, "Saved, Hit a key"));

  std::vector<unsigned char> expected = original_;
  std::size_t record1 = recordOffset(expected.size(), 1);
  for (std::size_t at : {record1 + 24, record1 + 26}) {
    expected[at] = 123;
    expected[at + 1] = 0;
  }
  EXPECT_EQ(readFileBytes(file_), expected);

  editor_.send("\r");
  ASSERT_TRUE(editor_.sheet(1));
  ASSERT_TRUE(quitWithoutSaving(session_));
  EXPECT_EQ(readFileBytes(file_), expected);
}

}  // namespace
}  // namespace e2e
