// The question of a save that finds the saved game changed on disk: L loads the file as
// it now stands in place of the edits, through S and X alike, and writes nothing; the
// load starts a new history.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "sample_game.h"
#include "sheet/save_exit_menu.h"
#include "state/program_end.h"
#include "state/save_service.h"
#include "state/undo_redo.h"
#include "support/file_bytes.h"
#include "support/recording_backend.h"
#include "support/temp_dir.h"

namespace sheet {
namespace {

// The sample game loaded from a directory of its own, with no copies kept.
struct LoadedGame {
  LoadedGame() {
    sample::writeSampleGame(temp.path());
    state.savedGame.backupBeforeFirstSave = false;
    state.savedGame.saveFileName = file.string();
    app::loadCharacters(state);
  }
  const test_support::TempDir temp{"changed"};
  const std::filesystem::path file = temp.path() / "GAME1.DBS";
  app::EditorState state;
};

TEST(ChangedFileQuestion, LLoadsTheFileAsItStandsAndDropsTheEdits) {
  for (const char* keys : {"SL", "XL", "sl", "xl"}) {
    SCOPED_TRACE(keys);
    LoadedGame game;
    app::EditorState& state = game.state;
    const std::filesystem::path& file = game.file;
    state.party.records[1].setWord(24, 999);  // the edit to drop
    state.party.currentIndex = 2;
    app::recordEdits(state);
    // The game saves meanwhile: another Strength for the first character.
    auto bytes = test_support::readFileBytes(file);
    bytes[bytes.size() - 4 * 584 + 368] = 3;
    test_support::writeFileBytes(file, bytes);
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(2));

    test_support::RecordingBackend script;
    console::Console con(script);
    script.type(keys);
    std::optional<app::ProgramEnd> end;
    try {
      runSaveExitMenu(con, state);
    } catch (const app::ProgramEnd& e) {
      end = e;
    }
    EXPECT_FALSE(end.has_value()) << "nothing was saved, so X does not end the program";
    EXPECT_TRUE(script.exhausted());
    ASSERT_EQ(script.screens.size(), 2u) << "the menu, then the question";
    bool asked = false;
    for (int row = 20; row <= 25; ++row) {
      asked = asked || script.screens[1].rowText(row).starts_with(
                           "Write over it (Y), load it and drop your edits (L), or keep editing (N)?");
    }
    EXPECT_TRUE(asked);
    for (int row = 23; row <= 25; ++row) EXPECT_EQ(con.screen().rowText(row), std::string(80, ' ')) << "the question gone";
    EXPECT_EQ(con.screen().rowText(1), script.screens[1].rowText(1)) << "and nothing above it";
    EXPECT_EQ(test_support::readFileBytes(file), bytes) << "nothing written";
    EXPECT_EQ(state.party.records[0].attribute(data::Attribute::kStrength), 3) << "the file's records";
    EXPECT_EQ(state.party.records[1], sample::character(0, 2)) << "the edit dropped";
    EXPECT_EQ(state.party.currentIndex, 1);
    EXPECT_FALSE(app::hasUnsavedChanges(state));
    EXPECT_EQ(state.notice, "Loaded " + state.savedGame.saveFileName + " as it is now; your edits were dropped");
    EXPECT_EQ(app::undoEdit(state), "Nothing to undo") << "a load starts a new history";
  }
}

// A file that cannot be loaded any more keeps the edits, and says why.
TEST(ChangedFileQuestion, AFileThatCannotBeLoadedKeepsTheEdits) {
  LoadedGame game;
  app::EditorState& state = game.state;
  const std::filesystem::path& file = game.file;
  state.party.records[0].setWord(24, 999);
  app::recordEdits(state);
  test_support::writeFileBytes(file, test_support::Bytes(100, 0));  // too short for the party

  test_support::RecordingBackend script;
  console::Console con(script);
  script.type("SL");
  runSaveExitMenu(con, state);
  EXPECT_EQ(state.party.records[0].hitPoints(), 999);
  EXPECT_TRUE(state.notice.starts_with("Not loaded: ")) << state.notice;
  EXPECT_TRUE(state.notice.ends_with("; your edits are still here")) << state.notice;
  EXPECT_EQ(test_support::readFileBytes(file), test_support::Bytes(100, 0));
  EXPECT_NE(app::undoEdit(state), "Nothing to undo") << "the history stays with the edits";
}

}  // namespace
}  // namespace sheet
