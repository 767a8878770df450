// The frame writer: only the cells that changed, the shortest cursor moves, the colours
// set only where they change, and a full frame on a terminal just cleared.
#include "terminal/frame_writer.h"

// For tiparm alone: terminfo parameters are expanded by the library that defines them.
#include <curses.h>

#include <algorithm>
#include <charconv>
#include <utility>
#include <vector>


namespace console {

namespace {

// DOS numbers its palette black, blue, green, cyan, red, magenta, brown, grey; ANSI has
// red at 1, yellow (brown) at 3, blue at 4 and cyan at 6.
constexpr short kAnsiForDos[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The look table's place for a cell's colours, which terminalLookFor reads as 0-15 and 0-7.
std::size_t lookIndex(std::uint8_t fg, std::uint8_t bg) {
  return static_cast<std::size_t>((fg & 0x0F) << 3 | (bg & 0x07));
}

void appendNumber(std::string& out, int n) {
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(digits, end);
}

std::size_t digitCount(int n) {
  std::size_t count = 1;
  for (; n >= 10; n /= 10) ++count;
  return count;
}

std::string expand(const std::string& capability, int a) { return tiparm(capability.c_str(), a); }
std::string expand(const std::string& capability, int a, int b) { return tiparm(capability.c_str(), a, b); }

}  // namespace

TerminalLook terminalLookFor(std::uint8_t fg, std::uint8_t bg, int terminalColors) {
  fg &= 0x0F;
  const int shownBg = bg & 0x07;
  const bool bright = fg >= 8;
  TerminalLook look;
  if (terminalColors < 8) {
    // Without colour, keep what carries meaning: bright text and the light-grey bar
    // that marks the selected line.
    look.bold = bright;
    look.reverse = shownBg == 7;
    return look;
  }
  look.bg = kAnsiForDos[shownBg];
  look.fg = kAnsiForDos[fg & 0x07];
  if (terminalColors >= 16) {
    if (bright) look.fg = static_cast<short>(look.fg + 8);
  } else {
    look.bold = bright;  // the classic way an 8-colour terminal shows bright text
  }
  return look;
}

FrameWriter::FrameWriter(TerminalStrings strings) : t_(std::move(strings)) {
  // The common case: colours as ANSI SGR numbers, which one sequence can set together.
  ansi_ = !t_.setForeground.empty() && !t_.setBackground.empty() && expand(t_.setForeground, 1) == "\x1b[31m" &&
          expand(t_.setForeground, 9) == "\x1b[91m" && expand(t_.setBackground, 4) == "\x1b[44m";
  // The common case again: ANSI cursor addresses, built here as setPen builds colours;
  // tiparm costs a printf for each, and a first frame needs hundreds.
  ansiMoveTo_ = t_.moveTo == "\x1b[%i%p1%d;%p2%dH";
  ansiColumnAddress_ = t_.columnAddress == "\x1b[%i%p1%dG";
  ansiRowAddress_ = t_.rowAddress == "\x1b[%i%p1%dd";
  // Writing the bottom-right cell scrolls a terminal that wraps at once.
  lastCellScrolls_ = t_.autoMargins && !t_.wrapsLate;
  for (int fg = 0; fg < 16; ++fg) {
    for (int bg = 0; bg < 8; ++bg) {
      looks_[lookIndex(static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg))] =
          terminalLookFor(static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg), t_.colors);
    }
  }
}

// Most cells are ASCII, which a push_back takes without a call.
void FrameWriter::putCharacter(std::string& out, std::uint8_t ch) {
  const cp437::Utf8Bytes& utf8 = cp437::kUtf8[ch];
  if (utf8.size == 1) {
    out.push_back(utf8.bytes[0]);
  } else {
    out.append(utf8.bytes.data(), utf8.size);
  }
}

std::string FrameWriter::frame(const Screen* shown, const Screen& wanted) {
  std::string out;
  out.reserve(shown == nullptr ? 8192 : 1024);
  ColourPairs alreadyBlank{};  // the blanks a clear has left nothing to do for
  if (shown == nullptr) {
    if (const std::optional<Cell> clearedTo = clearScreen(out, wanted)) alreadyBlank = blanksLike(*clearedTo);
  }
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const Cell& cell = wanted.cell(row, column);
      if (shown != nullptr && shown->cell(row, column) == cell) continue;
      if (isBlank(cell) && alreadyBlank[lookIndex(cell.fg, cell.bg)]) continue;
      if (row == kRows && column == kColumns && lastCellScrolls_) continue;
      if (!cursorAt(row, column)) moveCursor(out, wanted, row, column);
      putCell(out, cell);
    }
  }
  const int row = wanted.row();
  const int column = std::min(wanted.column(), kColumns);  // 81 is past a full row
  if (!cursorAt(row, column)) {
    appendJump(out, cheapestJump(row, column).kind, row, column);
    cursorRow_ = row;
    cursorColumn_ = column;
    cursorKnown_ = true;
  }
  return out;
}

// Clears the terminal for a full frame. Where clearing fills with the current
// background (bce), it is set to the screen's commonest blank first, so that those
// cells need no writing and the terminal never shows a blank screen in other colours.
std::optional<Cell> FrameWriter::clearScreen(std::string& out, const Screen& wanted) {
  penKnown_ = false;
  cursorKnown_ = false;
  if (!t_.backgroundErase || t_.colors < 8) {
    out += t_.reset + t_.clear;
    return std::nullopt;
  }
  // (fg, bg) of blank cells, counted; a screen has few of them.
  struct Blanks {
    std::pair<std::uint8_t, std::uint8_t> colours;
    int count;
  };
  std::vector<Blanks> blanks;
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const Cell& cell = wanted.cell(row, column);
      if (!isBlank(cell)) continue;
      const std::pair colours{cell.fg, cell.bg};
      const auto seen = std::find_if(blanks.begin(), blanks.end(), [&](const Blanks& b) { return b.colours == colours; });
      if (seen != blanks.end()) {
        ++seen->count;
      } else {
        blanks.push_back({colours, 1});
      }
    }
  }
  if (blanks.empty()) {
    out += t_.reset + t_.clear;
    return std::nullopt;
  }
  // The commonest; of as common ones, the lowest colours.
  const Blanks* commonest = &blanks.front();
  for (const Blanks& b : blanks) {
    if (b.count > commonest->count || (b.count == commonest->count && b.colours < commonest->colours)) commonest = &b;
  }
  Cell blank;
  blank.ch = ' ';
  blank.fg = commonest->colours.first;
  blank.bg = commonest->colours.second;
  setPen(out, penFor(blank));
  out += t_.clear;
  return blank;
}

std::string FrameWriter::clearing() {
  forget();
  return t_.reset + t_.clear;
}

void FrameWriter::forget() {
  penKnown_ = false;
  cursorKnown_ = false;
}

TerminalLook FrameWriter::penFor(const Cell& cell) const { return looks_[lookIndex(cell.fg, cell.bg)]; }

// The colour pairs in which a blank shows as `blank` does: on the same background.
// Worked out once a frame rather than for each of its cells.
FrameWriter::ColourPairs FrameWriter::blanksLike(const Cell& blank) const {
  const TerminalLook shown = penFor(blank);
  ColourPairs alike{};
  std::transform(looks_.begin(), looks_.end(), alike.begin(),
                 [&](const TerminalLook& look) { return look.bg == shown.bg && !look.reverse && !shown.reverse; });
  return alike;
}

// A blank shows only its background, so its foreground need not be set.
bool FrameWriter::fits(const Cell& cell) const {
  if (!penKnown_) return false;
  const TerminalLook wanted = penFor(cell);
  if (wanted == pen_) return true;
  return isBlank(cell) && wanted.bg == pen_.bg && !wanted.reverse && !pen_.reverse && t_.colors >= 8;
}

// Short gaps on a row are cheaper to print over than to jump: the cells in between
// are printed again when they need no change of colour. Called where the cursor is not.
void FrameWriter::moveCursor(std::string& out, const Screen& wanted, int row, int column) {
  const Jump jump = cheapestJump(row, column);
  if (cursorKnown_ && cursorRow_ == row && cursorColumn_ < column) {
    // The cells in between, printed again, where that is shorter than the jump.
    std::size_t over = 0;
    bool printable = true;
    for (int c = cursorColumn_; c < column && over < jump.length; ++c) {
      const Cell& between = wanted.cell(row, c);
      if (!fits(between)) {
        printable = false;  // a colour change would be needed: jump instead
        break;
      }
      over += cp437::kUtf8[between.ch].size;
    }
    if (printable && over < jump.length) {
      for (int c = cursorColumn_; c < column; ++c) putCharacter(out, wanted.cell(row, c).ch);
      cursorColumn_ = column;
      return;
    }
  }
  appendJump(out, jump.kind, row, column);
  cursorRow_ = row;
  cursorColumn_ = column;
  cursorKnown_ = true;
}

// The shortest way there: a column move on the same row, a row move in the same
// column, or the full cursor address.
FrameWriter::Jump FrameWriter::cheapestJump(int row, int column) const {
  Jump best{JumpKind::kMoveTo, jumpLength(JumpKind::kMoveTo, row, column)};
  if (cursorKnown_ && cursorRow_ == row && !t_.columnAddress.empty()) {
    const std::size_t same = jumpLength(JumpKind::kColumnAddress, row, column);
    if (same < best.length) best = {JumpKind::kColumnAddress, same};
  }
  if (cursorKnown_ && cursorColumn_ == column && !t_.rowAddress.empty()) {
    const std::size_t same = jumpLength(JumpKind::kRowAddress, row, column);
    if (same < best.length) best = {JumpKind::kRowAddress, same};
  }
  return best;
}

// The ANSI forms are counted rather than built: a frame weighs up a jump at every gap.
std::size_t FrameWriter::jumpLength(JumpKind kind, int row, int column) const {
  switch (kind) {
    case JumpKind::kMoveTo:
      if (ansiMoveTo_) return 4 + digitCount(row) + digitCount(column);  // ESC [ r ; c H
      break;
    case JumpKind::kColumnAddress:
      if (ansiColumnAddress_) return 3 + digitCount(column);  // ESC [ c G
      break;
    case JumpKind::kRowAddress:
      if (ansiRowAddress_) return 3 + digitCount(row);  // ESC [ r d
      break;
  }
  std::string jump;
  appendJump(jump, kind, row, column);
  return jump.size();
}

void FrameWriter::appendJump(std::string& out, JumpKind kind, int row, int column) const {
  switch (kind) {
    case JumpKind::kMoveTo:
      if (!ansiMoveTo_) {
        out += expand(t_.moveTo, row - 1, column - 1);
        return;
      }
      out += "\x1b[";
      appendNumber(out, row);
      out += ';';
      appendNumber(out, column);
      out += 'H';
      return;
    case JumpKind::kColumnAddress:
      if (!ansiColumnAddress_) {
        out += expand(t_.columnAddress, column - 1);
        return;
      }
      out += "\x1b[";
      appendNumber(out, column);
      out += 'G';
      return;
    case JumpKind::kRowAddress:
      if (!ansiRowAddress_) {
        out += expand(t_.rowAddress, row - 1);
        return;
      }
      out += "\x1b[";
      appendNumber(out, row);
      out += 'd';
      return;
  }
}

void FrameWriter::putCell(std::string& out, const Cell& cell) {
  if (!fits(cell)) setPen(out, penFor(cell));
  putCharacter(out, cell.ch);
  if (cursorColumn_ >= kColumns) {
    cursorKnown_ = false;  // past the end of the row: where the terminal waits varies
  } else {
    ++cursorColumn_;
  }
}

void FrameWriter::setPen(std::string& out, const TerminalLook& w) {
  const TerminalLook& now = pen_;
  const bool attributesOff = !penKnown_ || (now.bold && !w.bold) || (now.reverse && !w.reverse);
  if (ansi_) {
    // Written in place; taken back if no code was needed.
    out += "\x1b[";
    const std::size_t codes = out.size();
    const auto add = [&out, codes](int code) {
      if (out.size() > codes) out += ';';
      appendNumber(out, code);
    };
    if (attributesOff) add(0);
    if (w.bold && (attributesOff || !now.bold)) add(1);
    if (w.reverse && (attributesOff || !now.reverse)) add(7);
    if (w.fg >= 0 && (attributesOff || w.fg != now.fg)) add(w.fg < 8 ? 30 + w.fg : 90 + w.fg - 8);
    if (w.bg >= 0 && (attributesOff || w.bg != now.bg)) add(w.bg < 8 ? 40 + w.bg : 100 + w.bg - 8);
    if (out.size() > codes) {
      out += 'm';
    } else {
      out.resize(codes - 2);
    }
  } else {
    if (attributesOff) out += t_.reset;
    if (w.bold && (attributesOff || !now.bold)) out += t_.bold;
    if (w.reverse && (attributesOff || !now.reverse)) out += t_.reverse;
    if (w.fg >= 0 && (attributesOff || w.fg != now.fg)) out += expand(t_.setForeground, w.fg);
    if (w.bg >= 0 && (attributesOff || w.bg != now.bg)) out += expand(t_.setBackground, w.bg);
  }
  pen_ = w;
  penKnown_ = true;
}

}  // namespace console
