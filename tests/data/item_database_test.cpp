#include "data/item_database.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "console/code_page_437.h"
#include "support/temp_dir.h"

namespace data {
namespace {

namespace fs = std::filesystem;

fs::path writeScenario(const test_support::TempDir& dir, const std::vector<std::uint8_t>& bytes) {
  const fs::path path = dir / "SCENARIO.DBS";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::uint8_t* record(std::vector<std::uint8_t>& file, int n) {
  return file.data() + kItemTableOffset + kItemRecordSize * n;
}

TEST(ItemDatabase, NamesEndAtTheFirstZeroAndArePadded) {
  const test_support::TempDir dir("items");
  std::vector<std::uint8_t> file(kItemTableOffset + kItemRecordSize * kItemRecordCount, 0);
  std::memcpy(record(file, 1), "Short\0junk", 10);
  std::memcpy(record(file, 2), "TwentyCharactersLong", 20);
  record(file, 3)[1] = 'x';  // first byte zero: a blank name
  std::memcpy(record(file, 0), "record zero", 11);
  record(file, 5)[56] = 14;
  record(file, 5)[52] = 0x01;
  record(file, 5)[53] = 0x04;
  ItemDatabase items;
  ASSERT_TRUE(items.load(writeScenario(dir, file)));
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

  std::vector<std::uint8_t> file(kItemTableOffset + kItemRecordSize + 30, 0);
  std::memcpy(record(file, 1), "Half", 4);
  ASSERT_TRUE(items.load(writeScenario(dir, file)));
  EXPECT_EQ(items.itemName(1), "Half                ");
  EXPECT_EQ(items.category(2), 0);
}

}  // namespace
}  // namespace data
