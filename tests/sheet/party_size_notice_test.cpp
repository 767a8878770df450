// A load at party size 4 whose first records do not look like characters: the sheet's
// bottom rows suggest the size that fits, and nothing changes the size by itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console/scripted_backend.h"
#include "sample_game.h"
#include "sheet/sheet_loop.h"
#include "state/editor_state.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace sheet {
namespace {

TEST(PartySizeNotice, TheSheetSuggestsTheSizeThatFits) {
  const test_support::TempDir temp{"hint"};
  sample::writeSampleGame(temp.path());
  const auto file = temp.path() / "GAME1.DBS";
  auto bytes = test_support::readFileBytes(file);
  const std::size_t party = bytes.size() - 4 * 584;
  bytes[party + 568] = 7;  // record 1: sex 7
  test_support::writeFileBytes(file, bytes);

  app::EditorState state;
  state.savedGame.saveFileName = file.string();
  app::loadCharacters(state);
  EXPECT_EQ(state.party.partySize, 4) << "the size stays";
  console::ScriptedBackend keys;
  console::Console con(keys);
  EXPECT_THROW(runSheet(con, state), console::InputClosed);
  const std::string notice = "Record 1 does not look like a character: a party of 3? Press # and 3, or start with --party 3";
  const std::string row24 = keys.shown().rowText(24), row25 = keys.shown().rowText(25);
  EXPECT_EQ(row24.substr(0, row24.find_last_not_of(' ') + 1) + " " + row25.substr(0, row25.find_last_not_of(' ') + 1),
            notice);
  EXPECT_EQ(keys.shown().cell(24, 1).bg, 4) << "in the notice's colours";

  keys.type("#3\r");
  EXPECT_THROW(runSheet(con, state), console::InputClosed);
  EXPECT_EQ(state.party.partySize, 3);
  EXPECT_EQ(keys.shown().rowText(25), std::string(80, ' ')) << "at the size that fits, no notice";
}

}  // namespace
}  // namespace sheet
