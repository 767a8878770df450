// Messages on the bottom rows of any screen: text broken at blanks into rows of the
// screen's width, and fitted into the rows there are, so nothing scrolls away.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace console {

// The text in rows of at most width columns, each broken after the last blank that
// fits (the blank itself dropped); a word longer than a row is cut where the row ends.
std::vector<std::string> brokenAtBlanks(std::string_view text, std::size_t width = kColumns);

// The paragraphs on at most `rows` rows, each starting on a row of its own. When they
// need more, the last paragraph (the question, or "Hit a key") stays whole and the
// text before it is cut, its last row ending in "...".
std::vector<std::string> fittedToRows(std::initializer_list<std::string_view> paragraphs, int rows);

// Prints the paragraphs fitted into rows firstRow to lastRow, from column 1, after
// blanking those rows; the print position stays after the last character printed.
void showOnRows(Console& con, int firstRow, int lastRow, std::initializer_list<std::string_view> paragraphs);

// As showOnRows, on the rows from firstRow to the bottom row.
void showOnBottomRows(Console& con, int firstRow, std::initializer_list<std::string_view> paragraphs);

// A message in UTF-8 over the bottom row, yellow on red, the rest of the row blank,
// until the screen is drawn again: one longer than the row is broken at a blank and
// starts on the row above, and what two rows do not hold is cut. The print position and
// colours stay as they were.
void showNotice(Console& con, std::string_view utf8);

}  // namespace console
