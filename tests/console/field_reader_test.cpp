// Fields read from a text: commas and line ends, records across lines, and fields too
// long to keep.
#include "console/field_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace console {
namespace {

namespace fs = std::filesystem;

TEST(FieldReader, SplitsAtCommasAndLineEnds) {
  TextInput text = TextInput::ofText("  \"a, b\" , 12 ,x\r\n-3\n");
  FieldReader reader(text);
  EXPECT_EQ(reader.readText(), "a, b");
  EXPECT_EQ(reader.readNumber(), 12);
  EXPECT_EQ(reader.readNumber(), std::nullopt);
  EXPECT_EQ(reader.readNumber(), -3);
  EXPECT_TRUE(reader.atEnd());
}

// A record may be broken after a comma, a quoted field may hold line ends, and blank
// lines between records are no fields.
TEST(FieldReader, FollowsRecordsAcrossLines) {
  TextInput text = TextInput::ofText("\"x\ny\", 1 ,\r\n 2\r\n\r\n\n \"z\" ,3\r\n\x1a");
  FieldReader reader(text);
  EXPECT_FALSE(reader.atEnd());
  EXPECT_EQ(reader.readText(), "x\ny");
  EXPECT_EQ(reader.readNumber(), 1);
  EXPECT_EQ(reader.readNumber(), 2);
  EXPECT_FALSE(reader.atEnd());
  EXPECT_EQ(reader.readText(), "z");
  EXPECT_EQ(reader.readNumber(), 3);
  EXPECT_TRUE(reader.atEnd());
}

// However long a field runs, only its first kLongestField characters are kept; a number
// that long is no number, and the fields after it are read as usual.
TEST(FieldReader, KeepsLongFieldsShort) {
  const std::string huge(1'000'000, '7');
  TextInput text = TextInput::ofText("\"" + huge + "\"," + huge + ",0" + huge + ",\"" + huge + "\n5");
  FieldReader reader(text);
  EXPECT_EQ(reader.readText(), huge.substr(0, FieldReader::kLongestField));
  EXPECT_EQ(reader.readNumber(), std::nullopt);
  EXPECT_EQ(reader.readNumber(), std::nullopt) << "leading zeros do not make it short";
  EXPECT_EQ(reader.readText().size(), FieldReader::kLongestField) << "an unclosed quote runs to the end";
  EXPECT_TRUE(reader.atEnd());
}

}  // namespace
}  // namespace console
