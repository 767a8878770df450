// The editor run end to end: the sample game in a fresh directory, v7edit started on one
// of its saved games in a TerminalSession, and waits that put the screen in their failure.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "support/terminal_session.h"

namespace e2e {

using test_support::readFileBytes;
using test_support::TempDir;
using test_support::writeFileBytes;

// The sheet's two command lines and the save/exit menu, as the user reads them.
inline constexpr std::string_view kSheetCommands1 =
    "+/-∙\\=Restore Spells∙[M]ax Out Stats∙Esc=Save/Exit Menu∙Also:[HLA SIPVDERK]";
inline constexpr std::string_view kSheetCommands2 =
    "F=File Load∙#=Max # of Chars∙[Tab]=Edit Items∙?=Help∙N=New Path";
inline constexpr std::array<std::string_view, 4> kSaveMenu = {
    "[Q]uit, No save", "[S]ave, Continue on with editor", "E[x]it, Save and Exit Program",
    "Any other key aborts and continues on with editor"};

inline constexpr int kRecordSize = 584;
inline constexpr int kPartySize = 4;

// The sample game written into a directory of its own, removed afterwards.
class SampleGame {
 public:
  SampleGame();
  const std::filesystem::path& dir() const { return dir_.path(); }
  // The path of saved game g (index into sample::kGameFiles).
  std::filesystem::path gameFile(int game) const;

 private:
  TempDir dir_;
};

// v7edit with the arguments, run in dir.
SessionOptions editorOptions(const std::filesystem::path& dir, std::vector<std::string> args, int rows = 25,
                             int columns = 80);

// v7edit with the arguments, run in dir through the shell so that the redirection (say
// "2>/dev/null") applies to it, for tests of what goes to stdout and what to stderr.
SessionOptions editorOptionsThroughShell(const std::filesystem::path& dir, const std::string& redirection,
                                         std::vector<std::string> args);

// v7edit run in dir as a shell command line, away from any terminal: the arguments are
// shell words, input goes to its standard input, and what it writes on stdout and stderr
// comes back with its exit status (-1 when it did not exit).
struct CommandRun {
  int status = -1;
  std::string out;
  std::string err;
};
CommandRun runCommandLine(const std::filesystem::path& dir, const std::string& args, const std::string& input = "");

// Waits for the sheet of character `index` to be fully drawn.
bool waitForSheet(TerminalSession& session, int index);

// The save/exit menu's four lines stand on rows 1 to 4.
bool saveMenuShown(const TerminalSession& session);

// On the sheet: H, the number and Enter, waiting for the prompt, then for the sheet drawn
// again with the number as the current hit points. An edit in memory only.
testing::AssertionResult typeHitPoints(TerminalSession& session, int value);

// On the sheet: Esc, the save/exit menu, and its quit key (Q or q): the program must end
// through exit(0), nothing saved.
testing::AssertionResult quitWithoutSaving(TerminalSession& session, const std::string& quitKey = "Q");

// From the sheet of character 1: H with 123, then Esc, waiting for each screen; leaves
// the save/exit menu up with an edit in memory.
void editAndOpenTheMenu(TerminalSession& session);

// How many rows show anything: a program refusing to start should say why in one line.
int nonBlankRows(const TerminalSession& session);

// 0-based offset of record i (1-4) in a saved game of the given length.
inline std::size_t recordOffset(std::size_t fileLength, int index) {
  return fileLength - static_cast<std::size_t>(kPartySize * kRecordSize) +
         static_cast<std::size_t>((index - 1) * kRecordSize);
}

// v7edit started on a saved game of a fresh sample game, waiting for its first screen,
// the sheet of character 1. Every wait gives an AssertionResult that carries the screen
// dump when it fails, so ASSERT_TRUE(editor.sheet(2)) says what was shown instead.
class EditorRun {
 public:
  explicit EditorRun(std::vector<std::string> args = {"GAME1.DBS"});

  SampleGame game;
  TerminalSession session;

  // Whether the first screen came up.
  testing::AssertionResult started() const;
  void send(const std::string& keys) { session.send(keys); }

  testing::AssertionResult sheet(int index);
  // The row, trailing blanks dropped, is exactly the text.
  testing::AssertionResult row(int row, const std::string& utf8);
  // The text stands anywhere on the screen.
  testing::AssertionResult text(const std::string& utf8);
  testing::AssertionResult until(const std::function<bool()>& ready, std::string_view what);
  // The program ended through exit() with the code.
  testing::AssertionResult exitsWith(int code);
  // Esc from the sheet, then E[x]it: the save and the end, with exit code 0.
  testing::AssertionResult savesAndExits();

 private:
  testing::AssertionResult outcome(bool ok, std::string_view what) const;
  bool started_;
};

}  // namespace e2e
