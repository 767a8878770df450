// The built-in tables: the Index order and its inverse, the skill groups and names, the
// race and class names, and the command-line name as start-up takes it.
#include "state/tables.h"

#include <gtest/gtest.h>

#include "app/start_up.h"

namespace app {
namespace {

// Checks the lookup tables and the name trimming by fixed expected values and by round trips. The
// first two tests go from position to item and back, first on the bare permutation, then through
// the order that can be switched between Index and item-number sequence. The later tests probe the
// edges: the numbers just past the last race and class, and a command tail of blanks alone.
TEST(IndexOrder, IsAPermutationWithItsInverse) {
  const IndexOrder order;
  for (int p = 1; p <= data::kItemCount; ++p) {
    ASSERT_EQ(order.positionOfItem(order.itemAtPosition(p)), p) << "position " << p;
  }
  EXPECT_EQ(order.itemAtPosition(3), 36);
  EXPECT_EQ(order.positionOfItem(36), 3);
  EXPECT_EQ(order.itemAtPosition(570), 382);
}

// Item 36 stands at position 3 of the Index order; item 3 at position 6.
TEST(ItemOrder, MapsPositionsBothWaysInEitherOrder) {
  const IndexOrder index;
  struct Case {
    const char* name;
    bool byIndex;
    int position;
    int item;
  };
  const Case cases[] = {
      {"index order", true, 3, 36},
      {"index order, last position", true, 570, 382},
      {"item-number order", false, 3, 3},
      {"item-number order, last position", false, 570, 570},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ItemOrder order(index, c.byIndex);
    EXPECT_EQ(order.byIndex(), c.byIndex);
    EXPECT_EQ(order.itemAt(c.position), c.item);
    EXPECT_EQ(order.positionOf(c.item), c.position);
    EXPECT_EQ(order.switched().byIndex(), !c.byIndex);
    EXPECT_EQ(order.switched().switched().itemAt(c.position), c.item);
  }
  // Switching moves an item to its place in the other order: item 36 goes from position 3 to 36,
  // item 3 from position 3 to 6.
  EXPECT_EQ(ItemOrder(index, true).switched().positionOf(36), 36);
  EXPECT_EQ(ItemOrder(index, false).switched().positionOf(3), 6);
}

TEST(SkillTable, GroupsNumberTheSkillsInOrder) {
  EXPECT_EQ(SkillTable::firstSkillOf(1), 1);
  EXPECT_EQ(SkillTable::firstSkillOf(3), 19);
  // Starts at 19 and 25 give group 3 the six skills 19 to 24.
  EXPECT_EQ(SkillTable::firstSkillOf(4), 25);
  EXPECT_EQ(SkillTable::skillName(34), "Kirijutsu");
  for (auto name : SkillTable::names) EXPECT_LE(name.size(), 12u) << name;
  EXPECT_EQ(raceName(10), "Mook");
  EXPECT_EQ(raceName(11), "");
  EXPECT_EQ(raceName(200), "");
  EXPECT_EQ(className(13), "Ninja");
  EXPECT_EQ(className(14), "");
}

TEST(StartUp, CommandLineNameIsTrimmedAndUpperCased) {
  // Each call gets a fresh state, so no name carries over from the case before.
  const auto nameFrom = [](std::string_view commandTail) {
    EditorState state;
    takeSaveFileName(state, commandTail);
    return state.savedGame.saveFileName;
  };
  EXPECT_EQ(nameFrom("   "), "");
  // Only the outer blanks go; the inner one stays part of the name.
  EXPECT_EQ(nameFrom(" saves/game 1.dbs "), "SAVES/GAME 1.DBS");
  EXPECT_EQ(nameFrom("c:\\v7\\quest.dbs"), "C:\\V7\\QUEST.DBS");
}

}  // namespace
}  // namespace app
