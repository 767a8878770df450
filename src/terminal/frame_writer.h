// The frame writer: the bytes that take a terminal from the screen it shows to the
// screen wanted, built from the terminal's terminfo strings. It reads and writes nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "console/code_page_437.h"
#include "console/screen.h"

namespace console {

// What the frame writer needs of a terminal, as its terminfo entry gives it: the strings
// with their parameters still in them and their padding taken out ("" where the entry
// has none), the flags, and the colours it shows (0 without colour support).
struct TerminalStrings {
  std::string moveTo;         // cup
  std::string columnAddress;  // hpa
  std::string rowAddress;     // vpa
  std::string clear;          // clear
  std::string reset;          // sgr0
  std::string bold;           // bold
  std::string reverse;        // rev
  std::string setForeground;  // setaf
  std::string setBackground;  // setab
  bool autoMargins = false;      // am: printing into the last column wraps
  bool wrapsLate = false;        // xenl: ... only at the next character
  bool backgroundErase = false;  // bce: clearing fills with the current background
  int colors = 0;
};

// How one DOS colour pair is drawn on a terminal with terminalColors colours (0 without
// colour support): curses colour numbers, or -1 when drawn without colour, plus the
// attributes that stand in for missing colours.
struct TerminalLook {
  short fg = -1;
  short bg = -1;
  bool bold = false;
  bool reverse = false;
  bool operator==(const TerminalLook&) const = default;
};
TerminalLook terminalLookFor(std::uint8_t fg, std::uint8_t bg, int terminalColors);

// The editor writes its frames itself, through the terminal's terminfo strings: curses
// ends every refresh by resetting the colours, which alone costs more than the two slot
// numbers a cursor move changes. Each frame holds only the cells that changed; the
// colours stay as they are between frames. The writer remembers the pen and cursor the
// terminal was left with, so one writer serves one terminal.
class FrameWriter {
 public:
  explicit FrameWriter(TerminalStrings strings);

  // The bytes that make the terminal show `wanted`, given that it shows `shown` (or
  // anything, when there is none), with the cursor at the print position.
  std::string frame(const Screen* shown, const Screen& wanted);

  // Blanks the terminal before curses shows its own message there.
  std::string clearing();

  // After curses or another program drew on the terminal.
  void forget();

 private:
  std::optional<Cell> clearScreen(std::string& out, const Screen& wanted);
  TerminalLook penFor(const Cell& cell) const;
  // Foreground 0-15 by background 0-7.
  static constexpr std::size_t kColourPairCount = 128;
  // One flag for each colour pair, in the look table's order.
  using ColourPairs = std::array<bool, kColourPairCount>;
  ColourPairs blanksLike(const Cell& blank) const;
  bool fits(const Cell& cell) const;
  bool cursorAt(int row, int column) const { return cursorKnown_ && cursorRow_ == row && cursorColumn_ == column; }
  void moveCursor(std::string& out, const Screen& wanted, int row, int column);
  enum class JumpKind { kMoveTo, kColumnAddress, kRowAddress };
  struct Jump {
    JumpKind kind;
    std::size_t length;
  };
  Jump cheapestJump(int row, int column) const;
  std::size_t jumpLength(JumpKind kind, int row, int column) const;
  void appendJump(std::string& out, JumpKind kind, int row, int column) const;
  void putCell(std::string& out, const Cell& cell);
  void setPen(std::string& out, const TerminalLook& w);
  bool isBlank(const Cell& cell) const { return kBlank[cell.ch]; }
  static void putCharacter(std::string& out, std::uint8_t ch);

  // Which characters show blank.
  static constexpr std::array<bool, 256> kBlank = [] {
    std::array<bool, 256> blank{};
    for (std::size_t ch = 0; ch < blank.size(); ++ch) {
      blank[ch] = cp437::toUnicode(static_cast<std::uint8_t>(ch)) == U' ' || ch == 0xFF;
    }
    return blank;
  }();

  TerminalStrings t_;
  // The look of each colour pair (foreground 0-15, background 0-7), worked out once.
  std::array<TerminalLook, kColourPairCount> looks_{};
  bool ansi_ = false;
  bool ansiMoveTo_ = false;
  bool ansiColumnAddress_ = false;
  bool ansiRowAddress_ = false;
  bool lastCellScrolls_ = false;
  TerminalLook pen_;  // the colours and attributes the terminal is drawing in
  bool penKnown_ = false;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  bool cursorKnown_ = false;
};

}  // namespace console
