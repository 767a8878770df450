#include "console/screen.h"

#include <algorithm>
#include <stdexcept>

namespace console {

Screen::Screen() { clear(); }

void Screen::throwOutsideTheScreen() { throw std::out_of_range("screen cell outside 80x25"); }

void Screen::setPosition(int row, int column) {
  row_ = std::clamp(row, 1, kRows);
  column_ = std::clamp(column, 1, kColumns);
}

void Screen::setColor(std::uint8_t fg, std::uint8_t bg) {
  fg_ = fg & 0x0F;
  bg_ = bg & 0x0F;
}

void Screen::clear() {
  // One blank row copied down the screen: each key on the sheet clears it.
  std::array<Cell, kColumns> blank;
  blank.fill(Cell{' ', fg_, bg_});
  cells_.fill(blank);
  row_ = 1;
  column_ = 1;
}

void Screen::put(std::uint8_t ch) {
  if (column_ > kColumns) lineEnd();
  cells_[row_ - 1][column_ - 1] = Cell{ch, fg_, bg_};
  ++column_;  // may become 81: past the end of the row, but no scroll yet
}

void Screen::lineEnd() {
  column_ = 1;
  if (row_ < kRows) {
    ++row_;
  } else {
    scrollUp();
  }
}

void Screen::scrollUp() {
  std::move(cells_.begin() + 1, cells_.end(), cells_.begin());
  cells_.back().fill(Cell{' ', fg_, bg_});
}

std::string Screen::rowText(int row, int first, int last) const {
  std::string text;
  for (int c = first; c <= last; ++c) text += static_cast<char>(cell(row, c).ch);
  return text;
}

}  // namespace console
