// The extra item database: the last record for an item wins, records may span lines,
// and the file is read as a stream.
#include "data/extra_item_database.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace data {
namespace {

TEST(ExtraItemDatabase, LaterRecordsWinAndLineBreaksDoNotMatter) {
  ExtraItemDatabase db;
  db.loadText(
      "\"Old Blade, rusty    \", 12 , 12 , 0 , 30 , 0 , 1 , 3 , 1 , 128 , 0 , 0 , 0 , 2 \r\n"
      "\"Old Blade           \", 12 , 12 , 0 , 31 , 0 , 1 , 3 , 1 , 128 , 0 , 0 , 0 , 3 \r\n"
      "\"Split               \", 40 , 13 , 0 , 1 , 2 , 3 , 4 ,\r\n 5 , 6 , 7 , 8 , 9 , 10 \r\n"
      "\"Zero                \", 41 , 0 , 0 , 1 , 2 , 3 , 4 , 5 , 6 , 7 , 8 , 9 , 10 \r\n"
      "\"Out of range        \", 600 , 88 , 2 , 1 , 2 , 3 , 4 , 5 , 6 , 7 , 8 , 9 , 10 \r\n"
      "\"Bad byte            \", 42 , 42 , 0 , 300 , 2 , 3 , 4 , 5 , 6 , 7 , 8 , 9 , 10 \r\n"
      "\r\n");
  ASSERT_TRUE(db.entry(12));
  EXPECT_EQ(db.entry(12)->at(2), 31);
  EXPECT_EQ(db.entry(12)->at(11), 3);
  ASSERT_TRUE(db.entry(40));
  EXPECT_EQ(db.entry(40)->at(0), 13);  // bytes 1-2 say item 13: they are kept as stored
  EXPECT_EQ(db.entry(40)->at(11), 10);
  EXPECT_FALSE(db.entry(41)) << "bytes 1 and 2 both zero count as absent";
  EXPECT_FALSE(db.entry(42));
  EXPECT_FALSE(db.entry(0));
  EXPECT_FALSE(db.entry(571));
}

TEST(ExtraItemDatabase, AnUnfinishedLastRecordIsIgnored) {
  ExtraItemDatabase db;
  db.loadText("\"A\", 5 , 5 , 0 , 1 , 2 \r\n");
  EXPECT_FALSE(db.entry(5));
}

// The file read from disk, a record at a time: blank lines between records, and a
// line of junk too long to keep, cost the records after them nothing.
TEST(ExtraItemDatabase, TheFileIsReadAsAStream) {
  const test_support::TempDir temp("extra");
  const std::filesystem::path file = temp.path() / "ItemOthr.DB";
  {
    std::ofstream out(file, std::ios::binary);
    out << "\"A\", 5 , 5 , 0 , 1 , 2 , 3 , 4 , 5 , 6 , 7 , 8 , 9 , 10 \r\n\r\n\r\n";
    out << std::string(3'000'000, 'j') << "\r\n";
    for (int i = 0; i < 12; ++i) out << "0,";  // the junk was the name; its item is 0
    out << "0\r\n\"B\", 6 , 6 , 0 , 1 , 2 , 3 , 4 , 5 , 6 , 7 , 8 , 9 , 11 \r\n";
  }
  ExtraItemDatabase db;
  ASSERT_TRUE(db.load(file));
  ASSERT_TRUE(db.entry(5));
  EXPECT_EQ(db.entry(5)->at(11), 10);
  ASSERT_TRUE(db.entry(6));
  EXPECT_EQ(db.entry(6)->at(11), 11);
  EXPECT_FALSE(db.load(temp.path() / "NONE.DB"));
}

}  // namespace
}  // namespace data
