// The editor under test: a sample game in a fresh directory, v7edit started on it in a
// TerminalSession, and the character sheet a user should see for a record, worked out
// from the record's bytes alone.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/character_record.h"
#include "terminal_session.h"

namespace e2e {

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

// Waits for the sheet of character `index` to be fully drawn.
bool waitForSheet(TerminalSession& session, int index);

// 0-based offset of record i (1-4) in a saved game of the given length.
inline std::size_t recordOffset(std::size_t fileLength, int index) {
  return fileLength - static_cast<std::size_t>(kPartySize * kRecordSize) +
         static_cast<std::size_t>((index - 1) * kRecordSize);
}

// What one cell of the sheet should hold. ch 0 means any character (the credit, whose
// text is the program's own business).
struct ExpectedCell {
  char32_t ch = U' ';
  int fg = 7;
  int bg = 9;  // the DOS background; the terminal shows it modulo 8
};

using ExpectedScreen = std::array<std::array<ExpectedCell, 80>, 25>;

// The character sheet for a record, built from its bytes by the layout rules.
ExpectedScreen expectedSheet(const data::CharacterRecord& record, int index, int partySize,
                             std::string_view saveFileName, std::string_view savePath = "");

// The expected row as UTF-8, the don't-care cells filled from what the session shows, so
// that it compares as a whole with session.rowText(row).
std::string expectedRowText(const ExpectedScreen& expected, int row, const TerminalSession& session);

// A numeric template as the editor prints it ("##", "###", "####", "##,###").
std::string throughTemplate(std::string_view pattern, int value);
// The plain number format: blank or "-", digits, blank.
std::string plainNumber(int value);

}  // namespace e2e
