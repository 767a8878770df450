// One backup per saved game and run: a reload of the same game (the "#" command, or
// the chooser picking it again) never copies the edited file over the first copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/editor_state.h"
#include "sample_game.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using test_support::readFileBytes;

class BackupPerRun : public ::testing::Test {
 protected:
  void SetUp() override { sample::writeSampleGame(dir); }

  void loadAndEdit(const fs::path& game, std::int16_t hitPoints) {
    state.saveFileName = game.string();
    loadCharacters(state);
    state.records[0].setWord(data::offset::kHitPoints, hitPoints);
  }

  const test_support::TempDir temp{"once"};
  const fs::path dir = temp.path();
  const fs::path game1 = dir / "GAME1.DBS";
  const fs::path quest2 = dir / "QUEST2.DBS";
  EditorState state;
};

TEST_F(BackupPerRun, AReloadOfTheSameGameKeepsTheFirstCopy) {
  const auto original = readFileBytes(game1);
  loadAndEdit(game1, 101);
  EXPECT_FALSE(backupOfOpenSavedGame(state)) << "none before the first save";
  ASSERT_TRUE(saveCharacters(state).saved);
  EXPECT_EQ(backupOfOpenSavedGame(state), dir / "GAME1.BAK");

  // The same file by another spelling of its path is the same saved game.
  loadAndEdit(dir / "." / "GAME1.DBS", 202);
  ASSERT_TRUE(saveCharacters(state).saved);
  EXPECT_EQ(readFileBytes(dir / "GAME1.BAK"), original);
  EXPECT_TRUE(backupOfOpenSavedGame(state)) << "made earlier in the run";
}

TEST_F(BackupPerRun, AnotherGameGetsItsOwnBackup) {
  loadAndEdit(game1, 101);
  ASSERT_TRUE(saveCharacters(state).saved);
  const auto quest2Original = readFileBytes(quest2);
  loadAndEdit(quest2, 303);
  EXPECT_FALSE(backupOfOpenSavedGame(state));
  ASSERT_TRUE(saveCharacters(state).saved);
  EXPECT_EQ(backupOfOpenSavedGame(state), dir / "QUEST2.BAK");
  EXPECT_EQ(readFileBytes(dir / "QUEST2.BAK"), quest2Original);
}

TEST_F(BackupPerRun, NoneWhenTurnedOff) {
  state.backupBeforeFirstSave = false;
  loadAndEdit(game1, 101);
  ASSERT_TRUE(saveCharacters(state).saved);
  EXPECT_FALSE(fs::exists(dir / "GAME1.BAK"));
  EXPECT_FALSE(backupOfOpenSavedGame(state));
}

}  // namespace
}  // namespace app
