// The terminal failing the editor on every screen: every signal that ends it, Ctrl-Z, a
// hang-up, a stray byte before a key, a resize below 80x25 and back, no colours or only
// 8; the terminal comes back as it was, the saved game untouched.
#include <pty.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "support/editor_run.h"
#include "support/terminal_mode.h"

namespace e2e {
namespace {

constexpr std::string_view kBrowserCommands1 =
    "Up Dn Esc Home End PgUp PgDn · [Tab]=Next Category/Same Category · H=Hex/Dec [/]";

// A screen of the editor: the keys from the sheet of character 1 that open it, and
// what shows it is fully drawn.
struct ScreenCase {
  const char* name;
  std::function<void(TerminalSession&)> open;
  std::function<bool(const TerminalSession&)> shown;
};

bool sheetShown(const TerminalSession& s) {
  return s.rowText(1).starts_with("[1/") && s.trimmedRow(24) == kSheetCommands2;
}
bool inventoryShown(const TerminalSession& s) { return s.rowText(2).starts_with("∩«Primary"); }

const ScreenCase kSheet{"sheet", [](TerminalSession&) {}, sheetShown};
const ScreenCase kNumberPrompt{"number prompt", [](TerminalSession& s) { s.send("S"); },
                               [](const TerminalSession& s) { return s.screenContains("Enter Number for"); }};
const ScreenCase kHelp{"help", [](TerminalSession& s) { s.send("?"); },
                       [](const TerminalSession& s) { return s.screenContains("Hit a key or Esc to Quit"); }};
const ScreenCase kSaveMenu{"save menu", [](TerminalSession& s) { s.send("\x1b"); },
                           [](const TerminalSession& s) {
                             return s.trimmedRow(3) == "E[x]it, Save and Exit Program";
                           }};
const ScreenCase kInventory{"inventory", [](TerminalSession& s) { s.send("\t"); }, inventoryShown};
const ScreenCase kBrowser{"browser",
                          [](TerminalSession& s) {
                            s.send("\t");
                            s.waitFor([&] { return inventoryShown(s); });
                            s.pressKey(VTERM_KEY_INS);
                          },
                          [](const TerminalSession& s) { return s.trimmedRow(24) == kBrowserCommands1; }};
const ScreenCase kChooser{"chooser", [](TerminalSession& s) { s.send("F"); },
                          [](const TerminalSession& s) { return s.screenContains("GAME1   .DBS"); }};

const std::vector<ScreenCase>& everyScreen() {
  static const std::vector<ScreenCase> screens = {kSheet, kNumberPrompt, kHelp, kSaveMenu,
                                                  kInventory, kBrowser, kChooser};
  return screens;
}

// The line settings of a terminal no program has touched.
termios pristineTermios() {
  int master = -1;
  int slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
  termios settings{};
  tcgetattr(slave, &settings);
  close(slave);
  close(master);
  return settings;
}

testing::AssertionResult sameLineSettings(const termios& now, const termios& before) {
  if (now.c_iflag != before.c_iflag || now.c_oflag != before.c_oflag || now.c_lflag != before.c_lflag ||
      now.c_cflag != before.c_cflag) {
    return testing::AssertionFailure() << std::hex << "iflag " << now.c_iflag << " oflag " << now.c_oflag
                                       << " lflag " << now.c_lflag << " cflag " << now.c_cflag;
  }
  return testing::AssertionSuccess();
}

// The session's screen, row by row.
std::vector<std::string> rowsOf(const TerminalSession& s) {
  std::vector<std::string> rows;
  for (int row = 1; row <= s.rows(); ++row) rows.push_back(s.rowText(row));
  return rows;
}

struct SignalCase {
  int sig;
  const char* says;
};

// Sends the signal: it ends the program, as the shell expects, with the terminal given
// back line-mode on the normal screen, the cursor shown, and the line that says so.
void expectEndedByTheSignalWithTheTerminalBack(TerminalSession& session, const SignalCase& c, const termios& before) {
  kill(session.pid(), c.sig);
  const auto status = session.waitForExit();
  ASSERT_TRUE(status) << "still running";
  EXPECT_FALSE(status->exited);
  EXPECT_EQ(status->signal, c.sig) << "ended by the signal, as the shell expects";
  EXPECT_FALSE(session.altScreen());
  EXPECT_TRUE(session.cursorVisible());
  EXPECT_TRUE(sameLineSettings(session.masterTermios(), before));
  EXPECT_TRUE(session.screenContains(c.says)) << session.dump();
}

// Every fatal signal on every screen: the terminal is handed back line-mode, on the
// normal screen with the cursor shown, and the user is told nothing was saved.
TEST(TerminalSignals, OnEveryScreenRestoreTheTerminalAndSayNothingWasSaved) {
  const SignalCase signals[] = {
      {SIGINT, "v7edit: interrupted (Ctrl-C); nothing was saved on the way out."},
      {SIGTERM, "v7edit: terminated; nothing was saved on the way out."},
      {SIGHUP, "v7edit: the terminal hung up; nothing was saved on the way out."},
      {SIGUSR1, "v7edit: ended by SIGUSR1; nothing was saved on the way out."},
  };
  const termios before = pristineTermios();
  for (const ScreenCase& screen : everyScreen()) {
    for (const SignalCase& c : signals) {
      SCOPED_TRACE(std::string(screen.name) + ", " + strsignal(c.sig));
      EditorRun editor;
      ASSERT_TRUE(editor.started());
      const auto original = readFileBytes(editor.game.gameFile(0));
      TerminalSession& session = editor.session;
      screen.open(session);
      ASSERT_TRUE(editor.until([&] { return screen.shown(session); }, screen.name));
      ASSERT_TRUE(session.altScreen());

      expectEndedByTheSignalWithTheTerminalBack(session, c, before);
      EXPECT_EQ(readFileBytes(editor.game.gameFile(0)), original);
    }
  }
}

// Every other signal whose default action ends a program, the crashes among them: the
// terminal is given back, a line says so, and the signal still ends the program (with
// no core file written, so that none is left behind).
TEST(TerminalSignals, EveryOtherSignalThatEndsTheProgramRestoresTheTerminal) {
  const SignalCase signals[] = {
      {SIGQUIT, "v7edit: quit (Ctrl-\\); nothing was saved on the way out."},
      {SIGUSR2, "v7edit: ended by SIGUSR2; nothing was saved on the way out."},
      {SIGALRM, "v7edit: ended by SIGALRM; nothing was saved on the way out."},
      {SIGVTALRM, "v7edit: ended by SIGVTALRM; nothing was saved on the way out."},
      {SIGPROF, "v7edit: ended by SIGPROF; nothing was saved on the way out."},
      {SIGXCPU, "v7edit: out of processor time (SIGXCPU); nothing was saved on the way out."},
      {SIGPIPE, "v7edit: ended by SIGPIPE; nothing was saved on the way out."},
      {SIGSEGV, "v7edit: crashed (SIGSEGV); nothing was saved on the way out."},
      {SIGABRT, "v7edit: crashed (SIGABRT); nothing was saved on the way out."},
      {SIGBUS, "v7edit: crashed (SIGBUS); nothing was saved on the way out."},
      {SIGFPE, "v7edit: crashed (SIGFPE); nothing was saved on the way out."},
      {SIGILL, "v7edit: crashed (SIGILL); nothing was saved on the way out."},
      {SIGRTMIN + 2, "v7edit: ended by a signal; nothing was saved on the way out."},
  };
  const termios before = pristineTermios();
  for (const SignalCase& c : signals) {
    SCOPED_TRACE(strsignal(c.sig));
    SampleGame game;
    const auto original = readFileBytes(game.gameFile(0));
    SessionOptions options = editorOptions(game.dir(), {});
    options.argv = {"/bin/sh", "-c", "ulimit -c 0; exec \"$0\" \"$@\"", V7EDIT_BINARY, "GAME1.DBS"};
    // A sanitized editor: the sanitizer's own handlers for the crashes would end it with
    // a report and an exit code instead.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    options.env["ASAN_OPTIONS"] =
        std::string(sanitizer != nullptr ? sanitizer : "") + ":handle_segv=0:handle_sigbus=0:handle_sigfpe=0";
    TerminalSession session(options);
    ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();
    ASSERT_TRUE(session.altScreen());

    expectEndedByTheSignalWithTheTerminalBack(session, c, before);
    EXPECT_EQ(readFileBytes(game.gameFile(0)), original);
  }
}

// Ctrl-Z gives the terminal back and fg takes it again: the screen is painted anew and
// the keys act as before. On a VT100, which has no alternate screen, curses clears the
// terminal when it takes it back, so only the editor's repaint brings the screen back;
// an arrow key then repaints only two rows. With no job control here the stop itself
// passes at once, as a quick fg would.
TEST(TerminalSuspend, BackFromCtrlZTheScreenIsPaintedAgainAndKeysAct) {
  SampleGame game;
  SessionOptions options = editorOptions(game.dir(), {"GAME1.DBS"});
  options.env["TERM"] = "vt100";
  TerminalSession session(options);
  ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();
  ASSERT_TRUE(typeHitPoints(session, 5));
  session.send("\t");
  ASSERT_TRUE(session.waitFor([&] { return inventoryShown(session); })) << session.dump();
  const std::vector<std::string> drawn = rowsOf(session);

  kill(session.pid(), SIGTSTP);
  session.pressKey(VTERM_KEY_DOWN);
  ASSERT_TRUE(session.waitFor([&] { return session.cell(4, 1).reverse; })) << session.dump();
  ASSERT_TRUE(session.waitFor([&] { return rowsOf(session) == drawn; })) << session.dump();
  session.send("\x1b");
  ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();
  EXPECT_EQ(session.rowText(3, 39, 44), "     5") << "the edit kept";
  EXPECT_TRUE(quitWithoutSaving(session));
}

// The whole screen as the user sees it: every cell's character and colours.
std::string screenState(const TerminalSession& s) {
  std::string state;
  for (int row = 1; row <= s.rows(); ++row) {
    for (int column = 1; column <= s.columns(); ++column) {
      const ScreenCell cell = s.cell(row, column);
      state += cell.text + char('A' + cell.fg + 1) + char('A' + cell.bg + 1);
    }
  }
  return state;
}

// A byte that is no UTF-8 (a Latin-1 paste, a terminal in a legacy encoding) right before
// a key the terminal sends as a sequence: the byte is dropped and the key acts, on every
// screen, exactly as it does without the byte; the session and its edit go on.
TEST(TerminalInput, AStrayByteBeforeAKeyIsDroppedOnEveryScreen) {
  struct Case {
    const ScreenCase& screen;
    const char* stray;
    VTermKey key;
  };
  std::vector<Case> cases;
  for (const ScreenCase& screen : everyScreen()) cases.push_back({screen, "\xe9", VTERM_KEY_DOWN});
  cases.push_back({kInventory, "\xc3", VTERM_KEY_DEL});
  cases.push_back({kInventory, "\xff", static_cast<VTermKey>(VTERM_KEY_FUNCTION(1))});
  cases.push_back({kChooser, "\xe9\xe9", VTERM_KEY_UP});

  // The key on the screen, after the stray bytes; with an expected screen, waits for it.
  const auto screenAfter = [](const Case& c, const std::string& stray, const std::string& expected) {
    EditorRun editor;
    EXPECT_TRUE(editor.started());
    EXPECT_TRUE(typeHitPoints(editor.session, 5));
    c.screen.open(editor.session);
    EXPECT_TRUE(editor.until([&] { return c.screen.shown(editor.session); }, c.screen.name));
    const std::string before = screenState(editor.session);
    const auto original = readFileBytes(editor.game.gameFile(0));
    editor.send(stray);
    editor.session.pressKey(c.key);
    if (expected.empty()) {
      // Where the key changes nothing, this waits the whole while.
      editor.session.waitFor([&] { return screenState(editor.session) != before; }, 1s);
    } else {
      editor.session.waitFor([&] { return screenState(editor.session) == expected; });
    }
    EXPECT_TRUE(editor.session.running()) << editor.session.dump();
    EXPECT_EQ(readFileBytes(editor.game.gameFile(0)), original);
    return screenState(editor.session);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen.name) + ", " + testing::PrintToString(std::string(c.stray)));
    const std::string withoutTheByte = screenAfter(c, "", "");
    EXPECT_EQ(screenAfter(c, c.stray, withoutTheByte), withoutTheByte);
  }
}

// The terminal closed under the editor: it ends at once instead of reading a dead
// terminal over and over, whether SIGHUP reaches it or a shell had it ignored.
TEST(TerminalHangUp, OnEveryScreenEndsTheProgramWithoutSpinning) {
  struct Way {
    const char* name;
    const char* shellLine;
  };
  const Way ways[] = {
      {"SIGHUP delivered", "exec \"$0\" \"$@\""},
      {"SIGHUP ignored", "trap '' HUP; exec \"$0\" \"$@\""},
  };
  for (const Way& way : ways) {
    for (const ScreenCase& screen : everyScreen()) {
      SCOPED_TRACE(std::string(way.name) + ", " + screen.name);
      SampleGame game;
      const auto original = readFileBytes(game.gameFile(0));
      SessionOptions options = editorOptions(game.dir(), {});
      options.argv = {"/bin/sh", "-c", way.shellLine, V7EDIT_BINARY, "GAME1.DBS"};
      TerminalSession session(options);
      ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();
      screen.open(session);
      ASSERT_TRUE(session.waitFor([&] { return screen.shown(session); })) << session.dump();

      session.hangUp();
      const auto status = session.waitForExit();
      ASSERT_TRUE(status) << "still running after the hang-up";
      // A loop on a dead terminal burns the whole wait; a start-up and exit take little.
      EXPECT_LT(status->cpuSeconds, 2.0);
      EXPECT_EQ(readFileBytes(game.gameFile(0)), original);
    }
  }
}

// The terminal gone after a save (SIGHUP ignored, so the read fails): the line left says
// which game was saved, and whether edits made since went with the program.
TEST(TerminalHangUp, AfterASaveTheLineSaysWhatWasSavedAndWhatWasLost) {
  struct Case {
    const char* name;
    bool editAfter;
    const char* line;
  };
  const Case cases[] = {
      {"at \"Saved, Hit a key\"", false, "v7edit: the terminal closed; \"GAME1.DBS\" was saved, and nothing was lost.\n"},
      {"after an edit made since", true,
       "v7edit: the terminal closed; \"GAME1.DBS\" was saved, but the edits made since were lost.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SampleGame game;
    SessionOptions options = editorOptions(game.dir(), {});
    options.argv = {"/bin/sh", "-c", "trap '' HUP; exec \"$0\" \"$@\" 2>said", V7EDIT_BINARY, "GAME1.DBS"};
    TerminalSession session(options);
    editAndOpenTheMenu(session);
    session.send("S");
    ASSERT_TRUE(session.waitForRow(5, "Saved, Hit a key")) << session.dump();
    if (c.editAfter) {
      session.send(" ");
      ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();
      ASSERT_TRUE(typeHitPoints(session, 124));
      ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();
    }
    session.hangUp();
    const auto status = session.waitForExit();
    ASSERT_TRUE(status) << "still running after the hang-up";
    EXPECT_EQ(status->code, 1);
    const auto said = readFileBytes(game.dir() / "said");
    EXPECT_EQ(std::string(said.begin(), said.end()), c.line);
  }
}

// Below 80x25 the editor says what it needs; back at 80x25 the screen it was on comes
// back exactly as it was, and takes keys again.
TEST(TerminalResize, BelowTheScreenSaysSoAndBackRedrawsTheScreenItWasOn) {
  for (const ScreenCase& screen : everyScreen()) {
    SCOPED_TRACE(screen.name);
    EditorRun editor;
    ASSERT_TRUE(editor.started());
    TerminalSession& session = editor.session;
    screen.open(session);
    ASSERT_TRUE(editor.until([&] { return screen.shown(session); }, screen.name));
    const std::vector<std::string> drawn = rowsOf(session);
    const int cursorRow = session.cursorRow();
    const int cursorColumn = session.cursorColumn();

    session.resize(20, 70);
    ASSERT_TRUE(editor.text("v7edit needs an 80x25 terminal; this one is 70x20."));
    session.resize(25, 80);
    ASSERT_TRUE(editor.until([&] { return rowsOf(session) == drawn; }, "the screen as it was"));
    EXPECT_EQ(session.cursorRow(), cursorRow) << "where typing goes on";
    EXPECT_EQ(session.cursorColumn(), cursorColumn);
    EXPECT_TRUE(session.running());
  }
}

// Keys typed while the screen is too small to see are not acted on, and a resize back
// that comes while such a key is still being read is not lost.
TEST(TerminalResize, KeysWhileTooSmallAreNotActedOn) {
  struct Case {
    const char* name;
    const char* keys;
  };
  const Case cases[] = {
      {"Esc, the save menu", "\x1b"},
      {"Tab, the inventory", "\t"},
      {"F, the chooser", "F"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorRun editor;
    ASSERT_TRUE(editor.started());
    const auto original = readFileBytes(editor.game.gameFile(0));
    const std::vector<std::string> drawn = rowsOf(editor.session);
    editor.session.resize(24, 80);
    ASSERT_TRUE(editor.text("v7edit needs an 80x25 terminal; this one is 80x24."));
    editor.send(c.keys);
    editor.session.resize(25, 80);
    ASSERT_TRUE(editor.until([&] { return rowsOf(editor.session) == drawn; }, "the sheet as it was"));
    EXPECT_TRUE(editor.session.running());
    EXPECT_EQ(readFileBytes(editor.game.gameFile(0)), original);
  }
}

// Terminals that show no colour: the text is all there, and the line the cursor is on
// stands out in reverse video.
TEST(MonochromeTerminals, ShowTheSheetAndMarkTheCursorLineInReverse) {
  for (const char* term : {"vt100", "xterm-mono"}) {
    SCOPED_TRACE(term);
    SampleGame game;
    SessionOptions options = editorOptions(game.dir(), {"GAME1.DBS"});
    options.env["TERM"] = term;
    TerminalSession session(options);
    ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();
    EXPECT_EQ(session.trimmedRow(23), kSheetCommands1);
    EXPECT_TRUE(session.screenContains("Saved Game:GAME1.DBS")) << session.dump();

    session.send("\t");
    ASSERT_TRUE(session.waitFor([&] { return inventoryShown(session); })) << session.dump();
    EXPECT_TRUE(session.cell(3, 1).reverse) << "slot 1, the cursor's line";
    EXPECT_FALSE(session.cell(4, 1).reverse) << "slot 2";
    session.pressKey(VTERM_KEY_DOWN);
    ASSERT_TRUE(session.waitFor([&] { return session.cell(4, 1).reverse; })) << session.dump();
    EXPECT_FALSE(session.cell(3, 1).reverse);

    session.send("\x1b");
    ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();
    session.send("F");
    ASSERT_TRUE(session.waitForText("GAME1   .DBS")) << session.dump();
    EXPECT_TRUE(session.cell(2, 66).reverse) << "the chooser's first name, under the cursor";
    EXPECT_FALSE(session.cell(3, 66).reverse);
    session.send("\x1b");
    ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();
    ASSERT_TRUE(quitWithoutSaving(session));
    EXPECT_TRUE(test_support::cookedWithEcho(session.masterTermios()));
  }
}

// Terminals without the bright colours show bright text bold, and the grey text right
// after it must not stay bold: on the sheet's skill rows the number (yellow) and the
// mark (light blue) are bright, the skill name after them grey, its value red.
TEST(BrightText, IsBoldWithoutBrightColoursAndTheGreyAfterItIsNot) {
  struct Case {
    const char* term;
    int brightNumberFg;  // as read back: brown drawn bold on 8 colours, no colour at all
  };
  const Case cases[] = {{"xterm", 6}, {"vt100", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    SampleGame game;
    SessionOptions options = editorOptions(game.dir(), {"GAME1.DBS"});
    options.env["TERM"] = c.term;
    TerminalSession session(options);
    ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();
    for (int row = 12; row <= 21; ++row) {
      SCOPED_TRACE("row " + std::to_string(row));
      ASSERT_EQ(session.rowText(row, 3, 3), "∞") << session.dump();
      EXPECT_TRUE(session.cell(row, 2).bold) << "the skill's number";
      EXPECT_EQ(session.cell(row, 2).fg, c.brightNumberFg);
      EXPECT_TRUE(session.cell(row, 3).bold) << "the mark";
      for (int column = 4; column <= 19; ++column) {
        EXPECT_FALSE(session.cell(row, column).bold) << "column " << column << " of the name and value";
      }
    }
    EXPECT_TRUE(quitWithoutSaving(session));
  }
}

}  // namespace
}  // namespace e2e
