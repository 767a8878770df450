// F1 on every screen: the key reference lists the screen's own key table, and the key
// that ends it leaves the screen as it stood, cell for cell, print position included.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "browser/item_browser.h"
#include "chooser/file_chooser.h"
#include "chooser/save_file_list.h"
#include "console/key_reference.h"
#include "help/help_pages.h"
#include "inventory/inventory_editor.h"
#include "sheet/point_commands.h"
#include "sheet/record_view.h"
#include "sheet/save_exit_menu.h"
#include "sheet/sheet_loop.h"
#include "sheet/skill_editor.h"
#include "state/editor_state.h"
#include "support/changed_cells.h"
#include "support/recording_backend.h"
#include "support/scenario_file.h"
#include "support/shown_keys.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
namespace scan = console::scan;

class KeyReferenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = fs::current_path();
    fs::current_path(temp.path());
    for (const char* file : {"GAME1.DBS", "GAME2.DBS", "GAME3.DBS"}) std::ofstream(file) << std::string(584 * 4, 'x');
    items.loadInto(state.catalogue.items);
  }
  void TearDown() override { fs::current_path(previous); }

  test_support::TempDir temp{"keyref"};
  fs::path previous;
  test_support::ScenarioFile items;
  app::EditorState state;
  test_support::RecordingBackend keys;
  console::Console con{keys};
};

struct Case {
  const char* screen;
  // Moves before F1, so the cursor and highlight are somewhere of their own.
  std::uint8_t moveScan;
  std::function<void(console::Console&, app::EditorState&)> open;
  std::function<void(const console::Screen&)> expectListed;
};

template <typename Context>
std::function<void(const console::Screen&)> listing(std::span<const console::KeyBinding<Context>> table) {
  return [table](const console::Screen& page) { test_support::expectReferenceListsTheTable(table, page); };
}

// The screens that read characters have no cursor keys: their move is none (scan 0).
const Case kCases[] = {
    {"sheet", 0, sheet::runSheet, listing(sheet::sheetCommands())},
    {"save/exit menu", 0, sheet::runSaveExitMenu, listing(sheet::saveMenuKeys())},
    {"realm question", 0,
     [](console::Console& con, app::EditorState& state) { sheet::editSpellPoints(con, state.party.current()); },
     listing(sheet::realmQuestionKeys())},
    {"skill menu", 0,
     [](console::Console& con, app::EditorState& state) { sheet::editSkills(con, state.party.current()); },
     listing(sheet::skillMenuKeys())},
    {"help pager", 0, [](console::Console& con, app::EditorState&) { sheet::showHelp(con, "ITEMOTHR.DB"); },
     listing(sheet::helpPagerKeys())},
    {"record view", scan::kDown, sheet::runRecordView, listing(sheet::recordViewKeys())},
    {"inventory editor", scan::kDown,
     [](console::Console& con, app::EditorState& state) { inventory::runInventoryEditor(con, state); },
     listing(inventory::inventoryCommands())},
    {"item browser", scan::kDown,
     [](console::Console& con, app::EditorState& state) { browser::browseItems(con, state.catalogue, state.itemList, state.party.current(), data::kItemCount); },
     listing(browser::browserKeys())},
    {"file chooser", scan::kDown,
     [](console::Console& con, app::EditorState& state) {
       chooser::SaveFileNames names = chooser::buildSaveFileList(state);
       chooser::chooseSaveFile(con, state, names, 1, chooser::WhenEmpty::kEndProgram);
     },
     listing(chooser::chooserKeys())},
};

// Up ends the reference: an extended key, so a scan code left behind would show as a
// command of the screen (H on the sheet) or a cursor move.
TEST_F(KeyReferenceTest, F1ListsTheScreensKeysAndAnyKeyGivesTheScreenBackAsItStood) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.screen);
    keys.screens.clear();
    if (c.moveScan != 0) keys.pressExtended(c.moveScan);
    keys.pressExtended(scan::kF1).pressExtended(scan::kUp);
    EXPECT_THROW(c.open(con, state), console::InputClosed);
    ASSERT_GE(keys.screens.size(), 3u);
    const console::Screen& before = keys.screens[keys.screens.size() - 3];
    const console::Screen& page = keys.screens[keys.screens.size() - 2];
    const console::Screen& after = keys.screens.back();
    EXPECT_EQ(test_support::shownText(page, console::key_reference_row::kTitle).find(console::kKeyReferenceTitle), 2u);
    c.expectListed(page);
    EXPECT_TRUE(test_support::changedCells(before, after).empty());
    EXPECT_EQ(after.row(), before.row());
    EXPECT_EQ(after.column(), before.column());
    EXPECT_EQ(after.foreground(), before.foreground());
    EXPECT_EQ(after.background(), before.background());
  }
}

}  // namespace
