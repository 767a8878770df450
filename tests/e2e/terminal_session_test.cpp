// The harness checked on its own, with the shell as the program: colours read back as
// DOS numbers, UTF-8 cells, window size, keyboard input, exit status, line settings.
#include "support/terminal_session.h"

#include <gtest/gtest.h>

#include <string>

namespace e2e {
namespace {

TerminalSession shell(const std::string& script, int rows = 25, int columns = 80) {
  return TerminalSession(SessionOptions{{"/bin/sh", "-c", script}, {}, rows, columns, {}});
}

TEST(DosColourFromAnsi, SwapsRedAndBlueAndKeepsBrightness) {
  struct Case {
    int ansi;
    int dos;
  };
  const Case cases[] = {{0, 0}, {1, 4},  {2, 2},  {3, 6},  {4, 1},  {5, 5},  {6, 3},  {7, 7},
                        {8, 8}, {9, 12}, {10, 10}, {11, 14}, {12, 9}, {13, 13}, {14, 11}, {15, 15},
                        {-1, -1}, {16, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("ANSI " + std::to_string(c.ansi));
    EXPECT_EQ(dosColourFromAnsi(c.ansi), c.dos);
  }
}

// A character whose bytes reach the terminal in two writes is one character: the pty
// hands long frames over in pieces that may end inside one.
TEST(TerminalSession, ACharacterSplitBetweenTwoWritesIsOneCharacter) {
  TerminalSession session = shell("printf 'A\\302'; sleep 0.3; printf '\\267B\\342\\225'; sleep 0.3; printf '\\220C'; sleep 30");
  ASSERT_TRUE(session.waitFor([&] { return session.trimmedRow(1).ends_with("C"); })) << session.dump();
  EXPECT_EQ(session.trimmedRow(1), "A\u00b7B\u2550C") << session.dump();
}

// Every DOS foreground on every DOS background, drawn the way a terminal gets them
// (bright foregrounds through SGR 90-97), reads back as the DOS numbers.
TEST(TerminalSession, ReadsEveryColourPairBackAsDosNumbers) {
  const int ansiOfDos[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  std::string script = "printf '";
  for (int bg = 0; bg < 16; ++bg) {
    for (int fg = 0; fg < 16; ++fg) {
      int ansiFg = ansiOfDos[fg];
      int sgrFg = ansiFg < 8 ? 30 + ansiFg : 90 + ansiFg - 8;
      int sgrBg = 40 + ansiOfDos[bg] % 8;
      script += "\\033[" + std::to_string(sgrFg) + ";" + std::to_string(sgrBg) + "mX";
    }
    script += "\\033[0m\\n";
  }
  script += "'; sleep 30";
  TerminalSession session = shell(script);
  ASSERT_TRUE(session.waitFor([&] { return session.rowText(16, 1, 16) == std::string(16, 'X'); }))
      << session.dump();
  for (int bg = 0; bg < 16; ++bg) {
    for (int fg = 0; fg < 16; ++fg) {
      SCOPED_TRACE("DOS " + std::to_string(fg) + " on " + std::to_string(bg));
      ScreenCell c = session.cell(bg + 1, fg + 1);
      EXPECT_EQ(c.fg, fg);
      EXPECT_EQ(c.bg, shownBackground(bg));
    }
  }
  // Cells nobody coloured report the terminal's default, not a DOS colour.
  EXPECT_EQ(session.cell(1, 20).fg, -1);
  EXPECT_EQ(session.cell(1, 20).bg, -1);
}

TEST(TerminalSession, ShowsUtf8CharactersOnePerCell) {
  TerminalSession session = shell("printf 'a\\342\\224\\200\\342\\226\\221\\342\\210\\236\\302\\277z'; sleep 30");
  ASSERT_TRUE(session.waitForText("z")) << session.dump();
  EXPECT_EQ(session.rowText(1, 1, 6), "a─░∞¿z");
  EXPECT_EQ(session.cell(1, 2).ch, U'─');
  EXPECT_EQ(session.cell(1, 4).text, "∞");
  EXPECT_EQ(session.cell(1, 7).text, " ");
  EXPECT_EQ(session.trimmedRow(1), "a─░∞¿z");
}

TEST(TerminalSession, GivesTheProgramTheWindowSizeAndEnvironment) {
  struct Case {
    int rows;
    int columns;
  };
  for (Case c : {Case{25, 80}, Case{20, 70}}) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    TerminalSession session = shell("echo \"size $(stty size) $TERM $LC_ALL\"; sleep 30", c.rows, c.columns);
    std::string expected =
        "size " + std::to_string(c.rows) + " " + std::to_string(c.columns) + " xterm-256color C.UTF-8";
    EXPECT_TRUE(session.waitForRow(1, expected)) << session.dump();
  }
}

TEST(TerminalSession, RunsTheProgramInTheGivenDirectory) {
  TempDir dir;
  TerminalSession session(SessionOptions{{"/bin/sh", "-c", "pwd -P; sleep 30"}, dir.path(), 25, 80, {}});
  EXPECT_TRUE(session.waitForRow(1, std::filesystem::canonical(dir.path()).string())) << session.dump();
}

TEST(TerminalSession, DeliversTypedBytesToTheProgram) {
  TerminalSession session = shell("stty -echo; echo ready; read line; echo \"got:$line\"; sleep 30");
  ASSERT_TRUE(session.waitForRow(1, "ready")) << session.dump();
  session.send("abc\r");
  EXPECT_TRUE(session.waitForRow(2, "got:abc")) << session.dump();
}

TEST(TerminalSession, ReportsExitCodeOrSignal) {
  {
    TerminalSession session = shell("echo bye; exit 3");
    auto status = session.waitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 3);
    EXPECT_TRUE(session.screenContains("bye")) << session.dump();
    EXPECT_FALSE(session.running());
  }
  {
    TerminalSession session = shell("kill -TERM $$");
    auto status = session.waitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_FALSE(status->exited);
    EXPECT_EQ(status->signal, 15);
  }
}

// The line-settings check has to be able to fail: a program that leaves the pty raw
// is seen as such after it ended.
TEST(TerminalSession, SeesTheLineSettingsTheProgramLeftBehind) {
  struct Case {
    const char* script;
    bool cooked;
  };
  for (Case c : {Case{"exit 0", true}, Case{"stty raw -echo; exit 0", false}}) {
    SCOPED_TRACE(c.script);
    TerminalSession session = shell(c.script);
    ASSERT_TRUE(session.waitForExit().has_value());
    termios settings = session.masterTermios();
    EXPECT_EQ((settings.c_lflag & ICANON) != 0, c.cooked);
    EXPECT_EQ((settings.c_lflag & ECHO) != 0, c.cooked);
  }
}

// What a program prints after leaving the alternate screen stands on the normal one,
// and what it drew on the alternate screen is gone.
TEST(TerminalSession, KeepsTheAlternateScreenApart) {
  TerminalSession session = shell("printf '\\033[?1049h\\033[HALT'; sleep 0.2; printf '\\033[?1049lNORMAL\\n'");
  ASSERT_TRUE(session.waitForExit().has_value());
  EXPECT_FALSE(session.altScreen());
  EXPECT_TRUE(session.screenContains("NORMAL")) << session.dump();
  EXPECT_FALSE(session.screenContains("ALT")) << session.dump();
}

// Keys come out in the cursor-key mode the program has set, as from a real terminal.
TEST(TerminalSession, PressesKeysInTheProgramsCursorMode) {
  struct Case {
    const char* setup;
    const char* expected;
  };
  for (Case c : {Case{"", "033   [   A"}, Case{"printf '\\033[?1h'; ", "033   O   A"}}) {
    SCOPED_TRACE(c.expected);
    TerminalSession session =
        shell(std::string(c.setup) + "stty -icanon -echo min 3; echo ready; od -An -c -N3; sleep 30");
    ASSERT_TRUE(session.waitForRow(1, "ready")) << session.dump();
    session.pressKey(VTERM_KEY_UP);
    EXPECT_TRUE(session.waitForText(c.expected)) << session.dump();
  }
}

TEST(TerminalSession, TracksTheCursor) {
  TerminalSession session = shell("printf '\\033[5;17Hx'; sleep 30");
  ASSERT_TRUE(session.waitFor([&] { return session.cell(5, 17).text == "x"; })) << session.dump();
  EXPECT_EQ(session.cursorRow(), 5);
  EXPECT_EQ(session.cursorColumn(), 18);
}

}  // namespace
}  // namespace e2e
