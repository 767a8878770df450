// A libvterm screen of 80x25 fed bytes as a terminal is, read back as a user sees each
// cell: checks what the frame writer produces against a real emulator, without a pty.
#pragma once

#include <vterm.h>

#include <cstdint>
#include <string>

#include "console/code_page_437.h"
#include "console/screen.h"

namespace test_support {

class EmulatedScreen {
 public:
  EmulatedScreen() : vterm_(vterm_new(console::kRows, console::kColumns)) {
    vterm_set_utf8(vterm_, 1);
    screen_ = vterm_obtain_screen(vterm_);
    vterm_screen_reset(screen_, 1);
  }
  ~EmulatedScreen() { vterm_free(vterm_); }
  EmulatedScreen(const EmulatedScreen&) = delete;
  EmulatedScreen& operator=(const EmulatedScreen&) = delete;

  void feed(const std::string& bytes) { vterm_input_write(vterm_, bytes.data(), bytes.size()); }

  // Where the emulator does not show the virtual screen as a terminal with `colors`
  // colours should (0: none), and where the cursor is not at its print position; empty
  // when it shows it exactly. A blank shows only its background, so only that counts
  // for one; without colour, bright text is bold and a grey background reverse video.
  std::string differenceFrom(const console::Screen& wanted, int colors, int most = 5) const {
    std::string out;
    int found = 0;
    for (int row = 1; row <= console::kRows && found < most; ++row) {
      for (int column = 1; column <= console::kColumns && found < most; ++column) {
        const std::string why = cellDifference(wanted.cell(row, column), row, column, colors);
        if (why.empty()) continue;
        out += "row " + std::to_string(row) + " column " + std::to_string(column) + ": " + why + "\n";
        ++found;
      }
    }
    VTermPos cursor{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &cursor);
    const int wantedColumn = wanted.column() > console::kColumns ? console::kColumns : wanted.column();
    if (cursor.row + 1 != wanted.row() || cursor.col + 1 != wantedColumn) {
      out += "cursor at " + std::to_string(cursor.row + 1) + "," + std::to_string(cursor.col + 1) + ", wanted at " +
             std::to_string(wanted.row()) + "," + std::to_string(wantedColumn) + "\n";
    }
    return out;
  }

 private:
  // DOS colour number to the ANSI palette index: red and blue swap places.
  static int ansiOf(int dos) { return (dos & 8) | ((dos & 1) << 2) | (dos & 2) | ((dos & 4) >> 2); }

  static int indexOf(const VTermColor& colour, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
    if (!VTERM_COLOR_IS_INDEXED(&colour)) return -2;
    return colour.indexed.idx;
  }

  std::string cellDifference(const console::Cell& want, int row, int column, int colors) const {
    VTermScreenCell got{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &got);
    const char32_t shown = got.chars[0] == 0 ? U' ' : static_cast<char32_t>(got.chars[0]);
    const char32_t wantedChar = cp437::toUnicode(want.ch);
    const bool blank = wantedChar == U' ' || wantedChar == U'\u00A0';
    const int fg = indexOf(got.fg, true);
    const int bg = indexOf(got.bg, false);

    int wantFg = -1;
    int wantBg = -1;
    bool wantBold = false;
    bool wantReverse = false;
    const bool bright = (want.fg & 8) != 0;
    if (colors >= 16) {
      wantFg = ansiOf(want.fg & 15);
      wantBg = ansiOf(want.bg & 7);
    } else if (colors >= 8) {
      wantFg = ansiOf(want.fg & 7);
      wantBg = ansiOf(want.bg & 7);
      wantBold = bright;
    } else {
      wantBold = bright;
      wantReverse = (want.bg & 7) == 7;
    }

    std::string why;
    const auto note = [&why](const std::string& what) { why += (why.empty() ? "" : ", ") + what; };
    if (blank ? !(shown == U' ' || shown == U'\u00A0') : shown != wantedChar) {
      note("shows U+" + hex(shown) + " for U+" + hex(wantedChar));
    }
    if (bg != wantBg) note("background " + std::to_string(bg) + " for " + std::to_string(wantBg));
    if (static_cast<bool>(got.attrs.reverse) != wantReverse) note(wantReverse ? "not reversed" : "reversed");
    if (!blank && fg != wantFg) note("foreground " + std::to_string(fg) + " for " + std::to_string(wantFg));
    if (!blank && static_cast<bool>(got.attrs.bold) != wantBold) note(wantBold ? "not bold" : "bold");
    return why;
  }

  static std::string hex(char32_t ch) {
    static const char* const kDigits = "0123456789ABCDEF";
    std::string out;
    for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(static_cast<std::uint32_t>(ch) >> shift) & 15];
    return out;
  }

  VTerm* vterm_;
  VTermScreen* screen_;
};

}  // namespace test_support
