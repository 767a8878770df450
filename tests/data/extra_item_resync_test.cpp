// ItemOthr.DB after hand edits and later C commands: a record with a field missing or
// one too many costs no other record, and the load says what it skipped and where.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "data/extra_item_append.h"
#include "data/extra_item_database.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace data {
namespace {

// A one-line record for an item: bytes 1-2 the item number, byte 3 the item again, so
// entries cannot be mixed up, then 1 to 9.
std::string record(int item) {
  // Fourteen fields in all: the name, the item number and twelve bytes. The low byte comes first,
  // so item 8 gives 8 , 0 and then 8 again before 1 to 9.
  std::string line = "\"Item " + std::to_string(item) + "\", " + std::to_string(item);
  for (const int b : {item % 256, item / 256, item % 256, 1, 2, 3, 4, 5, 6, 7, 8, 9}) {
    line += " , " + std::to_string(b);
  }
  return line + " \r\n";
}
// What a load must hold for record(item): the twelve bytes alone, without the name and number in
// front. The two functions have to change together, or good records would compare as wrong.
SlotImage image(int item) {
  return {static_cast<std::uint8_t>(item % 256), static_cast<std::uint8_t>(item / 256),
          static_cast<std::uint8_t>(item % 256), 1, 2, 3, 4, 5, 6, 7, 8, 9};
}
// The record of an item with its last byte taken off, or with extra fields behind it.
std::string recordShort(int item) {
  std::string line = record(item);
  // rfind stops at the comma before the last byte, so thirteen fields remain. The cut takes the
  // line end with it, which is why CR LF is put back.
  return line.substr(0, line.rfind(',')) + "\r\n";
}
std::string recordWithExtra(int item, const std::string& extra) {
  std::string line = record(item);
  return line.substr(0, line.size() - 2) + "," + extra + "\r\n";
}

// Bytes 1 and 2 are 12 and 0, so under whatever name it is copied the record belongs to item 12,
// which no case uses for a record of its own.
const SlotImage kCopied = {12, 0, 30, 0, 1, 3, 1, 128, 0, 0, 0, 2};

struct Case {
  const char* name;
  std::string text;                      // the file as the user left it
  std::vector<std::string> copiedNames;  // a C command for each, copying kCopied
  std::vector<int> loaded;               // items whose own record loads
  std::vector<int> absent;
  SkippedRecords skipped;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a failing row is printed as raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class ExtraItemResync : public ::testing::TestWithParam<Case> {
 protected:
  const test_support::TempDir dir{"resync"};
  const std::filesystem::path file = dir / "ItemOthr.DB";
};

TEST_P(ExtraItemResync, EveryGoodRecordLoads) {
  const Case& c = GetParam();
  test_support::writeFileBytes(file, {c.text.begin(), c.text.end()});
  // The text has to be in place first, so that the first append meets whatever unfinished line the
  // case leaves.
  for (const std::string& name : c.copiedNames) appendExtraRecord(file, kCopied, name);
  ExtraItemDatabase db;
  const auto skipped = db.load(file);
  ASSERT_TRUE(skipped);
  EXPECT_EQ(skipped->count, c.skipped.count);
  EXPECT_EQ(skipped->firstLine, c.skipped.firstLine);
  for (const int item : c.loaded) EXPECT_EQ(db.entry(item), image(item)) << "item " << item;
  for (const int item : c.absent) EXPECT_FALSE(db.entry(item)) << "item " << item;
  if (!c.copiedNames.empty()) {
    EXPECT_EQ(db.entry(12), kCopied) << "the record C wrote";
  }
}

const Case kCases[] = {
    {"a field short", record(7) + recordShort(8) + record(9) + record(10), {}, {7, 9, 10}, {8}, {1, 2}},
    {"a field short on the last line", record(7) + recordShort(8), {}, {7}, {8}, {1, 2}},
    {"a field short in a record split over lines",
     record(7) + "\"Item 8\", 8 , 8 , 0 ,\r\n 8 , 1 , 2\r\n" + record(9), {}, {7, 9}, {8}, {1, 2}},
    {"a field too many", record(7) + recordWithExtra(8, " 99 ") + record(9), {}, {7, 8, 9}, {}, {1, 2}},
    {"three fields too many on two lines",
     record(7) + recordWithExtra(8, " 1 , 2") + record(9) + recordWithExtra(10, "x") + record(11), {},
     {7, 8, 9, 10, 11}, {}, {2, 2}},
    {"a field too many before a name without quotes",
     record(7) + recordWithExtra(8, " 99 ") + "Item 9, 9 , 9 , 0 , 9 , 1 , 2 , 3 , 4 , 5 , 6 , 7 , 8 , 9 \r\n", {},
     {7, 8, 9}, {}, {1, 2}},
    {"fields left over on a record's line never make a record",
     recordWithExtra(7, " 9 , 9 , 0 , 9 , 1 , 2 , 3 , 4 , 5 , 6 , 7 , 8 , 9 , 10") + record(10), {}, {7, 10}, {9},
     {1, 1}},
    {"a record cut at the end followed by C", record(7) + "\"Cut\", 8 , 8 , 0 , 1", {"Copied Blade        "}, {7},
     {8}, {1, 2}},
    {"a record cut after a comma followed by C", record(7) + "\"Cut\", 8 , 8 ,", {"Copied Blade        "}, {7},
     {8}, {1, 2}},
    {"a record cut inside its name followed by C", record(7) + "\"Brass Ke", {"Copied Blade        "}, {7}, {8},
     {1, 2}},
    {"a record cut at the end followed by two C", record(7) + record(8) + "\"Cut\", 9",
     {"Copied Blade        ", "Copied Again        "}, {7, 8}, {9}, {1, 3}},
    {"a name with a double quote written by C", record(7), {"The \"Big, Bad\" One  ", "Plain Name          "},
     {7}, {}, {0, 0}},
    {"names without quotes, one record a line",
     "Item 7, 7 , 7 , 0 , 7 , 1 , 2 , 3 , 4 , 5 , 6 , 7 , 8 , 9 \r\n"
     "Item 8, 8 , 8 , 0 , 8 , 1 , 2 , 3 , 4 , 5 , 6 , 7 , 8 , 9 \r\n",
     {}, {7, 8}, {}, {0, 0}},
    {"items outside the table and bad bytes count as skipped",
     record(7) + "\"None\", 0 , 0 , 0 , 0 , 1 , 2 , 3 , 4 , 5 , 6 , 7 , 8 , 9\r\n" + record(8) +
         "\"Bad\", 9 , 9 , 0 , 300 , 1 , 2 , 3 , 4 , 5 , 6 , 7 , 8 , 9\r\n",
     {}, {7, 8}, {9}, {2, 2}},
    {"lines are counted across blank lines and split records",
     "\r\n\r\n" + record(7) + "\"Item 8\"\r\n8\r\n8\r\n0\r\n8\r\n1,2,3,4,5,6,7,8,9\r\n\n\r" + recordShort(9) + record(10),
     {}, {7, 8, 10}, {9}, {1, 12}},
};

INSTANTIATE_TEST_SUITE_P(HandEdits, ExtraItemResync, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& row) {
                           std::string name;
                           for (const char* p = row.param.name; *p; ++p) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, so "a field short" becomes afieldshort. Two rows that differ
                             // only in dropped characters would get the same name, which it
                             // refuses. The cast keeps isalnum from being given a negative value.
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           }
                           return name;
                         });

// The name C writes stands between two quotes; one inside it would end the field early.
TEST(ExtraRecordLine, ADoubleQuoteInTheNameIsWrittenAsAnApostrophe) {
  const std::string line = extraRecordLine(kCopied, "The \"Big\" One       ");
  // A quote, the twenty characters of the name and the closing quote make 22. Each inner quote is
  // swapped for a single character, so the line keeps its length of 81.
  EXPECT_EQ(line.substr(0, 22), "\"The 'Big' One       \"");
  EXPECT_EQ(line.size(), 81u);
}

TEST(SkippedRecordsNotice, SaysHowManyAndWhereTheFirstWas) {
  EXPECT_EQ(skippedRecordsNotice("ItemOthr.DB", {2, 5}), "ItemOthr.DB: 2 records skipped, the first at line 5");
  EXPECT_EQ(skippedRecordsNotice("ItemOthr.DB", {1, 3}), "ItemOthr.DB: 1 record skipped, at line 3");
  EXPECT_EQ(skippedRecordsNotice("ItemOthr.DB", {}), "");
}

}  // namespace
}  // namespace data
