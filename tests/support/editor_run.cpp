// Starting v7edit on the sample game, and the waits of EditorRun: each one's failure
// names what it waited for and shows the screen as it was left.
#include "support/editor_run.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "sample_game.h"

namespace e2e {

// Drives the editor in two ways: on a terminal session whose screen is polled, or through
// std::system with its streams in files. On the terminal, a helper sends keys only after the
// screen that takes them has been awaited, either by itself or by its caller. The EditorRun waits
// pass through outcome(), which turns a failed wait into a message with a screen dump. The helpers
// that type on the sheet expect it to be up already.
SampleGame::SampleGame() { sample::writeSampleGame(dir_.path()); }

std::filesystem::path SampleGame::gameFile(int game) const {
  // A negative index becomes a huge size_t, so at() rejects it as it does one past the end.
  return dir_.path() / std::string(sample::kGameFiles.at(static_cast<std::size_t>(game)));
}

SessionOptions editorOptions(const std::filesystem::path& dir, std::vector<std::string> args, int rows,
                             int columns) {
  SessionOptions options;
  options.argv.push_back(V7EDIT_BINARY);
  for (auto& arg : args) options.argv.push_back(std::move(arg));
  options.cwd = dir;
  options.rows = rows;
  options.columns = columns;
  return options;
}

SessionOptions editorOptionsThroughShell(const std::filesystem::path& dir, const std::string& redirection,
                                         std::vector<std::string> args) {
  SessionOptions options = editorOptions(dir, {});
  // After -c, sh takes the word behind the script as $0 and the rest as "$@", so arguments arrive
  // unsplit and only the redirection is parsed as shell text. Because of exec the editor replaces
  // the shell, and the session sees the editor's own exit status or signal.
  options.argv = {"/bin/sh", "-c", "exec \"$0\" \"$@\" " + redirection, V7EDIT_BINARY};
  for (auto& arg : args) options.argv.push_back(std::move(arg));
  return options;
}

bool waitForSheet(TerminalSession& session, int index) {
  // The slash ends the number, so "[1/" does not match the sheet of character 12.
  std::string head = '[' + std::to_string(index) + "/";
  return session.waitFor(
      [&] { return session.rowText(1).starts_with(head) && session.trimmedRow(24) == kSheetCommands2; });
}

namespace {

testing::AssertionResult waitedInVain(const TerminalSession& session, std::string_view what) {
  return testing::AssertionFailure() << "waited in vain for " << what << "\n" << session.dump();
}

// The current hit points as the sheet shows them, right-aligned in six columns.
constexpr int kHitPointsRow = 3;
constexpr int kHitPointsFirst = 39;
constexpr int kHitPointsLast = 44;

}  // namespace

testing::AssertionResult typeHitPoints(TerminalSession& session, int value) {
  constexpr std::string_view kPrompt = "Enter Number for Hit Points:?";
  session.send("H");
  // The digits wait for the prompt; sent earlier, they could reach the sheet as commands.
  if (!session.waitForRow(24, std::string(kPrompt))) return waitedInVain(session, kPrompt);
  session.send(std::to_string(value) + "\r");
  std::string shown = std::to_string(value);
  // Columns 39 to 44 make a width of 6, so 123 gets three blanks in front. The subtraction is
  // unsigned: the value may have at most six characters.
  shown.insert(0, static_cast<std::size_t>(kHitPointsLast - kHitPointsFirst + 1) - shown.size(), ' ');
  const bool drawn = session.waitFor([&] {
    // The field alone proves nothing when the value typed equals the old one; the command line
    // back on row 24 shows that the prompt is done.
    return session.trimmedRow(24) == kSheetCommands2 &&
           session.rowText(kHitPointsRow, kHitPointsFirst, kHitPointsLast) == shown;
  });
  if (!drawn) return waitedInVain(session, "the sheet with hit points \"" + shown + "\"");
  return testing::AssertionSuccess();
}

bool saveMenuShown(const TerminalSession& session) {
  for (std::size_t i = 0; i < kSaveMenu.size(); ++i) {
    if (session.trimmedRow(static_cast<int>(i) + 1) != kSaveMenu[i]) return false;
  }
  return true;
}

// Checks only how the program ends. A test that must show the files unchanged has to compare them
// itself.
testing::AssertionResult quitWithoutSaving(TerminalSession& session, const std::string& quitKey) {
  session.send("\x1b");
  if (!session.waitFor([&] { return saveMenuShown(session); })) return waitedInVain(session, "the save/exit menu");
  session.send(quitKey);
  const auto status = session.waitForExit();
  if (!status) return waitedInVain(session, "the program to end");
  if (!status->exited || status->code != 0) {
    return testing::AssertionFailure() << "ended with " << (status->exited ? "exit code " : "signal ")
                                       << (status->exited ? status->code : status->signal) << ", not exit(0)\n"
                                       << session.dump();
  }
  return testing::AssertionSuccess();
}

// Returns void because ASSERT_TRUE needs it. A failure leaves only this function, so a caller that
// must stop too has to check for it.
void editAndOpenTheMenu(TerminalSession& session) {
  ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();
  ASSERT_TRUE(typeHitPoints(session, 123));
  ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();
  session.send("\x1b");
  ASSERT_TRUE(session.waitForRow(1, std::string(kSaveMenu[0]))) << session.dump();
}

int nonBlankRows(const TerminalSession& session) {
  int count = 0;
  for (int row = 1; row <= session.rows(); ++row) count += session.trimmedRow(row).empty() ? 0 : 1;
  return count;
}

// Members are built in the order they are declared: the game's directory exists before the session
// starts in it, and the session is destroyed before the directory. A constructor returns nothing,
// so the result of the first wait is kept for started().
EditorRun::EditorRun(std::vector<std::string> args)
    : session(editorOptions(game.dir(), std::move(args))), started_(waitForSheet(session, 1)) {}

testing::AssertionResult EditorRun::outcome(bool ok, std::string_view what) const {
  return ok ? testing::AssertionSuccess() : waitedInVain(session, what);
}

// The dump shows the screen at the time of this call, so ask before sending keys.
testing::AssertionResult EditorRun::started() const { return outcome(started_, "the sheet of character 1"); }

testing::AssertionResult EditorRun::sheet(int index) {
  return outcome(waitForSheet(session, index), "the sheet of character " + std::to_string(index));
}

testing::AssertionResult EditorRun::row(int row, const std::string& utf8) {
  return outcome(session.waitForRow(row, utf8), "row " + std::to_string(row) + " \"" + utf8 + "\"");
}

testing::AssertionResult EditorRun::text(const std::string& utf8) {
  return outcome(session.waitForText(utf8), "\"" + utf8 + "\"");
}

testing::AssertionResult EditorRun::until(const std::function<bool()>& ready, std::string_view what) {
  return outcome(session.waitFor(ready), what);
}

namespace {
// A file that cannot be opened reads as empty text, unlike readFileBytes, which throws.
std::string fileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
}  // namespace

CommandRun runCommandLine(const std::filesystem::path& dir, const std::string& args, const std::string& input) {
  // The streams in files of their own, so the game's directory holds only the game.
  const TempDir streams("cli");
  // The temporary stream closes at the end of this statement, so the input is on disk before the
  // shell opens it.
  std::ofstream(streams / "stdin", std::ios::binary) << input;
  // The paths stand in single quotes and so must contain none; args is left bare for the shell to
  // split and expand.
  const std::string command = "cd '" + dir.string() + "' && '" + V7EDIT_BINARY + "' " + args + " <'" +
                              (streams / "stdin").string() + "' >'" + (streams / "stdout").string() + "' 2>'" +
                              (streams / "stderr").string() + "'";
  const int raw = std::system(command.c_str());
  CommandRun run;
  // std::system gives a wait status, not the exit code: on Linux exit(2) comes back as 512, which
  // WEXITSTATUS turns into 2.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = fileText(streams / "stdout");
  run.err = fileText(streams / "stderr");
  return run;
}

testing::AssertionResult EditorRun::exitsWith(int code) {
  const auto status = session.waitForExit();
  if (!status) return outcome(false, "the program to end");
  if (!status->exited) return outcome(false, "exit(" + std::to_string(code) + "), not a signal");
  // If the program ends with 2 where 0 is expected, the message reads "exit code 0, not 2".
  return outcome(status->code == code, "exit code " + std::to_string(code) + ", not " +
                                           std::to_string(status->code));
}

testing::AssertionResult EditorRun::savesAndExits() {
  send("\x1b");
  // X is sent only once the menu stands; otherwise the failed wait is returned with its dump.
  if (auto menu = row(3, "E[x]it, Save and Exit Program"); !menu) return menu;
  send("X");
  return exitsWith(0);
}

}  // namespace e2e
