#include "data/item_database.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// A copy keeps the table it was made with when the original loads another file, and a
// load of a file that is gone leaves every record zero, whatever was loaded before.
TEST(ItemDatabase, CopiesKeepTheirTableAndAMissingFileClearsIt) {
  const test_support::TempDir dir("items");
  test_support::ScenarioFile first;
  first.setName(1, "First");
  first.setByte(1, 56, 7);
  test_support::ScenarioFile second;
  second.setName(1, "Second");
  ItemDatabase items;
  ASSERT_TRUE(items.load(first.writeTo(dir / "FIRST.DBS")));
  const ItemDatabase copy = items;
  ASSERT_TRUE(items.load(second.writeTo(dir / "SECOND.DBS")));
  EXPECT_EQ(items.itemName(1), "Second              ");
  EXPECT_EQ(copy.itemName(1), "First               ");
  EXPECT_EQ(copy.category(1), 7);

  EXPECT_FALSE(items.load(dir / "GONE.DBS"));
  EXPECT_EQ(items.itemName(1), std::string(20, ' '));
  EXPECT_EQ(items.itemName(0), std::string(20, '\xFA'));
  EXPECT_EQ(items.category(1), 0);
  EXPECT_EQ(copy.itemName(1), "First               ");
}

// A disk that hands a read over in pieces, as network file systems may: the table is
// still read whole, each piece after the one before.
TEST(ItemDatabase, ATableReadInPiecesIsWhole) {
  struct PieceByPiece : console::FileCalls {
    ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) override {
      return FileCalls::pread(fd, buffer, std::min<std::size_t>(count, 1000), offset);
    }
  } calls;
  const test_support::TempDir dir("items");
  test_support::ScenarioFile file;
  file.setName(1, "First");
  file.setName(300, "Middle");
  file.setName(570, "Last");
  ItemDatabase items;
  ASSERT_TRUE(items.load(file.writeTo(dir / "SCENARIO.DBS"), calls));
  EXPECT_EQ(items.itemName(1), "First               ");
  EXPECT_EQ(items.itemName(300), "Middle              ");
  EXPECT_EQ(items.itemName(570), "Last                ");
}

}  // namespace
}  // namespace data
