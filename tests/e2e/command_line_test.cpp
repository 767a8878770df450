// How the program starts and stops from the shell's point of view: command lines it
// refuses, where its texts go, a terminal too small, and being interrupted or killed
// while the sheet shows.
// Every way out leaves the terminal in its ordinary line mode.
#include <signal.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/editor_run.h"
#include "support/terminal_mode.h"

namespace e2e {
namespace {

using test_support::cookedWithEcho;

// A saved game that cannot be loaded ends the program with status 1 and a message that
// names the file.
TEST(CommandLine, RefusesASavedGameThatCannotBeLoaded) {
  struct Case {
    const char* what;
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
  };
  const Case cases[] = {
      {"missing", "NOSUCH.DBS", [](const std::filesystem::path&) {}},
      {"one byte short of a party", "SHORT.DBS",
       [](const std::filesystem::path& p) { writeFileBytes(p, std::vector<unsigned char>(2335, 7)); }},
      {"empty", "EMPTY.DBS", [](const std::filesystem::path& p) { writeFileBytes(p, {}); }},
      {"a directory", "FOLDER.DBS", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SampleGame game;
    c.make(game.dir() / c.name);
    TerminalSession session(editorOptions(game.dir(), {c.name}));
    auto status = session.waitForExit();
    ASSERT_TRUE(status.has_value()) << session.dump();
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 1);
    EXPECT_TRUE(session.screenContains(c.name)) << session.dump();
    EXPECT_FALSE(session.altScreen());
    EXPECT_TRUE(cookedWithEcho(session.masterTermios()));
  }
}

// The sheet needs 80 columns and 25 rows; one short in either is refused, with a message
// short enough to stand on one row of the terminal it is refused on.
TEST(CommandLine, RefusesATerminalSmallerThanTheScreen) {
  struct Case {
    int rows;
    int columns;
  };
  for (Case c : {Case{20, 70}, Case{24, 80}, Case{25, 79}}) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    SampleGame game;
    std::vector<unsigned char> original = readFileBytes(game.gameFile(0));
    TerminalSession session(editorOptions(game.dir(), {"GAME1.DBS"}, c.rows, c.columns));
    auto status = session.waitForExit();
    ASSERT_TRUE(status.has_value()) << session.dump();
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 1);
    EXPECT_EQ(nonBlankRows(session), 1) << session.dump();
    EXPECT_FALSE(session.altScreen());
    EXPECT_TRUE(cookedWithEcho(session.masterTermios()));
    EXPECT_EQ(readFileBytes(game.gameFile(0)), original);
  }
}

// Help is asked for and goes to stdout; the usage after a mistake and every error go to
// stderr, so that neither ends up in a file or pipe meant for output.
TEST(CommandLine, SendsHelpToStdoutAndUsageAndErrorsToStderr) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* redirection;
    int code;
    const char* shown;  // nullptr: nothing at all
  };
  const Case cases[] = {
      {"--help, stderr away", {"--help"}, "2>/dev/null", 0, "--version  show the version and exit"},
      {"--help, stdout away", {"--help"}, ">/dev/null", 0, nullptr},
      {"--version, stderr away", {"--version"}, "2>/dev/null", 0, "v7edit 1.0"},
      {"no name, stdout away", {}, ">/dev/null", 1, "needs a terminal"},
      {"unknown option, stdout away", {"-x"}, ">/dev/null", 2, "Try 'v7edit --help' for more information."},
      {"unknown option, stderr away", {"-x"}, "2>/dev/null", 2, nullptr},
      {"missing saved game, stderr away", {"NOSUCH.DBS"}, "2>/dev/null", 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SampleGame game;
    TerminalSession session(editorOptionsThroughShell(game.dir(), c.redirection, c.args));
    auto status = session.waitForExit();
    ASSERT_TRUE(status.has_value()) << session.dump();
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, c.code);
    if (c.shown != nullptr) {
      EXPECT_TRUE(session.screenContains(c.shown)) << session.dump();
    } else {
      EXPECT_EQ(nonBlankRows(session), 0) << session.dump();
    }
    EXPECT_TRUE(cookedWithEcho(session.masterTermios()));
  }
}

// An option the program does not know is a mistake, not a file name: it names the
// option, points to --help and ends with status 2 without opening anything.
TEST(CommandLine, RefusesUnknownOptions) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* named;
  };
  const Case cases[] = {
      {"short option", {"-x"}, "unknown option -x"},
      {"long option", {"--frobnicate"}, "unknown option --frobnicate"},
      {"option after the name", {"GAME1.DBS", "-x"}, "unknown option -x"},
      {"option before the name", {"--frobnicate", "GAME1.DBS"}, "unknown option --frobnicate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SampleGame game;
    const auto original = readFileBytes(game.gameFile(0));
    TerminalSession session(editorOptions(game.dir(), c.args));
    auto status = session.waitForExit();
    ASSERT_TRUE(status.has_value()) << session.dump();
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 2);
    EXPECT_TRUE(session.screenContains(c.named)) << session.dump();
    EXPECT_TRUE(session.screenContains("Try 'v7edit --help' for more information.")) << session.dump();
    EXPECT_FALSE(session.screenContains("Usage: v7edit")) << session.dump();
    EXPECT_FALSE(session.altScreen());
    EXPECT_EQ(readFileBytes(game.gameFile(0)), original);
  }
}

// "--" ends the options: what follows is the saved game's name even when it starts with
// "-", and it is upper-cased and found regardless of case like any other name.
TEST(CommandLine, DoubleDashOpensASavedGameNamedLikeAnOption) {
  SampleGame game;
  std::filesystem::copy_file(game.gameFile(0), game.dir() / "-x");
  TerminalSession session(editorOptions(game.dir(), {"--", "-x"}));
  ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();
  EXPECT_EQ(session.rowText(1, 25, 38), "Saved Game:-X ");
  EXPECT_TRUE(quitWithoutSaving(session, "q"));
}

// Interrupted or terminated on the sheet, the program ends without saving and gives the
// terminal back, with a line that says the edits went with it.
TEST(CommandLine, InterruptOrTerminateGivesTheTerminalBack) {
  struct Case {
    const char* what;
    std::function<void(TerminalSession&)> stop;
  };
  const Case cases[] = {
      {"Ctrl-C", [](TerminalSession& s) { s.send("\x03"); }},
      {"SIGTERM", [](TerminalSession& s) { kill(s.pid(), SIGTERM); }},
      {"SIGHUP", [](TerminalSession& s) { kill(s.pid(), SIGHUP); }},
      {"Ctrl-backslash", [](TerminalSession& s) { s.send("\x1c"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SampleGame game;
    std::vector<unsigned char> original = readFileBytes(game.gameFile(0));
    TerminalSession session(editorOptions(game.dir(), {"GAME1.DBS"}));
    ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();
    // An edit in memory that must not reach the file.
    ASSERT_TRUE(typeHitPoints(session, 5));

    c.stop(session);
    auto status = session.waitForExit();
    ASSERT_TRUE(status.has_value()) << session.dump();
    EXPECT_FALSE(status->exited && status->code == 0) << "a killed editor does not report success";
    EXPECT_FALSE(session.altScreen());
    EXPECT_TRUE(cookedWithEcho(session.masterTermios()));
    EXPECT_EQ(readFileBytes(game.gameFile(0)), original);
    EXPECT_TRUE(session.screenContains("nothing was saved")) << session.dump();
  }
}

// A usage mistake says what was wrong in one line and where the help is, on stderr,
// with status 2 and nothing opened; an option that means nothing for its command is one.
TEST(CommandLine, AUsageMistakeSaysWhatWasWrongAndWhereTheHelpIs) {
  struct Case {
    const char* args;
    const char* wrong;
  };
  const Case cases[] = {
      {"-x", "unknown option -x"},
      {"--party 5 GAME1.DBS", "--party takes a number of characters from 1 to 4, not 5"},
      {"--print", "--print needs a SAVEFILE"},
      {"--print --dry-run GAME1.DBS", "--dry-run goes with --apply, --copy-character or --restore"},
      {"--print --no-backup GAME1.DBS", "--no-backup goes with the editor, --apply or --copy-character"},
      {"--no-backup --print --json GAME1.DBS", "--no-backup goes with the editor, --apply or --copy-character"},
      {"--diff --no-backup GAME1.DBS QUEST2.DBS", "--no-backup goes with the editor, --apply or --copy-character"},
      {"--backups --no-backup GAME1.DBS", "--no-backup goes with the editor, --apply or --copy-character"},
  };
  SampleGame game;
  const auto original = readFileBytes(game.gameFile(0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const CommandRun run = runCommandLine(game.dir(), c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string("v7edit: ") + c.wrong + "\nTry 'v7edit --help' for more information.\n");
  }
  EXPECT_EQ(readFileBytes(game.gameFile(0)), original);
  EXPECT_FALSE(std::filesystem::exists(game.dir() / "V7BACKUP"));
}

// The usage names, on each command's line, the options that command takes, and the
// commands take them: --no-backup and -- with --apply and --copy-character, and no line
// of the help is wider than a terminal.
TEST(CommandLine, TheUsageLinesNameTheOptionsEachCommandTakes) {
  SampleGame game;
  const CommandRun help = runCommandLine(game.dir(), "--help");
  ASSERT_EQ(help.status, 0);
  const auto lineWith = [&](const std::string& command) {
    const auto at = help.out.find("v7edit " + command + " ");
    return at == std::string::npos ? std::string() : help.out.substr(at, help.out.find('\n', at) - at);
  };
  for (const char* command : {"--apply", "--copy-character"}) {
    SCOPED_TRACE(command);
    const std::string line = lineWith(command);
    EXPECT_NE(line.find("[--no-backup]"), std::string::npos) << line;
    EXPECT_NE(line.find("[--]"), std::string::npos) << line;
  }
  EXPECT_NE(help.out.find("v7edit --help | --version\n"), std::string::npos) << help.out;
  for (const char* command : {"--print", "--diff", "--backups", "--restore"}) {
    SCOPED_TRACE(command);
    EXPECT_NE(lineWith(command), "");
    EXPECT_EQ(lineWith(command).find("--no-backup"), std::string::npos);
  }
  for (std::size_t start = 0, end; (end = help.out.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_LE(end - start, 80u) << help.out.substr(start, end - start);
  }

  const CommandRun applied = runCommandLine(game.dir(), "--apply --no-backup -- - GAME1.DBS",
                                            R"({"characters": [{"index": 1, "hitPoints": {"current": 7}}]})");
  EXPECT_EQ(applied.status, 0) << applied.err;
  const CommandRun copied = runCommandLine(game.dir(), "--copy-character --no-backup -- QUEST2.DBS 1 GAME1.DBS 2");
  EXPECT_EQ(copied.status, 0) << copied.err;
  EXPECT_FALSE(std::filesystem::exists(game.dir() / "V7BACKUP"));
}

// The words of the command line are one name, as DOS took its command tail: a name with
// a blank opens, and several words that name no one file are told as such.
TEST(CommandLine, SeveralWordsAreTakenAsOneName) {
  SampleGame game;
  std::filesystem::copy_file(game.gameFile(0), game.dir() / "MY GAME.DBS");
  EXPECT_EQ(runCommandLine(game.dir(), "--print MY GAME.DBS").status, 0);

  const std::string said =
      "v7edit: \"GAME1.DBS QUEST2.DBS\" is not a saved game: the 2 words are taken as one name, and one saved "
      "game is opened at a time\n";
  for (const char* command : {"--print", "--backups"}) {
    SCOPED_TRACE(command);
    const CommandRun run = runCommandLine(game.dir(), std::string(command) + " GAME1.DBS QUEST2.DBS");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, said);
  }
  const CommandRun three = runCommandLine(game.dir(), "--print GAME1.DBS QUEST2.DBS camp3.dbs");
  EXPECT_NE(three.err.find("the 3 words are taken as one name"), std::string::npos) << three.err;
  const CommandRun one = runCommandLine(game.dir(), "--print NOSUCH.DBS");
  EXPECT_EQ(one.status, 1);
  EXPECT_EQ(one.err.find("words"), std::string::npos) << "one word is only a missing file: " << one.err;

  TerminalSession session(editorOptions(game.dir(), {"GAME1.DBS", "QUEST2.DBS"}));
  auto status = session.waitForExit();
  ASSERT_TRUE(status.has_value()) << session.dump();
  EXPECT_EQ(status->code, 1);
  EXPECT_TRUE(session.screenContains("is not a saved game: the 2 words")) << session.dump();
  EXPECT_FALSE(session.altScreen());
}

}  // namespace
}  // namespace e2e
