// What the key references (F1) say of a key is what the key does: each row takes the
// note of one key from its screen's table, the note as it should read, and runs the key
// on a sample game to show the note true.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "browser/item_browser.h"
#include "chooser/file_chooser.h"
#include "chooser/save_file_list.h"
#include "inventory/inventory_editor.h"
#include "sample_game.h"
#include "sheet/point_commands.h"
#include "sheet/sheet_loop.h"
#include "sheet/skill_editor.h"
#include "state/editor_state.h"
#include "support/recording_backend.h"
#include "support/scenario_file.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
namespace scan = console::scan;
using data::Attribute;
using data::CharacterRecord;
using data::Realm;

// The first row with this key gives its note, as a view of the text rather than a copy. A key
// without a row gives "(no row)", so a key dropped from its table fails the comparison with
// readable text.
template <typename Context>
std::string_view noteOf(std::span<const console::KeyBinding<Context>> table, console::KeyCode key) {
  for (const auto& row : table) {
    if (row.key == key) return row.note;
  }
  return "(no row)";
}

// The sample game in the current directory, GAME1.DBS loaded with a party of four, and
// an item table where items 5 and 100 are of category 7, the rest of category 0, and
// item 40 is the one sword.
class KeyNotes {
 public:
  // Members are initialised before this body runs, so previous already holds the old directory
  // when the path changes. The change comes before the sample is written, since "." and the bare
  // file names are resolved against it. The save file name stands before loadCharacters reads the
  // party, and the item changes stand before loadInto carries them to the catalogue.
  KeyNotes() {
    fs::current_path(temp.path());
    sample::writeSampleGame(".");
    state.savedGame.saveFileName = "GAME1.DBS";
    app::loadCharacters(state);
    items.setCategory(5, 7);
    items.setCategory(100, 7);
    items.setName(40, "Broad Sword");
    items.loadInto(state.catalogue.items);
  }
  // A destructor's body runs before its members are destroyed, so the process has left the
  // temporary directory by the time temp goes.
  ~KeyNotes() { fs::current_path(previous); }

  // Follows the party's current index, whereas slotByte reads records[0]: the two speak of one
  // character as long as the first is the current one, as it is after loading.
  CharacterRecord& character() { return state.party.current(); }
  // The typed keys are the whole script: once they run out the input ends, and InputClosed is the
  // expected way out. A script that made the sheet return by itself would fail here. What the keys
  // changed stays in state, so a case can run the sheet again and go on from there.
  void runSheet(const std::string& typed) {
    keys.type(typed);
    EXPECT_THROW(sheet::runSheet(con, state), console::InputClosed);
  }
  void runInventory() { EXPECT_THROW(inventory::runInventoryEditor(con, state), console::InputClosed); }
  void runInventory(const std::string& typed) {
    keys.type(typed);
    runInventory();
  }
  // The item Enter takes after the keys, in the browser opened at position `at`.
  int browse(const std::string& typed, int at) {
    state.itemList.browserPosition = static_cast<std::int16_t>(at);
    // The Enter added here ends the browser with a result, so browse returns where runSheet and
    // runInventory end by exception. With "/sword\r" the first Enter closes the text and this one
    // takes the item found.
    keys.type(typed + "\r");
    const auto result =
        browser::browseItems(con, state.catalogue, state.itemList, character(), data::kItemCount);
    // Leaving without an item gives -1, which is no number that the cases expect.
    return result.accepted ? result.itemNumber : -1;
  }
  // Byte k (1-12) of slot 1 of the current character.
  int slotByte(int k) const { return state.party.records[0].byte(data::offset::kItemArea + k - 1); }
  void setSlotByte(int k, int value) {
    character().setByte(data::offset::kItemArea + k - 1, static_cast<std::uint8_t>(value));
  }
  std::string shownRow(int row) const { return keys.shown().rowText(row); }

  const fs::path previous = fs::current_path();
  const test_support::TempDir temp{"notes"};
  test_support::ScenarioFile items;
  app::EditorState state;
  test_support::RecordingBackend keys;
  console::Console con{keys};
};

// The note is a function, not a text, so its table is searched while the test runs and not while
// kCases is being initialised. expectDone gets a fixture it may change freely.
struct NoteCase {
  const char* what;
  std::function<std::string_view()> note;
  const char* says;
  std::function<void(KeyNotes&)> expectDone;
};

constexpr Attribute kAttributes[] = {Attribute::kStrength, Attribute::kIntelligence, Attribute::kPiety,
                                     Attribute::kVitality, Attribute::kDexterity,    Attribute::kSpeed,
                                     Attribute::kPersonality, Attribute::kKarma};

// The key is captured by value, so the lambda stays good after this function has returned; the
// same holds for the two below.
auto sheetNote(console::KeyCode key) {
  return [key] { return noteOf(sheet::sheetCommands(), key); };
}
auto inventoryNote(console::KeyCode key) {
  return [key] { return noteOf(inventory::inventoryCommands(), key); };
}
auto browserNote(console::KeyCode key) {
  return [key] { return noteOf(browser::browserKeys(), key); };
}

const NoteCase kCases[] = {
    // The sheet.
    {"sheet M", sheetNote('M'), "All attributes to one value",
     [](KeyNotes& t) {
       t.runSheet("M77\r");
       for (Attribute a : kAttributes) EXPECT_EQ(t.character().attribute(a), 77);
     }},
    {"sheet N", sheetNote('N'), "Path that # and F load from",
     [](KeyNotes& t) {
       // The copy puts another game's party under the name of the loaded file. A reload from SAVES
       // then gives game 1's first character, and one from the old place would give game 0's.
       fs::create_directory("SAVES");
       fs::copy_file("QUEST2.DBS", "SAVES/GAME1.DBS");
       t.runSheet("NSAVES\r");
       EXPECT_EQ(t.state.savedGame.saveFile->path(), "GAME1.DBS") << "a save still goes to the file loaded";
       // No answer follows the size here, as nothing has been edited; the next case has an edit to
       // give up and so types a Y.
       t.runSheet("#4\r");
       EXPECT_EQ(t.state.party.records[0], sample::character(1, 1)) << "# loads from the new path";
     }},
    {"sheet #", sheetNote('#'), "Set party size and reload",
     [](KeyNotes& t) {
       t.character().setByte(data::offset::kItemArea, 1);  // an edit, given up at the question
       // Records are counted back from the end of the file: with a party of 2 in a file of four,
       // the first record is character 4 - 2 + 1 = 3.
       t.runSheet("#2\rY");
       EXPECT_EQ(t.state.party.partySize, 2);
       EXPECT_EQ(t.state.party.records[0], sample::character(0, 3)) << "the last two records of the file";
     }},
    {"sheet H", sheetNote('H'), "Set hit points and maximum",
     [](KeyNotes& t) {
       t.runSheet("H40\r");
       EXPECT_EQ(t.character().hitPoints(), 40);
       EXPECT_EQ(t.character().maxHitPoints(), 40);
     }},
    {"sheet L", sheetNote('L'), "Set a realm's spell points",
     [](KeyNotes& t) {
       // A copy taken before the keys, so that the realm not named can be compared with its old
       // points.
       const CharacterRecord before = t.character();
       t.runSheet("LW50\r");
       EXPECT_EQ(t.character().maxSpellPoints(Realm::kWater), 50);
       EXPECT_EQ(t.character().currentSpellPoints(Realm::kWater), 50);
       EXPECT_EQ(t.character().maxSpellPoints(Realm::kFire), before.maxSpellPoints(Realm::kFire));
     }},
    {"realm question", [] { return noteOf(sheet::realmQuestionKeys(), 'E'); }, "Earth points, maximum and current",
     [](KeyNotes& t) {
       t.runSheet("LE60\r");
       EXPECT_EQ(t.character().maxSpellPoints(Realm::kEarth), 60);
       EXPECT_EQ(t.character().currentSpellPoints(Realm::kEarth), 60);
     }},
    {"skill menu R", [] { return noteOf(sheet::skillMenuKeys(), 'R'); }, "The skills already known to one value",
     [](KeyNotes& t) {
       // One skill below the value, one unknown (0) and one above it, so that raising, skipping
       // and lowering each show.
       t.character().setByte(CharacterRecord::skillOffset(1), 5);
       t.character().setByte(CharacterRecord::skillOffset(2), 0);
       t.character().setByte(CharacterRecord::skillOffset(3), 90);
       // A opens the skill menu, R picks the command and 50 with Enter is its value.
       t.runSheet("AR50\r");
       EXPECT_EQ(t.character().skill(1), 50);
       EXPECT_EQ(t.character().skill(2), 0) << "an unknown skill stays unknown";
       EXPECT_EQ(t.character().skill(3), 50) << "a known skill above the value is lowered, not raised";
     }},
    {"skill menu I", [] { return noteOf(sheet::skillMenuKeys(), 'I'); }, "One skill, by its number",
     [](KeyNotes& t) {
       t.runSheet("AI5\r60\r");
       EXPECT_EQ(t.character().skill(5), 60);
     }},

    // The inventory editor.
    {"inventory S", inventoryNote('S'), "Index order or number order",
     [](KeyNotes& t) {
       t.state.itemList.sortByIndex = true;
       // The lower-case letter is typed on purpose: the table lists 'S', and both cases must work.
       t.runInventory("s");
       EXPECT_FALSE(t.state.itemList.sortByIndex);
       EXPECT_NE(t.shownRow(13).find("Sort by Original Number"), std::string::npos) << t.shownRow(13);
     }},
    {"inventory D", inventoryNote('D'), "Debug colours on or off",
     [](KeyNotes& t) {
       t.runInventory("D");
       EXPECT_TRUE(t.state.inventoryCursor.debugMode);
       // The second visit finds the switch as the first left it, so this press turns it off.
       t.runInventory("d");
       EXPECT_FALSE(t.state.inventoryCursor.debugMode);
     }},
    {"inventory Ctrl-N", inventoryNote(console::key::kCtrlN), "Short names, bytes 1 and 2",
     [](KeyNotes& t) {
       t.setSlotByte(1, 44);
       t.setSlotByte(2, 1);
       // Ctrl-N arrives as character 14. Bytes 1 and 2 hold the item number low byte first: 44 + 1
       // * 256 = 300.
       t.runInventory("\x0e");
       EXPECT_EQ(t.keys.shown().cell(3, 3).ch, 174) << "the short-name mark";
       // Eleven characters: the number, a rule, byte 1 in three places, a dot, byte 2 in three
       // places. The blank after each hexadecimal escape also ends it; a digit there would be read
       // as part of the escape.
       EXPECT_EQ(t.shownRow(3).substr(16, 11), "300\xB3 44\xF9  1") << "item 300, then bytes 1 and 2";
     }},
    {"inventory *", inventoryNote('*'), "Byte 8 minus 128, or as is",
     [](KeyNotes& t) {
       t.setSlotByte(8, 130);
       // 130 - 128 = 2 is shown while the stored byte stays 130. The empty run after it opens the
       // editor anew and finds the display back at the stored value.
       t.runInventory("*");
       EXPECT_EQ(t.shownRow(3).substr(53, 3), "  2");
       t.runInventory("");
       EXPECT_EQ(t.shownRow(3).substr(53, 3), "130") << "as stored on the next visit";
     }},
    {"inventory Ins", inventoryNote(console::key::kIns), "Browse from the slot's item",
     [](KeyNotes& t) {
       // In number order a position is the item number itself, so position 36 and item 36 can be
       // compared directly.
       t.state.itemList.sortByIndex = false;
       t.setSlotByte(1, 36);
       t.setSlotByte(2, 0);
       t.keys.pressExtended(scan::kIns).type("\r");
       t.runInventory();
       EXPECT_EQ(t.state.itemList.browserPosition, 36);
       EXPECT_EQ(t.slotByte(1), 36);
     }},
    {"inventory Enter", inventoryNote(console::key::kEnter), "Browse from the last place",
     [](KeyNotes& t) {
       t.state.itemList.sortByIndex = false;
       t.state.itemList.browserPosition = 50;
       // The first Enter opens the browser, the second takes the item it stands on, whatever the
       // slot held before.
       t.runInventory("\r\r");
       EXPECT_EQ(t.slotByte(1), 50);
     }},
    {"inventory /", inventoryNote('/'), "Set any byte of the slot",
     [](KeyNotes& t) {
       t.runInventory("/11\r99\r");
       EXPECT_EQ(t.slotByte(11), 99);
     }},
    {"inventory 7", inventoryNote('7'), "Set byte 7 or 8 of the slot",
     [](KeyNotes& t) {
       t.runInventory("79\r");
       EXPECT_EQ(t.slotByte(7), 9);
     }},
    {"inventory 8", inventoryNote('8'), "Set byte 7 or 8 of the slot",
     [](KeyNotes& t) {
       t.runInventory("8200\r");
       EXPECT_EQ(t.slotByte(8), 200);
     }},
    {"inventory -", inventoryNote('-'), "Previous or next character",
     [](KeyNotes& t) {
       // The index counts from 1, so the keys go 1, 2, 3 and back to 2. A minus that did nothing
       // would leave 3.
       t.runInventory("++-");
       EXPECT_EQ(t.state.party.currentIndex, 2);
     }},
    {"inventory +", inventoryNote('+'), "Previous or next character",
     [](KeyNotes& t) {
       t.runInventory("+");
       EXPECT_EQ(t.state.party.currentIndex, 2);
     }},
    {"inventory C", inventoryNote('C'), "Copy the slot to ItemOthr.DB",
     [](KeyNotes& t) {
       t.setSlotByte(1, 44);
       // Byte 1 alone was set; the expected line also needs the sample's byte 2 to be 0, as 44 + 0
       // * 256 = 44.
       t.runInventory("c");
       std::ifstream file("ItemOthr.DB");
       std::string line, last;
       // Keeps the last line with text. A line holding just a carriage return counts as blank,
       // since getline removes the line feed alone.
       while (std::getline(file, line)) {
         if (!line.empty() && line != "\r") last = line;
       }
       EXPECT_NE(last.find("\", 44 , 44 , 0 ,"), std::string::npos) << "item 44, bytes 1 and 2: " << last;
     }},

    // The item browser.
    {"browser S", browserNote('S'), "Index order or item-number order, the same item kept",
     [](KeyNotes& t) {
       t.state.itemList.sortByIndex = false;
       EXPECT_EQ(t.browse("S", 40), 40);
       EXPECT_TRUE(t.state.itemList.sortByIndex);
       EXPECT_EQ(t.state.itemList.browserPosition, t.state.catalogue.indexOrder.positionOfItem(40));
       // Without this check the case could pass where both orders put item 40 at the same place,
       // which would show nothing of the change.
       EXPECT_NE(t.state.itemList.browserPosition, 40) << "the item's place in Index order";
     }},
    {"browser Tab, number order", browserNote(console::key::kTab),
     "The next category; in number order, the next item of this one",
     [](KeyNotes& t) {
       t.state.itemList.sortByIndex = false;
       EXPECT_EQ(t.browse("\t", 5), 100) << "the next item of category 7";
       EXPECT_EQ(t.browse("\t", 100), 5) << "round to the first";
     }},
    {"browser Tab, Index order", browserNote(console::key::kTab),
     "The next category; in number order, the next item of this one",
     [](KeyNotes& t) {
       t.state.itemList.sortByIndex = true;
       const int at = t.state.catalogue.indexOrder.positionOfItem(5);
       const int next = t.state.catalogue.indexOrder.itemAtPosition(at + 1);
       // If item 100 followed item 5 in Index order, the run of category 7 would go on past next
       // and the expectation below would not hold, so the case stops here.
       ASSERT_NE(next, 100);
       EXPECT_EQ(t.browse("\t", at), next) << "the first item after the run of category 7";
     }},
    {"browser H", browserNote('H'), "The record bytes in hexadecimal or in decimal",
     [](KeyNotes& t) {
       t.items.setPropertyByte(40, 1, 200);
       // setPropertyByte changes the scenario file's data; the catalogue sees it after another
       // load. 200 is C8 in hexadecimal.
       t.items.loadInto(t.state.catalogue.items);
       t.state.itemList.sortByIndex = false;
       t.browse("", 40);
       EXPECT_EQ(t.shownRow(15).substr(56, 4), "200 ") << "property byte 1";
       t.browse("h", 40);
       EXPECT_EQ(t.shownRow(15).substr(56, 4), " C8 ");
     }},
    {"browser W", browserNote('W'), "The full race, sex and class tables, or the compact panel",
     [](KeyNotes& t) {
       t.browse("w", 1);
       EXPECT_TRUE(t.state.itemList.wideView);
       t.browse("W", 1);
       EXPECT_FALSE(t.state.itemList.wideView);
     }},
    {"browser /", browserNote('/'), "Find the next item whose name holds a text",
     [](KeyNotes& t) {
       t.state.itemList.sortByIndex = false;
       EXPECT_EQ(t.browse("/sword\r", 1), 40);
     }},

    // The file chooser.
    {"chooser Tab", [] { return noteOf(chooser::chooserKeys(), console::key::kTab); },
     "Saved games (*.dbs) or every file (*.*)",
     [](KeyNotes& t) {
       chooser::SaveFileNames names = chooser::buildSaveFileList(t.state);
       t.keys.type("\t");
       EXPECT_THROW(chooser::chooseSaveFile(t.con, t.state, names, 1, chooser::WhenEmpty::kKeepSheet),
                    console::InputClosed);
       EXPECT_EQ(t.state.chooserView.fileMask, "*.*");
       bool scenarioListed = false;
       // The chooser refills names in place when the mask changes, so the list built before the
       // key now shows the new mask's files.
       for (const auto& name : names) scenarioListed = scenarioListed || name.diskName == "SCENARIO.DBS";
       EXPECT_TRUE(scenarioListed) << "every file, the game's own too";
     }},
};

TEST(KeyNotes, SayWhatTheirKeysDo) {
  // A failed expectation does not end the loop, and an ASSERT inside a case returns from that
  // case's lambda alone, so the later keys are still tried.
  for (const NoteCase& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.note(), c.says);
    KeyNotes fresh;  // each case on a game and state of its own
    c.expectDone(fresh);
  }
}

}  // namespace
