// U and Ctrl-R on the sheet and in the inventory, on the sample game: every kind of step
// taken back and done again, with its message; steps of two characters; a save that
// keeps the history; the loads that start a new one.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "console/scripted_backend.h"
#include "inventory/inventory_editor.h"
#include "sample_game.h"
#include "sheet/sheet_loop.h"
#include "state/save_service.h"
#include "support/temp_dir.h"

namespace sheet {
namespace {

namespace fs = std::filesystem;
using console::ScriptedBackend;

constexpr char kCtrlR = 18;

// Keys as the tables write them: these stand for extended keys.
constexpr char kDel = '\x7f';
constexpr char kDown = '\x02';
constexpr char kIns = '\x03';

void pressAll(ScriptedBackend& keys, std::string_view text) {
  for (char k : text) {
    if (k == kDel) keys.pressExtended(console::scan::kDel);
    else if (k == kDown) keys.pressExtended(console::scan::kDown);
    else if (k == kIns) keys.pressExtended(console::scan::kIns);
    else keys.press(console::ordinaryKey(static_cast<std::uint8_t>(k)));
  }
}

// The bottom row without the blanks behind the message.
std::string bottomRow(const ScriptedBackend& keys) {
  const std::string row = keys.shown().rowText(25);
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

class UndoRedoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sample::writeSampleGame(dir);
    state.savedGame.backupBeforeFirstSave = false;
    state.savedGame.saveFileName = (dir / "GAME1.DBS").string();
    app::loadCharacters(state);
    ASSERT_TRUE(state.catalogue.items.load(dir / "SCENARIO.DBS"));
  }
  // The sheet on the keys until they run out; each run starts on the sheet.
  void run(std::string_view typed) {
    pressAll(keys, typed);
    console::Console con(keys);
    EXPECT_THROW(runSheet(con, state), console::InputClosed);
    EXPECT_TRUE(keys.exhausted());
  }
  // The inventory on the keys, with a picker that gives item 30.
  void runInventory(std::string_view typed) {
    pressAll(keys, typed);
    console::Console con(keys);
    const inventory::ItemPicker pick = [](console::Console&, app::EditorState&) { return std::optional<int>(30); };
    EXPECT_THROW(inventory::runInventoryEditor(con, state, pick), console::InputClosed);
  }

  const test_support::TempDir temp{"undo"};
  const fs::path dir = temp.path();
  app::EditorState state;
  ScriptedBackend keys;
  const data::PartyRecords original = [] {
    data::PartyRecords records;
    for (int i = 1; i <= data::kMaxPartySize; ++i) records[static_cast<std::size_t>(i - 1)] = sample::character(0, i);
    return records;
  }();
};

struct StepCase {
  const char* name;
  std::string keys;  // from the sheet, back on the sheet at the end
  std::string undone;  // after "Undone: "
  std::string redone;  // after "Redone: "
};

// Brannoc: Strength 17, hit points 85 of 92, no spell points, Wand/Dagger 45, Scribe 20,
// Kirijutsu 5; slot 1 item 7, slot 2 item 2. Ysolde: spell points Fire 24 of 30, Water 10
// of 12, Eye 5 of 9, the other realms and her hit points full.
const StepCase kSheetSteps[] = {
    {"H", "H60\r", "hit points and maximum hit points of Brannoc", "hit points and maximum hit points of Brannoc"},
    {"one attribute", "S18\r", "Strength of Brannoc, 18 back to 17", "Strength of Brannoc, 17 to 18"},
    {"another attribute", "K12\r", "Karma of Brannoc, 12 back to 4", "Karma of Brannoc, 4 to 12"},
    {"M", "M50\r", "Strength and 7 more fields of Brannoc", "Strength and 7 more fields of Brannoc"},
    {"L", "LF50\r", "Fire spell points and maximum Fire spell points of Brannoc",
     "Fire spell points and maximum Fire spell points of Brannoc"},
    {"one skill", "AI34\r77\r", "Kirijutsu (skill 34) of Brannoc, 77 back to 5",
     "Kirijutsu (skill 34) of Brannoc, 5 to 77"},
    {"a skill group", "A4100\r", "Artifacts (skill 25) and 9 more fields of Brannoc",
     "Artifacts (skill 25) and 9 more fields of Brannoc"},
    {"every skill", "AA100\r", "Wand/Dagger (skill 1) and 33 more fields of Brannoc",
     "Wand/Dagger (skill 1) and 33 more fields of Brannoc"},
    {"the known skills", "AR60\r", "Wand/Dagger (skill 1) and 7 more fields of Brannoc",
     "Wand/Dagger (skill 1) and 7 more fields of Brannoc"},
    {"\\", "\\", "hit points of Brannoc, 92 back to 85", "hit points of Brannoc, 85 to 92"},
    {"\\ of Ysolde, three realms", "+\\-", "Fire spell points, Water spell points and Eye spell points of Ysolde",
     "Fire spell points, Water spell points and Eye spell points of Ysolde"},
    {"C", "CZoe\r", "name of Brannoc, Zoe back to Brannoc", "name of Zoe, Brannoc to Zoe"},
    {"Del", std::string("\t") + kDel + "\x1b", "item slot 1 of Brannoc", "item slot 1 of Brannoc"},
    {"7", "\t7" "201\r\x1b", "item slot 1 of Brannoc", "item slot 1 of Brannoc"},
    {"8", std::string("\t") + kDown + "8" "201\r\x1b", "item slot 2 of Brannoc", "item slot 2 of Brannoc"},
    {"/", "\t/4\r" "201\r\x1b", "item slot 1 of Brannoc", "item slot 1 of Brannoc"},
    {"an item from the browser", std::string("\t") + kIns + kDown + "\r\x1b", "item slot 1 of Brannoc",
     "item slot 1 of Brannoc"},
};

// Each command, through the sheet's keys: U takes back exactly its change, Ctrl-R does it
// again, and it was one step.
TEST_F(UndoRedoTest, EveryKindOfStepIsUndoneAndRedone) {
  for (const StepCase& c : kSheetSteps) {
    SCOPED_TRACE(c.name);
    app::loadCharacters(state);
    state.party.currentIndex = 1;
    state.inventoryCursor = {};
    run(c.keys);
    const data::PartyRecords edited = state.party.records;
    int changed = 0;
    for (std::size_t i = 0; i < edited.size(); ++i) changed += edited[i] == original[i] ? 0 : 1;
    ASSERT_EQ(changed, 1) << "the command changes one record";
    run("U");
    EXPECT_EQ(state.party.records, original);
    EXPECT_EQ(bottomRow(keys), "Undone: " + c.undone);
    EXPECT_FALSE(app::hasUnsavedChanges(state));
    run(std::string(1, kCtrlR));
    EXPECT_EQ(state.party.records, edited);
    EXPECT_EQ(bottomRow(keys), "Redone: " + c.redone);
    run(std::string(1, kCtrlR));
    EXPECT_EQ(bottomRow(keys), "Nothing to redo");
    EXPECT_EQ(state.party.records, edited);
    run("U");
    run("U");
    EXPECT_EQ(state.party.records, original);
    EXPECT_EQ(bottomRow(keys), "Nothing to undo") << "one command, one step";
  }
}

// Commands that change nothing make no step: a refused value, Esc, a value already there.
TEST_F(UndoRedoTest, ACommandThatChangesNothingIsNoStep) {
  run("S18\r");
  for (const char* typed : {"S0\r", "S\x1b", "S18\r", "H40000\r", "CAbcdefgh\r", "+-", "\t\x1b"}) {
    SCOPED_TRACE(typed);
    run(typed);
  }
  run("U");
  EXPECT_EQ(bottomRow(keys), "Undone: Strength of Brannoc, 18 back to 17");
  EXPECT_EQ(state.party.records, original);
}

// Steps of two characters come back last first, each showing its character; a new edit
// after an undo leaves nothing to redo.
TEST_F(UndoRedoTest, StepsOfTwoCharactersComeBackInTurn) {
  run("S18\r+S19\r-");
  ASSERT_EQ(state.party.records[0].attribute(data::Attribute::kStrength), 18);
  ASSERT_EQ(state.party.records[1].attribute(data::Attribute::kStrength), 19);
  run("U");
  EXPECT_EQ(state.party.currentIndex, 2) << "the character of the step is shown";
  EXPECT_EQ(keys.shown().rowText(1).substr(0, 12), "[2/4] Ysolde");
  EXPECT_EQ(bottomRow(keys), "Undone: Strength of Ysolde, 19 back to 9");
  run("U");
  EXPECT_EQ(state.party.currentIndex, 1);
  EXPECT_EQ(keys.shown().rowText(1).substr(0, 13), "[1/4] Brannoc");
  EXPECT_EQ(bottomRow(keys), "Undone: Strength of Brannoc, 18 back to 17");
  EXPECT_EQ(state.party.records, original);
  run("U");
  EXPECT_EQ(bottomRow(keys), "Nothing to undo");
  run("++");
  run(std::string(1, kCtrlR));
  EXPECT_EQ(state.party.currentIndex, 1) << "the redone step's character";
  EXPECT_EQ(bottomRow(keys), "Redone: Strength of Brannoc, 17 to 18");
  run("K20\r" + std::string(1, kCtrlR));
  EXPECT_EQ(bottomRow(keys), "Nothing to redo");
  EXPECT_EQ(state.party.records[0].attribute(data::Attribute::kStrength), 18);
  EXPECT_EQ(state.party.records[0].attribute(data::Attribute::kKarma), 20);
  EXPECT_EQ(state.party.records[1], original[1]) << "Ysolde's step was dropped by the new edit";
}

// Every step back to the load, however many there are.
TEST_F(UndoRedoTest, ALongHistoryGoesBackToTheRecordsLoaded) {
  std::string edits;
  for (int value = 20; value < 220; ++value) edits += "S" + std::to_string(value) + "\r";
  run(edits);
  ASSERT_EQ(state.party.records[0].attribute(data::Attribute::kStrength), 219);
  run(std::string(200, 'U'));
  EXPECT_EQ(bottomRow(keys), "Undone: Strength of Brannoc, 20 back to 17");
  EXPECT_EQ(state.party.records, original);
  run(std::string(200, kCtrlR));
  EXPECT_EQ(state.party.records[0].attribute(data::Attribute::kStrength), 219);
}

// A save keeps the history: an undo after it gives the unsaved changes again, marked,
// and a redo the saved records, unmarked.
TEST_F(UndoRedoTest, ASaveKeepsTheHistory) {
  const std::string title = "Saved Game:" + state.savedGame.shownName();
  run("S18\r\x1bS ");  // the save, then a key back to the sheet
  ASSERT_FALSE(app::hasUnsavedChanges(state));
  run("U");
  EXPECT_EQ(state.party.records, original);
  EXPECT_TRUE(app::hasUnsavedChanges(state));
  EXPECT_EQ(keys.shown().rowText(1).substr(24, title.size() + 1), title + "*");
  run(std::string(1, kCtrlR));
  EXPECT_FALSE(app::hasUnsavedChanges(state)) << "redone, the records are as saved";
  EXPECT_EQ(keys.shown().rowText(1).substr(24, title.size() + 1), title + " ");
}

// Each way of loading starts a new history, whether it loads over edits or not.
TEST_F(UndoRedoTest, ALoadStartsANewHistory) {
  const fs::path previous = fs::current_path();
  fs::current_path(dir);
  struct Case {
    const char* name;
    const char* keys;
  };
  const Case cases[] = {
      {"# over edits", "K20\r#4\rY"},
      {"# with nothing unsaved", "K20\r\x1bS #4\r"},
      {"F over edits", "K20\rF\rY"},
      {"F with nothing unsaved", "K20\r\x1bS F\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sample::writeSampleGame(dir);
    app::setSaveFileName(state, "GAME1.DBS");
    app::loadCharacters(state);
    run("S18\r");
    run(c.keys);
    const data::PartyRecords loaded = state.party.records;
    run("U");
    EXPECT_EQ(bottomRow(keys), "Nothing to undo");
    EXPECT_EQ(state.party.records, loaded);
  }
  fs::current_path(previous);
}

// In the inventory itself: U and u and Ctrl-R, a placed item and an A run each one step.
TEST_F(UndoRedoTest, TheInventoryTakesBackItsOwnSteps) {
  state.itemList.sortByIndex = false;
  runInventory(std::string(1, kIns) + kDown + "A5\r");  // slot 1 gets item 30, then slots 2-5
  const data::PartyRecords edited = state.party.records;
  ASSERT_EQ(data::slotItemNumber(edited[0].slot(1)), 30);
  ASSERT_EQ(data::slotItemNumber(edited[0].slot(5)), 33) << "the run goes on from item 30 in number order";
  runInventory("u");
  EXPECT_EQ(bottomRow(keys), "Undone: item slot 2 and 3 more fields of Brannoc");
  data::PartyRecords firstStepOnly = original;
  std::ranges::copy(edited[0].slot(1), firstStepOnly[0].slot(1).begin());
  EXPECT_EQ(state.party.records, firstStepOnly) << "the run is one step";
  runInventory("U");
  EXPECT_EQ(bottomRow(keys), "Undone: item slot 1 of Brannoc");
  EXPECT_EQ(state.party.records, original);
  runInventory(std::string(2, kCtrlR));
  EXPECT_EQ(bottomRow(keys), "Redone: item slot 2 and 3 more fields of Brannoc");
  EXPECT_EQ(state.party.records, edited);
  runInventory(std::string(1, kCtrlR));
  EXPECT_EQ(bottomRow(keys), "Nothing to redo");
}

}  // namespace
}  // namespace sheet
