// The save/exit menu from the terminal: its four lines, leaving it, quitting and saving,
// and what reaches the saved-game file.
#include <gtest/gtest.h>

#include "editor_session.h"

namespace e2e {
namespace {

bool waitForSaveMenu(TerminalSession& session) {
  return session.waitFor([&] {
    for (std::size_t i = 0; i < kSaveMenu.size(); ++i)
      if (session.trimmedRow(static_cast<int>(i) + 1) != kSaveMenu[i]) return false;
    return true;
  });
}

bool cookedWithEcho(const termios& settings) {
  return (settings.c_lflag & ICANON) != 0 && (settings.c_lflag & ECHO) != 0;
}

class SaveMenu : public testing::Test {
 protected:
  void SetUp() override {
    file_ = game_.gameFile(0);
    original_ = readFileBytes(file_);
  }
  SampleGame game_;
  std::filesystem::path file_;
  std::vector<unsigned char> original_;
};

TEST_F(SaveMenu, EscShowsTheMenuAndEscGoesBack) {
  TerminalSession session(editorOptions(game_.dir(), {"GAME1.DBS"}));
  ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();
  session.send("+");
  ASSERT_TRUE(waitForSheet(session, 2)) << session.dump();

  session.send("\x1b");
  ASSERT_TRUE(waitForSaveMenu(session)) << session.dump();
  for (int row = 5; row <= 25; ++row) EXPECT_EQ(session.trimmedRow(row), "") << "row " << row;
  EXPECT_EQ(session.cell(1, 1).fg, 7);
  EXPECT_EQ(session.cell(1, 1).bg, shownBackground(9));

  session.send("\x1b");
  EXPECT_TRUE(waitForSheet(session, 2)) << session.dump();
  EXPECT_TRUE(session.running());
  EXPECT_EQ(readFileBytes(file_), original_);
}

// Both ways out end the program with its message left on the terminal, which is back
// in its ordinary line mode; with nothing edited the file stays as it was.
TEST_F(SaveMenu, QuitAndExitEndTheProgram) {
  struct Case {
    const char* key;
    const char* message;
  };
  const Case cases[] = {{"Q", "Quitting, No Save"}, {"q", "Quitting, No Save"},
                        {"X", "Saved, Now Exiting"}, {"x", "Saved, Now Exiting"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("key ") + c.key);
    TerminalSession session(editorOptions(game_.dir(), {"GAME1.DBS"}));
    ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();
    session.send("\x1b");
    ASSERT_TRUE(waitForSaveMenu(session)) << session.dump();
    session.send(c.key);
    auto status = session.waitForExit();
    ASSERT_TRUE(status.has_value()) << session.dump();
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 0);
    EXPECT_TRUE(session.screenContains(c.message)) << session.dump();
    EXPECT_FALSE(session.altScreen());
    EXPECT_TRUE(cookedWithEcho(session.masterTermios()));
    EXPECT_EQ(readFileBytes(file_), original_);
  }
}

TEST_F(SaveMenu, SaveWithoutEditsKeepsTheFileAndReturnsAfterAKey) {
  TerminalSession session(editorOptions(game_.dir(), {"GAME1.DBS"}));
  ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();
  session.send("\x1b");
  ASSERT_TRUE(waitForSaveMenu(session)) << session.dump();
  session.send("S");
  ASSERT_TRUE(session.waitForRow(5, "Saved, Hit a key")) << session.dump();
  EXPECT_EQ(readFileBytes(file_), original_);

  session.send(" ");
  EXPECT_TRUE(waitForSheet(session, 1)) << session.dump();
  EXPECT_TRUE(session.running());
}

// H with 123 sets both hit-point words of record 1; saving writes exactly those bytes.
TEST_F(SaveMenu, SaveAfterAnEditChangesOnlyTheEditedBytes) {
  TerminalSession session(editorOptions(game_.dir(), {"GAME1.DBS"}));
  ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();
  session.send("H");
  ASSERT_TRUE(session.waitForRow(24, "Enter Number for Hit Points:?")) << session.dump();
  session.send("123\r");
  ASSERT_TRUE(session.waitFor([&] { return session.rowText(3, 25, 51) == "[H]it Points:    123/   123"; }))
      << session.dump();
  EXPECT_EQ(readFileBytes(file_), original_) << "nothing is written before the save";

  session.send("\x1b");
  ASSERT_TRUE(waitForSaveMenu(session)) << session.dump();
  session.send("s");
  ASSERT_TRUE(session.waitForRow(5, "Saved, Hit a key")) << session.dump();

  std::vector<unsigned char> expected = original_;
  std::size_t record1 = recordOffset(expected.size(), 1);
  for (std::size_t at : {record1 + 24, record1 + 26}) {
    expected[at] = 123;
    expected[at + 1] = 0;
  }
  EXPECT_EQ(readFileBytes(file_), expected);

  session.send("\r");
  ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();
  session.send("\x1b");
  ASSERT_TRUE(waitForSaveMenu(session)) << session.dump();
  session.send("Q");
  ASSERT_TRUE(session.waitForExit().has_value()) << session.dump();
  EXPECT_EQ(readFileBytes(file_), expected);
}

}  // namespace
}  // namespace e2e
