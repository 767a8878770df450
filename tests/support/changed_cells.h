// The cells in which two virtual screens differ, for tests of what one key redraws: a
// move that changes nothing else must leave every other cell as it was.
#pragma once

#include <utility>
#include <vector>

#include "console/screen.h"

namespace test_support {

// As (row, column), row by row.
inline std::vector<std::pair<int, int>> changedCells(const console::Screen& before, const console::Screen& after) {
  std::vector<std::pair<int, int>> changed;
  for (int row = 1; row <= console::kRows; ++row) {
    for (int column = 1; column <= console::kColumns; ++column) {
      if (!(before.cell(row, column) == after.cell(row, column))) changed.emplace_back(row, column);
    }
  }
  return changed;
}

}  // namespace test_support
