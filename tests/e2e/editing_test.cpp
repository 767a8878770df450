// Editing from the keyboard through to the file: a run of edits on two characters,
// each prompt and each redrawn value checked on screen, then save and exit, after which
// the saved game differs from the original in exactly the edited bytes.
#include <gtest/gtest.h>

#include "support/editor_run.h"
#include "support/screen_text.h"

namespace e2e {
namespace {

using test_support::codePoints;

// Keys to send, then the text that must appear at row and column before the next step.
struct Step {
  const char* keys;
  int row;
  int column;
  std::string_view shows;
};

void setWord(std::vector<unsigned char>& bytes, std::size_t at, int value) {
  bytes[at] = static_cast<unsigned char>(value & 0xFF);
  bytes[at + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}

TEST(Editing, EditsReachTheFileAndNothingElseChanges) {
  const Step steps[] = {
      // Character 1
      {"S", 24, 1, "Enter Number for Strength:? "},
      {"18\r", 3, 1, "░     [S]trength: 18  ░"},
      {"L", 23, 1, "Edit Which: [F]ire, [W]ater, [A]ir, [E]arth, E[y]e, [C]ross:"},
      {"f", 24, 1, "Input Number for Fire [-1=abort]:? "},
      {"50\r", 7, 25, "│ [F]ire:  50«»  50"},
      {"A", 23, 1, "Enter Area to max [1-4] or [A]ll or [I]ndividually or [R]aise Only Known:"},
      {"3", 24, 1, "Max Abilities Group #3 [max=100] [-1=abort] to:? "},
      {"100\r", 17, 41, "24∞Mind Control 100"},
      {"A", 23, 1, "Enter Area to max [1-4] or [A]ll or [I]ndividually or [R]aise Only Known:"},
      {"i", 24, 1, "Enter # to Edit:? "},
      {"34\r", 25, 1, "Ability # 34 = 5  Now, Enter New Value[-1=abort]:? "},
      {"77\r", 21, 61, "34∞Kirijutsu     77"},
      // Refused values change nothing; the command lines coming back show the redraw.
      {"S", 24, 1, "Enter Number for Strength:? "},
      {"256\r", 24, 1, kSheetCommands2},
      {"M", 24, 1, "Max Stats Out to:? "},
      {"\r", 24, 1, kSheetCommands2},
      // Character 2
      {"+", 1, 1, "[2/4] Ysolde "},
      {"V", 24, 1, "Enter Nu9mber for Vitality:? "},
      {"20\r", 6, 1, "░     [V]itality: 20  ░"},
      {"\\", 7, 25, "│ [F]ire:  30«»  30"},
  };

  EditorRun editor;
  const TerminalSession& session = editor.session;
  std::vector<unsigned char> expected = readFileBytes(editor.game.gameFile(0));
  std::size_t record1 = recordOffset(expected.size(), 1);
  std::size_t record2 = recordOffset(expected.size(), 2);
  expected[record1 + 368] = 18;
  setWord(expected, record1 + 40, 50);
  setWord(expected, record1 + 42, 50);
  for (std::size_t at = record1 + 394; at <= record1 + 399; ++at) expected[at] = 100;
  expected[record1 + 409] = 77;
  expected[record2 + 371] = 20;
  setWord(expected, record2 + 40, 30);  // restored to the maxima at 42, 46, 58
  setWord(expected, record2 + 44, 12);
  setWord(expected, record2 + 56, 9);

  ASSERT_TRUE(editor.started());
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string("after ") + step.keys);
    editor.send(step.keys);
    int last = step.column + codePoints(step.shows) - 1;
    ASSERT_TRUE(editor.until([&] { return session.rowText(step.row, step.column, last) == step.shows; },
                             step.shows));
  }

  ASSERT_TRUE(editor.savesAndExits());
  EXPECT_TRUE(session.screenContains("Saved, Now Exiting")) << session.dump();

  std::vector<unsigned char> saved = readFileBytes(editor.game.gameFile(0));
  ASSERT_EQ(saved.size(), expected.size());
  for (std::size_t i = 0; i < saved.size(); ++i) {
    if (saved[i] != expected[i]) {
      ADD_FAILURE() << "byte " << i << " (record " << (i >= record1 ? (i - record1) / kRecordSize + 1 : 0)
                    << " offset " << (i >= record1 ? (i - record1) % kRecordSize : i) << "): "
                    << int(saved[i]) << ", want " << int(expected[i]);
    }
  }
}

// Enter alone at a skill-group prompt (Weaponry, which Brannoc knows) and Esc at the
// hit-point prompt keep every value:
// the sheet comes back as it was, and a save writes the file as it stood.
TEST(Editing, NothingTypedOrEscKeepsTheValues) {
  const Step steps[] = {
      {"A", 23, 1, "Enter Area to max [1-4] or [A]ll or [I]ndividually or [R]aise Only Known:"},
      {"1", 24, 1, "Max Abilities Group #1 [max=100] [-1=abort] to:? "},
      {"\r", 24, 1, kSheetCommands2},
      {"H", 24, 1, "Enter Number for Hit Points:? "},
      {"12", 24, 1, "Enter Number for Hit Points:? 12"},
      {"\x1b", 24, 1, kSheetCommands2},
  };

  EditorRun editor;
  const TerminalSession& session = editor.session;
  const std::vector<unsigned char> original = readFileBytes(editor.game.gameFile(0));
  ASSERT_TRUE(editor.started());
  const auto sheetRows = [&] {
    std::vector<std::string> rows;
    for (int row = 1; row <= 22; ++row) rows.push_back(session.rowText(row, 1, 80));
    return rows;
  };
  const std::vector<std::string> before = sheetRows();
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string("after ") + step.keys);
    editor.send(step.keys);
    int last = step.column + codePoints(step.shows) - 1;
    ASSERT_TRUE(editor.until([&] { return session.rowText(step.row, step.column, last) == step.shows; },
                             step.shows));
    if (step.shows == kSheetCommands2) {
      EXPECT_EQ(sheetRows(), before) << session.dump();
    }
  }

  ASSERT_TRUE(editor.savesAndExits());
  EXPECT_EQ(readFileBytes(editor.game.gameFile(0)), original);
}

}  // namespace
}  // namespace e2e
