#include "app/start_up.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "console/files.h"
#include "console/scripted_backend.h"
#include "sample_game.h"
#include "temp_dir.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Start-up reads its databases from the current directory, so each case runs in one.
class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sample::writeSampleGame(dir.path());
    previous = fs::current_path();
    fs::current_path(dir.path());
  }
  void TearDown() override { fs::current_path(previous); }

  // Runs start-up with no keys: it stops at the first wait, on the sheet.
  void startWith(std::string_view commandTail) {
    state.saveFileName = saveFileNameFrom(commandTail);
    EXPECT_THROW(startUp(con, state), console::InputClosed);
  }
  std::string shownRow(int r) { return keys.shown().rowText(r); }

  test_support::TempDir dir{"start"};
  fs::path previous;
  EditorState state;
  console::ScriptedBackend keys;
  console::Console con{keys};
};

TEST_F(StartUpTest, NamesAreFoundWhateverTheirCase) {
  fs::rename("SCENARIO.DBS", "scenario.dbs");
  startWith("  camp3.DBS ");
  EXPECT_EQ(state.saveFileName, "CAMP3.DBS");
  EXPECT_EQ(state.currentIndex, 1);
  EXPECT_EQ(state.partySize, 4);
  EXPECT_EQ(state.recordsOffset(), 0);
  EXPECT_EQ(state.records[0], sample::character(2, 1));
  EXPECT_EQ(shownRow(1).substr(25 - 1, 20), "Saved Game:CAMP3.DBS");
  EXPECT_EQ(shownRow(25), std::string(80, ' ')) << "SCENARIO.DBS was found";
  EXPECT_EQ(state.items.itemName(1).substr(0, 13), sample::itemName(1));
}

TEST_F(StartUpTest, AMissingItemDatabaseIsToldOnTheSheet) {
  fs::remove("SCENARIO.DBS");
  startWith("GAME1.DBS");
  EXPECT_NE(shownRow(25).find("SCENARIO.DBS"), std::string::npos) << shownRow(25);
  EXPECT_EQ(state.items.itemName(1), std::string(20, ' '));
}

TEST_F(StartUpTest, AMissingExtraDatabaseIsToldOnRow15) {
  fs::remove("ItemOthr.DB");
  state.saveFileName = "NOSUCH.DBS";
  EXPECT_THROW(startUp(con, state), console::FileError);
  EXPECT_EQ(con.screen().rowText(15, 1, 37), "No Special Database, No Extra Entries");
}

TEST_F(StartUpTest, ASavedGameThatCannotBeLoadedIsAFileErrorNamingIt) {
  for (const char* name : {"NOSUCH.DBS", "ItemOthr.DB"}) {
    SCOPED_TRACE(name);
    state.saveFileName = saveFileNameFrom(name);
    try {
      startUp(con, state);
      ADD_FAILURE() << "started";
    } catch (const console::FileError& error) {
      EXPECT_NE(console::toUpper(error.what()).find(console::toUpper(name)), std::string::npos)
          << error.what();
    }
    EXPECT_EQ(keys.presentCount(), 0) << "nothing was shown";
  }
}

}  // namespace
}  // namespace app
