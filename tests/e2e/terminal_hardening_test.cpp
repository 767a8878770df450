// The editor on terminals as users have them: Alt sent as Esc and a key, Ctrl-S and
// flow control, terminals it cannot draw on, and an output that is no terminal.
#include <termios.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/editor_run.h"

namespace e2e {
namespace {

// The user's shell gets its terminal back as it was: lines, echo, flow control, and the
// ordinary screen rather than the alternate one.
testing::AssertionResult terminalGivenBack(const TerminalSession& session) {
  const termios settings = session.masterTermios();
  if ((settings.c_lflag & ICANON) == 0 || (settings.c_lflag & ECHO) == 0) {
    return testing::AssertionFailure() << "left without line mode or echo";
  }
  if ((settings.c_iflag & IXON) == 0) return testing::AssertionFailure() << "left without flow control";
  if (session.altScreen()) return testing::AssertionFailure() << "left on the alternate screen";
  return testing::AssertionSuccess();
}

// A terminal sends Alt+key as Esc and the key in one go. That is the Alt chord, an
// extended key, and on the sheet an extended key acts as the character of its scan code;
// it is never Esc, the save/exit menu, and then the key.
TEST(AltChords, AltKeysOnTheSheetNeitherSaveNorQuit) {
  struct Case {
    const char* what;
    const char* bytes;
    int sheetAfter;  // Alt+X is scan code 45, "-": back to character 1
  };
  const Case cases[] = {
      {"Alt+X (save and exit after Esc)", "\x1bx", 1},
      {"Alt+Shift+X", "\x1bX", 1},
      {"Alt+Q (quit after Esc), no command", "\x1bq", 2},
      {"Alt+S (save after Esc), no command", "\x1bs", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SampleGame game;
    const auto original = readFileBytes(game.gameFile(0));
    TerminalSession session(editorOptions(game.dir(), {"GAME1.DBS"}));
    ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();
    // An edit in memory, so that any save would change the file.
    ASSERT_TRUE(typeHitPoints(session, 5));
    session.send("+");
    ASSERT_TRUE(waitForSheet(session, 2)) << session.dump();

    session.send(c.bytes);
    // A key after the chord shows that it was taken whole and nothing else is pending.
    if (c.sheetAfter == 1) {
      ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();
    }
    session.send("+");
    ASSERT_TRUE(waitForSheet(session, c.sheetAfter == 1 ? 2 : 3)) << session.dump();
    EXPECT_TRUE(session.running());
    EXPECT_EQ(readFileBytes(game.gameFile(0)), original);

    // A lone Esc is still the save/exit menu.
    EXPECT_TRUE(quitWithoutSaving(session, "q"));
    EXPECT_EQ(readFileBytes(game.gameFile(0)), original);
  }
}

// With flow control on, Ctrl-S stops the screen while the keys typed after it still act.
TEST(FlowControl, CtrlSDoesNotFreezeTheScreen) {
  SampleGame game;
  TerminalSession session(editorOptions(game.dir(), {"GAME1.DBS"}));
  ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();
  session.send("\x13");
  session.send("+");
  ASSERT_TRUE(waitForSheet(session, 2)) << session.dump();
  session.send("+");
  ASSERT_TRUE(waitForSheet(session, 3)) << session.dump();

  ASSERT_TRUE(quitWithoutSaving(session, "q"));
  EXPECT_TRUE(terminalGivenBack(session));
}

// Refused before anything is drawn or read: one line saying why, status 1, the terminal
// as it was, the saved game untouched.
TEST(UnusableTerminals, AreRefusedWithTheirReason) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> env;
    std::string redirection;  // of the editor's output, through the shell
    std::vector<std::string> expectedTexts;
  };
  const Case cases[] = {
      {"TERM=dumb cannot place the cursor", {{"TERM", "dumb"}}, "",
       {"v7edit cannot use this terminal (TERM=dumb): it cannot place the cursor."}},
      {"unknown TERM", {{"TERM", "no-such-terminal"}}, "", {"v7edit cannot use this terminal (TERM=no-such-terminal)."}},
      {"output redirected to a file", {}, "> out.txt",
       {"v7edit needs a terminal; its standard output is not one."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SampleGame game;
    const auto original = readFileBytes(game.gameFile(0));
    SessionOptions options = editorOptionsThroughShell(game.dir(), c.redirection, {"GAME1.DBS"});
    options.env = c.env;
    TerminalSession session(options);
    auto status = session.waitForExit();
    ASSERT_TRUE(status.has_value()) << session.dump();
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 1);
    for (const std::string& text : c.expectedTexts) EXPECT_TRUE(session.screenContains(text)) << session.dump();
    EXPECT_EQ(session.trimmedRow(2), "") << "one line only\n" << session.dump();
    EXPECT_TRUE(terminalGivenBack(session));
    EXPECT_EQ(readFileBytes(game.gameFile(0)), original);
    if (!c.redirection.empty()) {
      EXPECT_TRUE(readFileBytes(game.dir() / "out.txt").empty());
    }
  }
}

// A file name can hold any byte; the message that names it shows control characters as
// escapes and never sends them to the terminal (here ESC [ 2 J would clear the screen
// and the raw CSI byte would start a colour change).
TEST(FinalMessages, ShowControlCharactersInNamesEscaped) {
  SampleGame game;
  TerminalSession session(editorOptions(game.dir(), {"MARK\x1b[2J\xc2\x9b" "31mX.DBS"}));
  auto status = session.waitForExit();
  ASSERT_TRUE(status.has_value()) << session.dump();
  EXPECT_EQ(status->code, 1);
  // The name as typed: the file looked for is that spelling first.
  EXPECT_TRUE(session.screenContains("MARK\\x1B[2J\\u009B31mX.DBS")) << session.dump();
  EXPECT_TRUE(terminalGivenBack(session));
}

}  // namespace
}  // namespace e2e
