// The lines of the key reference as read off a key table: a row by its label or its
// key's name, a range of keys as one line, keys for one thing as one line, rows without
// a note left out.
#include "console/key_reference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_table.h"

namespace console {
namespace {

struct Nothing {};

constexpr auto kTable = keyRows(
    keyRow<Nothing>(key::kTab, "[Tab]", answer<Next::kNothing, Nothing>, "The next list"),
    keyRow<Nothing>(key::kEnter, "", answer<Next::kNothing, Nothing>, "Choose"),
    keyRange<'1', '4', Nothing>("1-4", answer<Next::kNothing, Nothing>, "An area"),
    keyRange<'A', 'Z', Nothing>("", answer<Next::kNothing, Nothing>, "A name starting with it"),
    keyRange<'a', 'z', Nothing>("", answer<Next::kNothing, Nothing>),
    eitherCase<Nothing>('H', "", answer<Next::kNothing, Nothing>, "Hex view"),
    keyRow<Nothing>('/', "", answer<Next::kNothing, Nothing>),
    keyRow<Nothing>(key::kEsc, "Esc", answer<Next::kLeave, Nothing>, "Leave"),
    keyRow<Nothing>('Q', "Q", answer<Next::kLeave, Nothing>, "Leave"),
    keyReferenceRow<Nothing>(), otherKeysRow<Next::kNothing, Nothing>());

TEST(KeyReference, LinesOfATable) {
  std::vector<ReferenceRow> rows;
  for (const auto& row : kTable) rows.push_back({row.key, row.label, row.note});
  std::vector<std::string> lines;
  for (const KeyNote& line : keyNotes(rows)) lines.push_back(line.keys + " " + std::string(line.note));
  const std::vector<std::string> expected = {
      "[Tab] The next list", "Enter Choose", "1-4 An area", "A-Z A name starting with it", "H Hex view",
      "Esc Q Leave", "F1 These keys",
  };
  EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace console
