// The numeric templates and the plain number format against worked figures: padding,
// rounding, grouping and the overflow form.
#include "console/number_format.h"

#include <gtest/gtest.h>

namespace console {
namespace {

struct TemplateCase {
  const char* pattern;
  double value;
  const char* expected;
};

TEST(NumberFormat, TemplatesPadRoundGroupAndOverflow) {
  const TemplateCase cases[] = {
      {"##", 7, " 7"},          {"##", 34, "34"},          {"##", 100, "%100"},
      {"###", 5, "  5"},        {"###", 255, "255"},       {"###", 0, "  0"},
      {"### ", 12, " 12 "},     {"####", 250, " 250"},     {"####", 999, " 999"},
      {"####", 10000, "%10000"}, {"####", -3, "  -3"},     {"##,###", 24, "    24"},
      {"##,###", 999, "   999"}, {"##,###", 1234, " 1,234"}, {"##,###", 10000, "10,000"},
      {"##,###", 32767, "32,767"}, {"##,###", -5, "    -5"}, {"##,###", -32768, "%-32,768"},
      {"###.#", 12.5, " 12.5"}, {"###.#", 0.3, "  0.3"},   {"###.#", 25.5, " 25.5"},
      {"###.#", 0, "  0.0"},    {"###.#", 1000.5, "%1000.5"}, {"[###|", 12, "[ 12|"},
      {"##] ", 3, " 3] "},
      // A negative value that rounds to zero is zero, with no sign.
      {"###.#", -0.04, "  0.0"}, {"###", -0.4, "  0"},     {"###.#", -0.06, " -0.1"},
      {"###.#", -2.5, " -2.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " with " + std::to_string(c.value));
    EXPECT_EQ(formatUsing(c.pattern, c.value), c.expected);
  }
}

TEST(NumberFormat, PlainNumberHasSignPlaceAndTrailingBlank) {
  EXPECT_EQ(formatNumber(15), " 15 ");
  EXPECT_EQ(formatNumber(0), " 0 ");
  EXPECT_EQ(formatNumber(-3), "-3 ");
  EXPECT_EQ(bareDigits(4), "4");
}

}  // namespace
}  // namespace console
