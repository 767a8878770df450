// One copy per saved game and run: a reload of the same game (the "#" command, or the
// chooser picking it again) never makes the edited file that run's copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/save_backup.h"
#include "sample_game.h"
#include "state/editor_state.h"
#include "state/save_service.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using test_support::readFileBytes;

// One EditorState lives through a whole test, so each test body plays one run of the program,
// however many loads and saves it makes.
class BackupPerRun : public ::testing::Test {
 protected:
  void SetUp() override { sample::writeSampleGame(dir); }

  // Loading puts the file's records back in place of earlier edits; the new hit points then give
  // the next save a change to write.
  void loadAndEdit(const fs::path& game, std::int16_t hitPoints) {
    state.savedGame.saveFileName = game.string();
    loadCharacters(state);
    state.party.records[0].setWord(data::offset::kHitPoints, hitPoints);
  }
  // Counts what is on disk, independently of what the state remembers.
  std::size_t copiesOf(const fs::path& game) { return data::backupsOf(game).size(); }
  data::SaveOutcome save() { return saveAsChecked(state, checkSave(state)); }

  // Declaration order matters: dir is built from temp, and both game paths from dir.
  const test_support::TempDir temp{"once"};
  const fs::path dir = temp.path();
  const fs::path game1 = dir / "GAME1.DBS";
  const fs::path quest2 = dir / "QUEST2.DBS";
  EditorState state;
};

TEST_F(BackupPerRun, AReloadOfTheSameGameKeepsTheFirstCopy) {
  // Read before the first save, which writes over this file.
  const auto original = readFileBytes(game1);
  loadAndEdit(game1, 101);
  EXPECT_FALSE(backupOfOpenSavedGame(state)) << "none before the first save";
  const data::SaveOutcome first = save();
  ASSERT_TRUE(first.saved);
  EXPECT_EQ(first.backup.parent_path(), dir / "V7BACKUP");
  EXPECT_EQ(backupOfOpenSavedGame(state), first.backup);

  // The same file by another spelling of its path is the same saved game.
  loadAndEdit(dir / "." / "GAME1.DBS", 202);
  const data::SaveOutcome second = save();
  ASSERT_TRUE(second.saved);
  EXPECT_TRUE(second.backup.empty()) << "no second copy this run";
  EXPECT_EQ(copiesOf(game1), 1u);
  // By the second load the file already held 101 hit points, so a copy taken then would differ
  // from these bytes.
  EXPECT_EQ(readFileBytes(first.backup), original);
  EXPECT_EQ(backupOfOpenSavedGame(state), first.backup) << "made earlier in the run";
}

TEST_F(BackupPerRun, AnotherGameGetsItsOwnBackup) {
  loadAndEdit(game1, 101);
  ASSERT_TRUE(save().saved);
  const auto quest2Original = readFileBytes(quest2);
  loadAndEdit(quest2, 303);
  // The copy of game1 made above does not count for the game now open.
  EXPECT_FALSE(backupOfOpenSavedGame(state));
  const data::SaveOutcome outcome = save();
  ASSERT_TRUE(outcome.saved);
  // Ten characters of file name and the dot after it make 11; the rest of the copy's name is left
  // open.
  EXPECT_EQ(outcome.backup.filename().string().substr(0, 11), "QUEST2.DBS.");
  EXPECT_EQ(backupOfOpenSavedGame(state), outcome.backup);
  EXPECT_EQ(readFileBytes(outcome.backup), quest2Original);
  EXPECT_EQ(copiesOf(game1), 1u);
}

TEST_F(BackupPerRun, NoneWhenTurnedOff) {
  state.savedGame.backupBeforeFirstSave = false;
  loadAndEdit(game1, 101);
  ASSERT_TRUE(save().saved);
  // Not even an empty backup directory may appear.
  EXPECT_FALSE(fs::exists(dir / "V7BACKUP"));
  EXPECT_FALSE(backupOfOpenSavedGame(state));
}

}  // namespace
}  // namespace app
