#include "data/extra_item_database.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace data
