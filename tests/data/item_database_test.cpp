#include "data/item_database.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "console/code_page_437.h"
#include "support/scenario_file.h"
#include "support/temp_dir.h"

namespace data {
namespace {

TEST(ItemDatabase, NamesEndAtTheFirstZeroAndArePadded) {
  const test_support::TempDir dir("items");
  test_support::ScenarioFile file;
  file.setName(1, std::string_view("Short\0junk", 10));
  file.setName(2, "TwentyCharactersLong");
  file.setByte(3, 1, 'x');  // first byte zero: a blank name
  file.setName(0, "record zero");
  file.setByte(5, 56, 14);
  file.setByte(5, 52, 0x01);
  file.setByte(5, 53, 0x04);
  ItemDatabase items;
  ASSERT_TRUE(items.load(file.writeTo(dir / "SCENARIO.DBS")));
  EXPECT_EQ(items.itemName(1), "Short               ");
  EXPECT_EQ(items.itemName(2), "TwentyCharactersLong");
  EXPECT_EQ(items.itemName(3), std::string(20, ' '));
  EXPECT_EQ(items.itemName(0), std::string(20, '\xFA'));
  EXPECT_EQ(items.itemName(571), cp437::fromUtf8("■ Wierd Item D00D! ■"));
  EXPECT_EQ(items.category(5), 14);
  EXPECT_EQ(items.raceMask(5), 0x0401);
  EXPECT_TRUE(ItemDatabase::mayUse(items.raceMask(5), 0));
  EXPECT_TRUE(ItemDatabase::mayUse(items.raceMask(5), 10));
  EXPECT_FALSE(ItemDatabase::mayUse(items.raceMask(5), 1));
}

TEST(ItemDatabase, MissingOrShortFilesLeaveZeroRecords) {
  const test_support::TempDir dir("items");
  ItemDatabase items;
  EXPECT_FALSE(items.load("/nonexistent/SCENARIO.DBS"));
  EXPECT_EQ(items.itemName(10), std::string(20, ' '));
  EXPECT_EQ(items.itemName(0), std::string(20, '\xFA'));

  test_support::ScenarioFile file;
  file.setName(1, "Half");
  file.cutTo(kItemTableOffset + kItemRecordSize + 30);
  ASSERT_TRUE(items.load(file.writeTo(dir / "SCENARIO.DBS")));
  EXPECT_EQ(items.itemName(1), "Half                ");
  EXPECT_EQ(items.category(2), 0);
}

}  // namespace
}  // namespace data
