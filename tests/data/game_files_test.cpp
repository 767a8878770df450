// Which names are the game's own files and the editor's databases: whole file names,
// in any case and any directory, and nothing that merely resembles one.
#include "data/game_files.h"

#include <gtest/gtest.h>

namespace data {
namespace {

TEST(GameFiles, TellsTheDataFilesByTheirWholeNameInAnyCase) {
  struct Case {
    const char* path;
    bool gameDataFile;  // also left out of the "*.dbs" list
    bool dataFile;
  };
  const Case cases[] = {
      {"SCENARIO.DBS", true, true},
      {"games/v7/scenario.dbs", true, true},
      {"Msg.Dbs", true, true},
      {"ORIG.DBS", true, true},
      {"NEWGAME.DBS", true, true},
      {"saves/PCFILE.DBS", true, true},
      {"ItemOthr.DB", false, true},
      {"/home/u/v7/ITEMOTHR.DB", false, true},
      {"GAME1.DBS", false, false},
      {"SCENARIO.BAK", false, false},
      {"SCENARIO.DBS.BAK", false, false},
      {"MYSCENARIO.DBS", false, false},
      {"scenario.dbs/GAME1.DBS", false, false},
      {"ItemOthr.DBS", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(isGameDataFileName(std::filesystem::path(c.path).filename().string()), c.gameDataFile);
    EXPECT_EQ(isDataFileNotSavedGame(c.path), c.dataFile);
  }
}

}  // namespace
}  // namespace data
