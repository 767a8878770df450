// The sheet's title row with names of every length: the file name and the save path may
// spill onto row 2, under the rule, but never further; a name too long for that is
// shortened from the left.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "console/faulty_file_calls.h"
#include "console/scripted_backend.h"
#include "sheet/character_sheet.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace sheet {
namespace {

// The screen's rows as text after drawing the sheet for a file name and save path.
std::vector<std::string> sheetRows(const std::string& saveFileName, const std::string& savePath) {
  app::EditorState state;
  state.savedGame.saveFileName = saveFileName;
  state.savedGame.savePath = savePath;
  console::ScriptedBackend keys;
  console::Console con(keys);
  drawSheet(con, state);
  std::vector<std::string> rows;
  for (int row = 1; row <= console::kRows; ++row) rows.push_back(con.screen().rowText(row));
  return rows;
}

// A name of the given length that ends in a part the user would recognise.
std::string nameOfLength(std::size_t length) {
  const std::string end = "/GAME1.DBS";
  std::string name;
  for (std::size_t i = 0; name.size() + end.size() < length; ++i) name += static_cast<char>('A' + i % 26);
  return name + end;
}

TEST(TitleLine, LongNamesNeverReachBelowRowTwo) {
  struct Case {
    const char* what;
    std::size_t nameLength;
    std::size_t pathLength;
    std::string row1From36;  // the start of row 1 from column 36, after "Saved Game:"
  };
  const std::string n94 = nameOfLength(94);
  const std::string n300 = nameOfLength(300);
  const Case cases[] = {
      {"name ending at column 49, path on row 1", 14, 0, nameOfLength(14) + "Path:"},
      {"name filling row 1", 45, 0, nameOfLength(45)},
      {"longest name that ends by column 49 of row 2", 94, 0, n94.substr(0, 45)},
      {"one longer: shortened", 95, 0, "..." + nameOfLength(95).substr(95 - 91, 42)},
      {"far too long: shortened, its end kept", 300, 0, "..." + n300.substr(300 - 91, 42)},
      {"short name, path spilling onto row 2", 9, 106, nameOfLength(9)},
      {"short name, path too long for row 2", 9, 400, nameOfLength(9)},
      {"name on row 2, path too long for the rest of it", 60, 30, nameOfLength(60).substr(0, 45)},
      {"both far too long", 500, 500, "..." + nameOfLength(500).substr(500 - 91, 42)},
  };
  const std::vector<std::string> plain = sheetRows("GAME1.DBS", "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = nameOfLength(c.nameLength);
    const std::vector<std::string> rows = sheetRows(name, std::string(c.pathLength, 'p'));
    EXPECT_EQ(rows[0].substr(0, 35), plain[0].substr(0, 35));
    EXPECT_EQ(rows[0].substr(35, c.row1From36.size()), c.row1From36);
    for (int row = 2; row <= console::kRows; ++row) {
      EXPECT_EQ(rows[static_cast<std::size_t>(row - 1)], plain[static_cast<std::size_t>(row - 1)])
          << "row " << row;
    }
  }
}

// Names spelt in UTF-8 on the command line show as the code page's characters, one cell
// each, as the file list shows them; bytes that are no UTF-8 show as "?".
TEST(TitleLine, NamesInUtf8ShowAsTheCodePagesCharacters) {
  const std::vector<std::string> rows = sheetRows("SPIEL\xC3\xA4.DBS", "SAV\xC3\x89S/\xFF");
  EXPECT_EQ(rows[0].substr(24, 30), "Saved Game:SPIEL\x84.DBS    Path:");
  EXPECT_EQ(rows[0].substr(54, 7), "SAV\x90S/?");
}

// Path text on row 1 after a short name: a save path that fits row 1 and row 2 spills
// as printed; a longer one keeps its end.
TEST(TitleLine, LongSavePathIsShortenedFromTheLeft) {
  const std::string path = std::string(200, 'a') + "/SAVES";
  const std::vector<std::string> rows = sheetRows("GAME1.DBS", path);
  EXPECT_EQ(rows[0].substr(49, 31), "Path:..." + path.substr(path.size() - 103, 23));
}

// Unsaved changes put a mark after the file name, and a game opened read-only says so
// before "Saved Game:" for as long as it is open; a writable game as loaded shows the
// row as it always was.
TEST(TitleLine, MarksUnsavedChangesAndAReadOnlyGame) {
  struct Case {
    const char* what;
    bool edited;
    bool readOnly;
    std::string row1;  // columns 1 to 55
  };
  const std::string name(7, ' ');
  const Case cases[] = {
      {"writable, as loaded", false, false, "[1/4] " + name + "           Saved Game:GAME1.DBS     Path: "},
      {"edited", true, false, "[1/4] " + name + "           Saved Game:GAME1.DBS*    Path: "},
      {"read-only", false, true, "[1/4] " + name + " read-only Saved Game:GAME1.DBS     Path: "},
      {"read-only and edited", true, true, "[1/4] " + name + " read-only Saved Game:GAME1.DBS*    Path: "},
  };
  const test_support::TempDir dir{"title"};
  test_support::writeFileBytes(dir / "GAME1.DBS", test_support::Bytes(584 * 4, ' '));
  test_support::FaultyFileCalls writingRefused;
  writingRefused.refuseWritingWith = EACCES;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app::EditorState state;
    state.fileCalls = c.readOnly ? &writingRefused : &console::systemFileCalls();
    app::openSavedGame(state, dir / "GAME1.DBS", 4);
    state.savedGame.saveFileName = "GAME1.DBS";
    if (c.edited) state.party.records[2].bytes[24] = 9;
    console::ScriptedBackend keys;
    console::Console con(keys);
    drawSheet(con, state);
    EXPECT_EQ(con.screen().rowText(1, 1, 55), c.row1);
  }
  // A name that fills its room gives way to the mark from the left.
  app::EditorState state;
  app::openSavedGame(state, dir / "GAME1.DBS", 4);
  state.savedGame.saveFileName = nameOfLength(94);
  state.party.records[0].bytes[24] = 9;
  console::ScriptedBackend keys;
  console::Console con(keys);
  drawSheet(con, state);
  EXPECT_EQ(con.screen().rowText(1, 36, 80), "..." + state.savedGame.saveFileName.substr(94 - 90, 42));
}

}  // namespace
}  // namespace sheet
