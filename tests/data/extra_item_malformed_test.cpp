// ItemOthr.DB files a user might have edited by hand: every malformed record is skipped,
// every good record around it still loads, and nothing outside the table is touched.
#include "data/extra_item_database.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace data {
namespace {

// A good record for an item: bytes 1-2 are the item number, then the item number again
// in byte 3 so that entries cannot be mixed up, then 1 to 9.
std::string goodRecord(int item) {
  return "\"Good " + std::to_string(item) + "\", " + std::to_string(item) + " , " + std::to_string(item % 256) +
         " , " + std::to_string(item / 256) + " , " + std::to_string(item % 256) + " , 1 , 2 , 3 , 4 , 5 , 6 , 7 , 8 , 9 \r\n";
}
SlotImage goodImage(int item) {
  return {static_cast<std::uint8_t>(item % 256), static_cast<std::uint8_t>(item / 256),
          static_cast<std::uint8_t>(item % 256), 1, 2, 3, 4, 5, 6, 7, 8, 9};
}
// A record for item 50 with one field given as written.
std::string recordWithField(int field, const std::string& text) {
  std::vector<std::string> fields = {"\"Bad\"", "50", "50", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
  fields[static_cast<std::size_t>(field - 1)] = text;
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? "," : "") + fields[i];
  return line + "\r\n";
}

TEST(ExtraItemMalformed, BadRecordsAreSkippedAndTheGoodOnesAroundThemLoad) {
  struct Case { const char* name; std::string bad; };
  const Case cases[] = {
      {"item number 0", recordWithField(2, "0")},
      {"item number 571", recordWithField(2, "571")},
      {"item number -1", recordWithField(2, "-1")},
      {"item number -32768", recordWithField(2, "-32768")},
      {"item number beyond 16 bits", recordWithField(2, "70000")},
      {"item number beyond 64 bits", recordWithField(2, "99999999999999999999999")},
      {"item number in words", recordWithField(2, "fifty")},
      {"item number empty", recordWithField(2, "")},
      {"a byte of 256", recordWithField(7, "256")},
      {"a byte of -1", recordWithField(14, "-1")},
      {"a byte with a fraction", recordWithField(5, "1.5")},
      {"a byte with trailing text", recordWithField(3, "50x")},
      {"a byte in hex", recordWithField(9, "0x1F")},
      {"an empty byte", recordWithField(12, "")},
      {"a byte of letters", recordWithField(4, "zero")},
      {"a byte with NULs after its digits", recordWithField(6, std::string("3\0\0", 3))},
      {"an item number with a NUL after its digits", recordWithField(2, std::string("50\0", 3))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExtraItemDatabase db;
    // 256 and 512 have a low byte of 0: present all the same.
    const SkippedRecords skipped = db.loadText(goodRecord(1) + goodRecord(49) + c.bad + goodRecord(51) +
                                               goodRecord(256) + goodRecord(512) + goodRecord(570));
    EXPECT_EQ(skipped.count, 1);
    for (const int item : {1, 49, 51, 256, 512, 570}) EXPECT_EQ(db.entry(item), goodImage(item)) << "item " << item;
    EXPECT_FALSE(db.entry(50));
    for (int item = 2; item < 570; ++item) {
      if (item != 49 && item != 51 && item != 256 && item != 512) {
        EXPECT_FALSE(db.entry(item)) << "item " << item;
      }
    }
  }
}

// The top of the byte range next to the refused 256, in the first, a middle and the
// last byte.
TEST(ExtraItemMalformed, AByteOf255Loads) {
  struct Case { const char* name; int field; };
  const Case cases[] = {{"byte 1", 3}, {"byte 5", 7}, {"byte 12", 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExtraItemDatabase db;
    db.loadText(recordWithField(c.field, "255"));
    ASSERT_TRUE(db.entry(50));
    EXPECT_EQ(db.entry(50)->at(static_cast<std::size_t>(c.field - 3)), 255);
  }
}

TEST(ExtraItemMalformed, LayoutsThatStillReadAsRecords) {
  struct Case { const char* name; std::string text; };
  const Case cases[] = {
      {"blank lines before, between and after", "\r\n\r\n" + goodRecord(7) + "\r\n\r\n" + goodRecord(8) + "\r\n\r\n"},
      {"LF line ends", "\"a\",7,7,0,7,1,2,3,4,5,6,7,8,9\n\n\"b\",8,8,0,8,1,2,3,4,5,6,7,8,9\n"},
      {"a record split where a comma would be",
       "\"a\", 7 , 7 , 0 , 7 , 1 , 2 , 3\r\n 4 , 5 , 6 , 7 , 8 , 9 \r\n" + goodRecord(8)},
      {"a record split after its comma",
       "\"a\", 7 , 7 , 0 , 7 , 1 , 2 , 3 ,\r\n 4 , 5 , 6 , 7 , 8 , 9 \r\n" + goodRecord(8)},
      {"a record over fourteen lines", "\"a\"\r\n7\r\n7\r\n0\r\n7\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n" +
                                          goodRecord(8)},
      {"two records on one line", "\"a\",7,7,0,7,1,2,3,4,5,6,7,8,9,\"b\",8,8,0,8,1,2,3,4,5,6,7,8,9\r\n"},
      {"commas inside the quoted name", "\"Sword, +2, cursed\", 7 , 7 , 0 , 7 , 1 , 2 , 3 , 4 , 5 , 6 , 7 , 8 , 9 \r\n" +
                                            goodRecord(8)},
      {"a name without quotes", "Plain name, 7 , 7 , 0 , 7 , 1 , 2 , 3 , 4 , 5 , 6 , 7 , 8 , 9 \r\n" + goodRecord(8)},
      {"an end-of-file mark", goodRecord(7) + goodRecord(8) + "\x1a"},
      {"tabs before fields", "\"a\",\t7,\t7,\t0,\t7,\t1,\t2,\t3,\t4,\t5,\t6,\t7,\t8,\t9\r\n" + goodRecord(8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExtraItemDatabase db;
    db.loadText(c.text);
    EXPECT_EQ(db.entry(7), goodImage(7));
    EXPECT_EQ(db.entry(8), goodImage(8));
  }
}

TEST(ExtraItemMalformed, TheLaterOfTwoRecordsForAnItemWins) {
  ExtraItemDatabase db;
  db.loadText(goodRecord(12) + "\"again\", 12 , 12 , 0 , 99 , 1 , 2 , 3 , 4 , 5 , 6 , 7 , 8 , 9 \r\n");
  EXPECT_EQ(db.entry(12), (SlotImage{12, 0, 99, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // A later bad record for the item leaves the earlier good one in place.
  db.loadText(recordWithField(2, "12").replace(recordWithField(2, "12").find(",50,0,"), 6, ",12,0,") +
              recordWithField(7, "300"));
  EXPECT_EQ(db.entry(50), std::nullopt);
  EXPECT_EQ(db.entry(12)->at(2), 1) << "the record with field 2 = 12 is good and replaces it";
}

TEST(ExtraItemMalformed, AFileThatEndsInsideARecordKeepsTheRecordsBeforeIt) {
  const std::string whole = goodRecord(20) + goodRecord(21);
  const std::size_t secondStart = goodRecord(20).size();
  // Every cut inside the second record, including inside its quoted name.
  for (std::size_t cut = secondStart + 1; cut < whole.size() - 3; ++cut) {
    SCOPED_TRACE("cut after " + std::to_string(cut) + " characters");
    ExtraItemDatabase db;
    db.loadText(whole.substr(0, cut));
    EXPECT_EQ(db.entry(20), goodImage(20));
    EXPECT_FALSE(db.entry(21));
  }
  ExtraItemDatabase unclosed;
  unclosed.loadText(goodRecord(20) + "\"never closed, 21 , 21 , 0 , 1 , 2 , 3 , 4 , 5 , 6 , 7 , 8 , 9 , 10\r\n");
  EXPECT_EQ(unclosed.entry(20), goodImage(20));
  EXPECT_FALSE(unclosed.entry(21));
}

TEST(ExtraItemMalformed, ReloadingKeepsEntriesTheFileNoLongerHolds) {
  ExtraItemDatabase db;
  db.loadText(goodRecord(30));
  db.loadText(goodRecord(31) + recordWithField(2, "30x"));
  EXPECT_EQ(db.entry(30), goodImage(30));
  EXPECT_EQ(db.entry(31), goodImage(31));
}

// Damaged copies of a good file, loaded from disk: under the sanitizers any read or
// write out of bounds fails the run. Whatever loads must be a whole record's bytes.
TEST(ExtraItemMalformed, DamagedFilesNeverCrashTheLoad) {
  std::string good;
  for (const int item : {1, 12, 99, 256, 300, 569, 570}) good += goodRecord(item);
  const test_support::TempDir dir{"xdb"};
  const auto file = dir / "ItemOthr.DB";
  std::mt19937 rng(20261220);  // fixed: the same damage on every run
  const std::string alphabet = "0123456789 ,\"\r\n-x\x1a\t";
  for (int round = 0; round < 300; ++round) {
    std::string damaged = good;
    const int edits = 1 + static_cast<int>(rng() % 8);
    for (int e = 0; e < edits; ++e) {
      const std::size_t at = rng() % damaged.size();
      switch (rng() % 3) {
        case 0: damaged[at] = alphabet[rng() % alphabet.size()]; break;
        case 1: damaged.erase(at, 1 + rng() % 10); break;
        default: damaged.insert(at, 1, alphabet[rng() % alphabet.size()]); break;
      }
      if (damaged.empty()) damaged.push_back(',');
    }
    test_support::writeFileBytes(file, {damaged.begin(), damaged.end()});
    ExtraItemDatabase db;
    ASSERT_TRUE(db.load(file));
    for (int item = 1; item <= data::kItemCount; ++item) {
      if (const auto entry = db.entry(item)) {
        EXPECT_TRUE(entry->at(0) != 0 || entry->at(1) != 0) << "round " << round << ", item " << item;
      }
    }
    EXPECT_FALSE(db.entry(0));
    EXPECT_FALSE(db.entry(571));
  }
}

}  // namespace
}  // namespace data
