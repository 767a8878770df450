// Start-up: names found whatever their case but the typed spelling first, databases
// missing or unusable, saved games that cannot be loaded.
#include "app/start_up.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "console/faulty_file_calls.h"
#include "console/file_error.h"
#include "console/scripted_backend.h"
#include "sample_game.h"
#include "state/save_service.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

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
    takeSaveFileName(state, commandTail);
    EXPECT_THROW(startUp(con, state), console::InputClosed);
  }
  std::string shownRow(int r) { return keys.shown().rowText(r); }

  test_support::TempDir dir{"start"};
  fs::path previous;
  // Outlives the state, whose open files go on calling it to the end.
  test_support::FaultyFileCalls faultyCalls;
  EditorState state;
  console::ScriptedBackend keys;
  console::Console con{keys};
};

TEST_F(StartUpTest, NamesAreFoundWhateverTheirCase) {
  fs::rename("SCENARIO.DBS", "scenario.dbs");
  startWith("  camp3.DBS ");
  EXPECT_EQ(state.savedGame.saveFileName, "CAMP3.DBS");
  EXPECT_EQ(state.party.currentIndex, 1);
  EXPECT_EQ(state.party.partySize, 4);
  EXPECT_EQ(state.savedGame.recordsOffset(), 0);
  EXPECT_EQ(state.party.records[0], sample::character(2, 1));
  EXPECT_EQ(shownRow(1).substr(25 - 1, 20), "Saved Game:CAMP3.DBS");
  EXPECT_EQ(shownRow(25), std::string(80, ' ')) << "SCENARIO.DBS was found";
  EXPECT_EQ(state.catalogue.items.itemName(1).substr(0, 13), sample::itemName(1));
}

TEST_F(StartUpTest, AMissingItemDatabaseIsToldOnTheSheet) {
  fs::remove("SCENARIO.DBS");
  startWith("GAME1.DBS");
  EXPECT_NE(shownRow(25).find("SCENARIO.DBS"), std::string::npos) << shownRow(25);
  EXPECT_EQ(state.catalogue.items.itemName(1), std::string(20, ' '));
}

TEST_F(StartUpTest, AMissingExtraDatabaseIsToldOnRow15) {
  fs::remove("ItemOthr.DB");
  state.savedGame.saveFileName = "NOSUCH.DBS";
  EXPECT_THROW(startUp(con, state), console::FileError);
  EXPECT_EQ(con.screen().rowText(15, 1, 37), "No Special Database, No Extra Entries");
}

TEST_F(StartUpTest, ASavedGameThatCannotBeLoadedIsAFileErrorNamingIt) {
  for (const char* name : {"NOSUCH.DBS", "ItemOthr.DB"}) {
    SCOPED_TRACE(name);
    takeSaveFileName(state, name);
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

// The name as typed is tried first; only when nothing is spelt so is another case
// taken. The title shows the name upper-cased either way.
TEST_F(StartUpTest, TheFileNamedIsTheFileEdited) {
  data::CharacterRecord allA, allB;
  allA.bytes.fill(0x41);
  allB.bytes.fill(0x42);
  test_support::writeFileBytes("Camp3.dbs", test_support::Bytes(584 * 4, 0x41));
  test_support::writeFileBytes("CAMP3.DBS", test_support::Bytes(584 * 4, 0x42));
  struct Case {
    const char* typed;
    data::CharacterRecord first;
    const char* title;  // CAMP3.DBS would fit all three: the name as it is on disk
  };
  // With no exact match, the first name in byte order: CAMP3.DBS, Camp3.dbs, camp3.dbs.
  const Case cases[] = {{"camp3.dbs", sample::character(2, 1), "Saved Game:camp3.dbs"},
                        {"Camp3.dbs", allA, "Saved Game:Camp3.dbs"},
                        {"CAMP3.DBS", allB, "Saved Game:CAMP3.DBS"},
                        {"cAMP3.DBS", allB, "Saved Game:CAMP3.DBS"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    state = EditorState{};
    startWith(c.typed);
    EXPECT_EQ(state.party.records[0], c.first);
    EXPECT_EQ(shownRow(1).substr(25 - 1, 20), c.title);
  }
}

// SCENARIO.DBS or ItemOthr.DB that is no regular file is taken as missing, with a word
// on row 25 of the sheet as to why, and never waited on.
TEST_F(StartUpTest, DatabasesThatAreNoRegularFilesCountAsMissing) {
  struct Case {
    const char* what;
    const char* name;
    std::function<void()> make;
    bool row15;
  };
  const Case cases[] = {
      {"FIFO SCENARIO.DBS", "SCENARIO.DBS", [] { ASSERT_EQ(::mkfifo("SCENARIO.DBS", 0600), 0); }, false},
      {"directory SCENARIO.DBS", "SCENARIO.DBS", [] { fs::create_directory("SCENARIO.DBS"); }, false},
      {"FIFO ItemOthr.DB", "ItemOthr.DB", [] { ASSERT_EQ(::mkfifo("ItemOthr.DB", 0600), 0); }, true},
      {"directory ItemOthr.DB", "ItemOthr.DB", [] { fs::create_directory("ItemOthr.DB"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(c.name);
    c.make();
    state = EditorState{};
    keys = console::ScriptedBackend{};
    startWith("GAME1.DBS");
    EXPECT_NE(shownRow(25).find(std::string(c.name) + "\" is not a regular file"), std::string::npos) << shownRow(25);
    if (c.row15) {
      EXPECT_FALSE(state.catalogue.extraItems.entry(sample::item::kMooncalfCharm));
      // Seen only for a moment before the sheet, so looked at where no sheet follows.
      state = EditorState{};
      state.savedGame.saveFileName = "NOSUCH.DBS";
      EXPECT_THROW(startUp(con, state), console::FileError);
      EXPECT_EQ(con.screen().rowText(15, 1, 37), "No Special Database, No Extra Entries");
    } else {
      EXPECT_EQ(state.catalogue.items.itemName(1), std::string(20, ' '));
    }
    fs::remove(c.name);
    sample::writeSampleGame(dir.path());
  }
}

TEST_F(StartUpTest, AnUnreadableItemDatabaseIsToldOnTheSheet) {
  faultyCalls.refusedName = "SCENARIO.DBS";
  faultyCalls.refuseReadingWith = EACCES;
  state.fileCalls = &faultyCalls;
  startWith("GAME1.DBS");
  EXPECT_NE(shownRow(25).find("cannot open \"SCENARIO.DBS\": Permission denied"), std::string::npos) << shownRow(25);
  EXPECT_EQ(state.catalogue.items.itemName(1), std::string(20, ' '));
  EXPECT_EQ(state.party.records[0], sample::character(0, 1)) << "the saved game is read as usual";
}

// A file-size limit met in a save must be a failed write, not the end of the program.
TEST_F(StartUpTest, AFileSizeLimitIsNoSignalToDieOf) {
  struct sigaction before {};
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  ::sigaction(SIGXFSZ, &defaultAction, &before);
  startWith("GAME1.DBS");
  struct sigaction now {};
  ::sigaction(SIGXFSZ, &before, &now);
  EXPECT_EQ(now.sa_handler, SIG_IGN);
}

// The databases come from the current directory while it holds a SCENARIO.DBS, and
// otherwise both from beside the saved game, where C then appends too.
TEST_F(StartUpTest, DatabasesComeFromBesideASavedGameElsewhere) {
  struct Case {
    const char* what;
    std::function<void()> prepareHere;  // in the directory the editor runs in
    bool removeScenarioBeside;
    bool itemNames;
    bool fromBeside;      // ItemOthr.DB read from, and appended to, beside the saved game
    const char* notice;   // on row 25, or nullptr for none
  };
  const Case cases[] = {
      {"nothing here", [] {}, false, true, true, "No SCENARIO.DBS here: the item databases come from \""},
      {"SCENARIO.DBS here", [this] { fs::copy_file(dir / "SCENARIO.DBS", "SCENARIO.DBS"); }, false, true, false,
       nullptr},
      {"only ItemOthr.DB here", [this] { fs::copy_file(dir / "ItemOthr.DB", "ItemOthr.DB"); }, false, true, true,
       "the item databases come from"},
      {"SCENARIO.DBS nowhere", [] {}, true, false, false, kNoScenarioAnywhereNotice},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sample::writeSampleGame(dir.path());
    if (c.removeScenarioBeside) fs::remove(dir / "SCENARIO.DBS");
    test_support::TempDir elsewhere{"here"};
    fs::current_path(elsewhere.path());
    c.prepareHere();
    state = EditorState{};
    keys = console::ScriptedBackend{};
    startWith((dir / "GAME1.DBS").string());
    EXPECT_EQ(state.party.records[0], sample::character(0, 1));
    EXPECT_EQ(state.catalogue.items.itemName(1).starts_with(sample::itemName(1)), c.itemNames);
    EXPECT_EQ(state.catalogue.extraItems.entry(sample::item::kMooncalfCharm).has_value(), c.fromBeside);
    EXPECT_EQ(fs::path(state.catalogue.extraDbFileName), c.fromBeside ? dir / "ItemOthr.DB" : fs::path("ItemOthr.DB"));
    if (c.notice != nullptr) {
      EXPECT_NE(shownRow(25).find(c.notice), std::string::npos) << shownRow(25);
    } else {
      EXPECT_EQ(shownRow(25), std::string(80, ' '));
    }
    fs::current_path(dir.path());
  }
}

// The game's own files and the editor's item database are never saved into, whatever
// the permissions allow; a saved game beside them is.
TEST_F(StartUpTest, TheGamesOwnFilesOpenReadOnly) {
  struct Case {
    const char* name;
    bool readOnly;
  };
  const Case cases[] = {
      {"SCENARIO.DBS", true}, {"scenario.dbs", true}, {"MSG.DBS", true},  {"ORIG.DBS", true},
      {"NEWGAME.DBS", true},  {"PCFILE.DBS", true},   {"ItemOthr.DB", true}, {"GAME1.DBS", false},
  };
  // Long enough for a party, so that it would load as one.
  test_support::writeFileBytes("ItemOthr.DB", test_support::Bytes(584 * 4, ' '));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state = EditorState{};
    keys = console::ScriptedBackend{};
    startWith(c.name);
    ASSERT_TRUE(state.savedGame.saveFile.has_value());
    EXPECT_EQ(state.savedGame.saveFile->readOnly(), c.readOnly);
    const bool told = shownRow(25).find("is a data file, not a saved game: read-only.") != std::string::npos;
    EXPECT_EQ(told, c.readOnly) << shownRow(25);
    const auto before = test_support::readFileBytes(state.savedGame.saveFile->path());
    state.party.records[0].bytes[24] ^= 0xFF;
    EXPECT_EQ(saveAsChecked(state, checkSave(state)).saved, !c.readOnly);
    EXPECT_EQ(test_support::readFileBytes(state.savedGame.saveFile->path()) == before, c.readOnly);
  }
}

// The party size given at start-up is the one loaded: a two-character file opens.
TEST_F(StartUpTest, APartySizeGivenAtStartUpIsLoaded) {
  const auto party = test_support::readFileBytes("camp3.dbs");
  test_support::writeFileBytes("TWO.DBS", test_support::Bytes(party.end() - 584 * 2, party.end()));
  state.party.partySize = 2;
  startWith("TWO.DBS");
  EXPECT_EQ(state.party.partySize, 2);
  EXPECT_EQ(state.party.records[0], sample::character(2, 3));
  EXPECT_EQ(state.party.records[1], sample::character(2, 4));
  EXPECT_TRUE(shownRow(1).starts_with("[1/2] ")) << shownRow(1);
}

}  // namespace
}  // namespace app
