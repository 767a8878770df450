// The virtual 80x25 text screen: code-page-437 cells with DOS colour pairs, a print
// position and a current colour. It knows nothing of terminals; a backend shows it.
// Rows and columns are counted from 1, row 1 at the top.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace console {

constexpr int kRows = 25;
constexpr int kColumns = 80;

// Foreground 0-15 and background 0-15 as the program sets them; a backend shows the
// background modulo 8, so 9 looks like 1.
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 7;
  std::uint8_t bg = 9;
  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  Screen();

  // In line: a frame reads every cell of two screens.
  const Cell& cell(int row, int column) const {
    if (row < 1 || row > kRows || column < 1 || column > kColumns) throwOutsideTheScreen();
    return cells_[row - 1][column - 1];
  }

  // The print position. After a character is written into column 80 the column reads
  // 81: the position is past the end of the row, and only the next character printed
  // moves it to the next row.
  int row() const { return row_; }
  int column() const { return column_; }
  void setPosition(int row, int column);

  std::uint8_t foreground() const { return fg_; }
  std::uint8_t background() const { return bg_; }
  void setColor(std::uint8_t fg, std::uint8_t bg);

  // Fills every cell with a blank in the current colours; position to row 1, column 1.
  void clear();
  // Writes one character at the print position and moves one column right.
  void put(std::uint8_t ch);
  // Moves to column 1 of the next row; below row 25 the screen scrolls up one row.
  void lineEnd();

  // The cells of a row as text, columns first to last inclusive (for tests and logs).
  std::string rowText(int row, int first = 1, int last = kColumns) const;

 private:
  void scrollUp();
  [[noreturn]] static void throwOutsideTheScreen();

  std::array<std::array<Cell, kColumns>, kRows> cells_{};
  int row_ = 1;
  int column_ = 1;
  std::uint8_t fg_ = 7;
  std::uint8_t bg_ = 9;
};

}  // namespace console
