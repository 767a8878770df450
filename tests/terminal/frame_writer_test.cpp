// The frame writer against a real emulator: for pairs of screens, the bytes it writes
// take libvterm from the first to exactly the second, on terminals with 256, 8 and no
// colours; and DOS colour pairs as each kind of terminal draws them.
#include "terminal/frame_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/emulated_screen.h"
#include "terminal/terminal_setup.h"

namespace console {
namespace {

// ANSI colour numbers, as curses uses them.
constexpr short kBlack = 0, kRed = 1, kGreen = 2, kYellow = 3, kBlue = 4, kMagenta = 5,
                kCyan = 6, kWhite = 7;

struct ColourCase {
  std::string name;
  std::uint8_t fg;
  std::uint8_t bg;
  int terminalColors;
  TerminalLook expected;
};

TEST(TerminalColours, DosPairsMapToTerminalLooks) {
  const std::vector<ColourCase> cases = {
      {"plain text, 16 colours", 7, 9, 16, {kWhite, kBlue, false, false}},
      {"yellow on blue, 256 colours", 14, 1, 256, {kYellow + 8, kBlue, false, false}},
      {"light blue on grey, 16 colours", 9, 7, 16, {kBlue + 8, kWhite, false, false}},
      {"light red on blue, 16 colours", 12, 1, 16, {kRed + 8, kBlue, false, false}},
      {"light cyan, 16 colours", 11, 0, 16, {kCyan + 8, kBlack, false, false}},
      {"cyan and red swap, 16 colours", 3, 4, 16, {kCyan, kRed, false, false}},
      {"brown on magenta, 16 colours", 6, 5, 16, {kYellow, kMagenta, false, false}},
      {"green on black, 16 colours", 2, 0, 16, {kGreen, kBlack, false, false}},
      {"background 15 shows grey", 4, 15, 16, {kRed, kWhite, false, false}},
      {"background 12 shows red, not light red", 14, 12, 16, {kYellow + 8, kRed, false, false}},
      {"dark grey, 16 colours", 8, 0, 16, {kBlack + 8, kBlack, false, false}},
      {"yellow, 8 colours: bold brown", 14, 4, 8, {kYellow, kRed, true, false}},
      {"light blue, 8 colours: bold blue", 9, 9, 8, {kBlue, kBlue, true, false}},
      {"grey, 8 colours: not bold", 7, 9, 8, {kWhite, kBlue, false, false}},
      {"no colour: plain", 7, 9, 0, {-1, -1, false, false}},
      {"no colour: light background reversed", 9, 7, 0, {-1, -1, true, true}},
      {"no colour: bright text bold", 15, 9, 0, {-1, -1, true, false}},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(terminalLookFor(c.fg, c.bg, c.terminalColors), c.expected);
  }
}

TerminalStrings stringsOf(const char* term) {
  const auto strings = terminalStringsNamed(term);
  if (!strings) ADD_FAILURE() << "no terminfo entry for " << term;
  return strings.value_or(TerminalStrings{});
}

struct Terminal {
  std::string name;
  TerminalStrings strings;
};

// Terminals with every way the writer sets colours and moves: ANSI numbers built by hand
// (256 colours), terminfo strings with bold for bright (8 colours, with and without
// clearing to the background colour), colours as 256-colour numbers (rxvt-unicode),
// bold and reverse alone (no colour, with the padding of a real VT100 taken out), a
// console that wraps at once in the last column and moves along a row with HPA (cons25),
// colour strings on a terminal whose colours curses could not start, and cursor
// addresses in another spelling than the usual one, which only tiparm can expand.
const std::vector<Terminal>& terminals() {
  static const std::vector<Terminal> list = [] {
    std::vector<Terminal> out;
    for (const char* term : {"xterm-256color", "xterm", "linux", "screen", "vt100", "xterm-mono", "cons25",
                             "rxvt-unicode-256color"}) {
      out.push_back({term, stringsOf(term)});
    }
    for (const char* term : {"xterm-256color", "xterm"}) {
      TerminalStrings strings = stringsOf(term);
      strings.colors = 0;
      out.push_back({std::string(term) + ", colours not started", strings});
    }
    TerminalStrings spelled = stringsOf("xterm-256color");
    spelled.moveTo = "\x1b[%p1%{1}%+%d;%p2%{1}%+%dH";
    spelled.columnAddress = "\x1b[%p1%{1}%+%dG";
    spelled.rowAddress = "\x1b[%p1%{1}%+%dd";
    out.push_back({"cursor addresses spelled another way", spelled});
    return out;
  }();
  return list;
}

// libvterm clears to the current background, as a terminal with bce does; one without
// clears to its default colours, which a reset before each clear shows here.
std::string asTerminalTakes(const TerminalStrings& strings, std::string bytes) {
  if (strings.backgroundErase || strings.clear.empty()) return bytes;
  const std::string reset = "\x1b[0m";
  for (std::size_t at = bytes.find(strings.clear); at != std::string::npos;
       at = bytes.find(strings.clear, at + reset.size() + strings.clear.size())) {
    bytes.insert(at, reset);
  }
  return bytes;
}

void print(Screen& screen, int row, int column, std::uint8_t fg, std::uint8_t bg, const std::string& text) {
  screen.setColor(fg, bg);
  screen.setPosition(row, column);
  for (char c : text) screen.put(static_cast<std::uint8_t>(c));
}

Screen blankScreen(std::uint8_t fg = 7, std::uint8_t bg = 9) {
  Screen screen;
  screen.setColor(fg, bg);
  screen.clear();
  return screen;
}

Screen blankAt(int row, int column) {
  Screen screen = blankScreen();
  screen.setPosition(row, column);
  return screen;
}

// A screen like the editor's: a title in yellow, grey text, a bright name after grey
// text, a light bar with dark text, box-drawing characters, the cursor on a prompt.
Screen sheetLike() {
  Screen s = blankScreen();
  print(s, 1, 1, 14, 9, "[1/4] Saved Game:GAME1.DBS");
  print(s, 3, 1, 7, 9, "Hit Points:");
  print(s, 3, 13, 15, 9, "  42");
  print(s, 3, 17, 7, 9, " of   50");
  print(s, 5, 1, 9, 7, " Long Sword           ");
  print(s, 5, 23, 7, 9, "after the bar");
  print(s, 7, 1, 14, 1, "\xC9\xCD\xCD\xBB");
  print(s, 24, 1, 7, 9, "Enter Number for Hit Points:? ");
  return s;
}

struct FrameCase {
  const char* name;
  // What the terminal shows first; empty for a terminal showing anything at all.
  std::function<std::optional<Screen>()> shown;
  std::function<Screen()> wanted;
};

const std::vector<FrameCase>& frameCases() {
  static const std::vector<FrameCase> cases = {
      {"a full frame over a terminal showing anything", [] { return std::nullopt; }, sheetLike},
      {"the editor's screen over a blank one", [] { return blankScreen(); }, sheetLike},
      {"back to blank", [] { return sheetLike(); }, [] { return blankScreen(); }},
      {"one cell changes", [] { return sheetLike(); },
       [] {
         Screen s = sheetLike();
         print(s, 3, 15, 15, 9, "7");
         return s;
       }},
      {"only a colour changes", [] { return sheetLike(); },
       [] {
         Screen s = sheetLike();
         print(s, 3, 1, 12, 1, "Hit");
         return s;
       }},
      // Bold stands for bright on 8 colours and none: the grey after it must lose it.
      {"bright text, then grey on the same row", [] { return blankScreen(); },
       [] {
         Screen s = blankScreen();
         print(s, 10, 1, 15, 9, "BRIGHT");
         print(s, 10, 7, 7, 9, "grey");
         print(s, 11, 1, 14, 9, "Y");
         print(s, 11, 2, 6, 9, "brown");
         return s;
       }},
      {"the light bar moves down a row", [] { return sheetLike(); },
       [] {
         Screen s = sheetLike();
         print(s, 5, 1, 7, 9, " Long Sword           ");
         print(s, 6, 1, 9, 7, " Short Bow            ");
         return s;
       }},
      {"blanks change only their background", [] { return blankScreen(); },
       [] {
         Screen s = blankScreen();
         print(s, 12, 10, 7, 4, "          ");
         print(s, 12, 20, 14, 0, "          ");
         return s;
       }},
      {"gaps on a row printed over or jumped", [] { return blankScreen(); },
       [] {
         Screen s = blankScreen();
         print(s, 8, 1, 7, 9, "a");
         print(s, 8, 3, 7, 9, "b");
         print(s, 8, 40, 7, 9, "c");
         print(s, 8, 42, 14, 9, "d");
         print(s, 9, 42, 7, 9, "e");
         return s;
       }},
      {"every character of the code page", [] { return blankScreen(); },
       [] {
         Screen s = blankScreen();
         for (int ch = 0; ch < 256; ++ch) {
           s.setPosition(2 + ch / 64, 1 + ch % 64);
           s.setColor(static_cast<std::uint8_t>(ch % 16), static_cast<std::uint8_t>(ch / 16));
           s.put(static_cast<std::uint8_t>(ch));
         }
         s.setPosition(20, 5);
         return s;
       }},
      {"the last column of every row, the cursor past it", [] { return blankScreen(); },
       [] {
         Screen s = blankScreen();
         for (int row = 1; row <= kRows - 1; ++row) print(s, row, kColumns, 14, 1, "|");
         print(s, kRows, kColumns - 4, 7, 9, "end.");
         s.setPosition(12, kColumns);
         s.put('!');  // column 81: past the end of the row
         return s;
       }},
      // The cursor is on another row than the change: cells printed over would land there.
      {"a change a row down and a few columns right", [] { return blankScreen(); },
       [] {
         Screen s = blankScreen();
         print(s, 10, 5, 7, 9, "a");
         print(s, 11, 8, 7, 9, "b");
         return s;
       }},
      {"a change above the cursor, a few columns right", [] { return blankAt(12, 3); },
       [] {
         Screen s = blankScreen();
         print(s, 11, 6, 7, 9, "x");
         s.setPosition(12, 3);
         return s;
       }},
      {"an unchanged cell in other colours between two changes",
       [] {
         Screen s = blankScreen();
         print(s, 8, 1, 7, 9, "a");
         print(s, 8, 2, 14, 4, "X");
         print(s, 8, 3, 7, 9, "b");
         return s;
       },
       [] {
         Screen s = blankScreen();
         print(s, 8, 1, 7, 9, "c");
         print(s, 8, 2, 14, 4, "X");
         print(s, 8, 3, 7, 9, "d");
         return s;
       }},
  };
  return cases;
}

TEST(FrameWriter, TakesTheEmulatorFromTheScreenShownToTheScreenWanted) {
  for (const Terminal& terminal : terminals()) {
    const TerminalStrings& strings = terminal.strings;
    for (const FrameCase& c : frameCases()) {
      SCOPED_TRACE(terminal.name + ": " + c.name);
      test_support::EmulatedScreen emulator;
      FrameWriter writer(strings);
      const std::optional<Screen> shown = c.shown();
      const Screen wanted = c.wanted();
      if (shown) {
        emulator.feed(asTerminalTakes(strings, writer.frame(nullptr, *shown)));
        ASSERT_EQ(emulator.differenceFrom(*shown, strings.colors), "") << "the screen shown";
        emulator.feed(asTerminalTakes(strings, writer.frame(&*shown, wanted)));
      } else {
        emulator.feed("\x1b[1;7;33;45mleft over from another program\x1b[10;10H\x1b[4mhere");
        emulator.feed(asTerminalTakes(strings, writer.frame(nullptr, wanted)));
      }
      EXPECT_EQ(emulator.differenceFrom(wanted, strings.colors), "");
    }
  }
}

TEST(FrameWriter, WritesOnlyWhatChanged) {
  for (const Terminal& terminal : terminals()) {
    SCOPED_TRACE(terminal.name);
    FrameWriter writer(terminal.strings);
    const Screen first = sheetLike();
    writer.frame(nullptr, first);
    EXPECT_EQ(writer.frame(&first, first), "") << "nothing changed, not even the cursor";

    Screen second = first;
    print(second, 3, 15, 15, 9, "7");
    second.setPosition(24, 31);
    const std::string bytes = writer.frame(&first, second);
    EXPECT_NE(bytes.find('7'), std::string::npos);
    EXPECT_LT(bytes.size(), 40u) << "one cell and a cursor move, not a repaint";
  }
}

// The characters a frame prints, its escape sequences aside.
std::size_t printedCharacters(const std::string& bytes) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == 0x1b) {
      // ESC [ parameters final, or ESC intermediates final (such as ESC ( B)
      if (i + 1 < bytes.size() && bytes[i + 1] == '[') ++i;
      while (i + 1 < bytes.size() && static_cast<unsigned char>(bytes[i + 1]) >= 0x20 &&
             static_cast<unsigned char>(bytes[i + 1]) <= 0x3F) {
        ++i;
      }
      ++i;
      continue;
    }
    if (c >= 0x20 && c != 0x7F && (c & 0xC0) != 0x80) ++count;
  }
  return count;
}

// A console that draws bright colours bold, as linux-16color does, with 16 colours:
// its colours are not the ANSI numbers for bright, though its backgrounds are.
TerminalStrings boldBrightConsole() {
  TerminalStrings strings = stringsOf("linux");
  strings.setForeground = "\x1b[3%p1%{8}%m%d%?%p1%{7}%>%t;1%e;22%;m";
  strings.setBackground = "\x1b[4%p1%{8}%m%dm";
  strings.colors = 16;
  return strings;
}

constexpr std::size_t kAny = std::string::npos;

// What a frame costs: the cheapest moves and colour changes, and no cell printed that
// the terminal shows already. Each row is a way the writer saves bytes on a slow line,
// or a terminal whose own strings it must use.
struct ThriftCase {
  const char* name;
  TerminalStrings strings;
  // What the same writer put on the terminal first; empty for a full frame.
  std::function<std::optional<Screen>()> shown;
  std::function<Screen()> wanted;
  std::size_t mostBytes = kAny;
  std::size_t mostPrinted = kAny;
  std::string holds = "";  // bytes the frame must hold in one piece
  std::string lacks = "";  // bytes it must not hold
};

TEST(FrameWriter, SpendsNoMoreBytesThanTheTerminalNeeds) {
  const auto none = [] { return std::optional<Screen>(); };
  const std::vector<ThriftCase> cases = {
      {.name = "a blank screen where clearing fills with the background: no cell printed",
       .strings = stringsOf("xterm-256color"), .shown = none, .wanted = [] { return blankScreen(); },
       .mostPrinted = 0},
      {.name = "the same on 8 colours", .strings = stringsOf("xterm"), .shown = none,
       .wanted = [] { return blankScreen(); }, .mostPrinted = 0},
      // 48 blanks in yellow on blue, all in the last row or column, beat 30 in grey on red.
      {.name = "the commonest blank in the last row and column is cleared to",
       .strings = stringsOf("xterm-256color"), .shown = none,
       .wanted =
           [] {
             Screen s = blankScreen();
             for (int row = 1; row <= kRows; ++row) print(s, row, 1, 7, 9, std::string(kColumns, 'x'));
             for (int row = 1; row < kRows; ++row) print(s, row, kColumns, 14, 1, " ");
             print(s, kRows, 1, 14, 1, std::string(24, ' '));
             print(s, 12, 10, 7, 4, std::string(30, ' '));
             s.setPosition(1, 1);
             return s;
           },
       .mostPrinted = kRows * kColumns - 48},
      {.name = "a short gap on a row printed over", .strings = stringsOf("xterm-256color"),
       .shown =
           [] {
             Screen s = blankScreen();
             print(s, 8, 1, 7, 9, "abc");
             return std::optional<Screen>(s);
           },
       .wanted =
           [] {
             Screen s = blankScreen();
             print(s, 8, 1, 7, 9, "XbY");
             return s;
           },
       .holds = "XbY"},
      {.name = "a run of changed cells printed in one piece", .strings = stringsOf("xterm-256color"),
       .shown = [] { return std::optional<Screen>(blankScreen()); },
       .wanted =
           [] {
             Screen s = blankScreen();
             print(s, 3, 1, 7, 9, "Hit Points");
             return s;
           },
       .holds = "Hit Points"},
      // On 8 colours bright yellow is bold: a blank shows none of it.
      {.name = "a blank needs only its background", .strings = stringsOf("xterm"),
       .shown = [] { return std::optional<Screen>(blankScreen()); },
       .wanted =
           [] {
             Screen s = blankScreen();
             print(s, 8, 1, 7, 9, "a");
             print(s, 8, 2, 14, 9, " ");
             return s;
           },
       .holds = "a "},
      // "\x1b[40G" "x" "\x1b[1G"
      {.name = "along the row by a column address", .strings = stringsOf("xterm-256color"),
       .shown = [] { return std::optional<Screen>(blankAt(3, 1)); },
       .wanted =
           [] {
             Screen s = blankScreen();
             print(s, 3, 40, 7, 9, "x");
             s.setPosition(3, 1);
             return s;
           },
       .mostBytes = 10},
      // "\x1b[20d" "x" "\x1b[3d"
      {.name = "down the column by a row address", .strings = stringsOf("xterm-256color"),
       .shown = [] { return std::optional<Screen>(blankAt(3, 40)); },
       .wanted =
           [] {
             Screen s = blankScreen();
             print(s, 20, 40, 7, 9, "x");
             s.setPosition(3, 41);
             return s;
           },
       .mostBytes = 10},
      // "a" "\x1b[32m" "b" "\x1b[1G"
      {.name = "a change of colour sets only the colour", .strings = stringsOf("xterm-256color"),
       .shown = [] { return std::optional<Screen>(blankAt(3, 1)); },
       .wanted =
           [] {
             Screen s = blankScreen();
             print(s, 3, 1, 7, 9, "a");
             print(s, 3, 2, 2, 9, "b");
             s.setPosition(3, 1);
             return s;
           },
       .mostBytes = 11},
      {.name = "the bottom-right cell left alone where writing it scrolls", .strings = stringsOf("cons25"),
       .shown = [] { return std::optional<Screen>(blankScreen()); },
       .wanted =
           [] {
             Screen s = blankScreen();
             print(s, kRows, kColumns, 7, 9, "Z");
             s.setPosition(1, 1);
             return s;
           },
       .lacks = "Z"},
      // It wraps at once, so after the last column the cursor is on the next row.
      {.name = "after the last column, back along the row by a full address", .strings = stringsOf("cons25"),
       .shown = [] { return std::optional<Screen>(blankAt(12, 5)); },
       .wanted =
           [] {
             Screen s = blankScreen();
             print(s, 12, kColumns, 7, 9, "x");
             s.setPosition(12, 5);
             return s;
           },
       .holds = "\x1b[12;5H"},
      {.name = "colours as 256-colour numbers set by the terminal's own strings",
       .strings = stringsOf("rxvt-unicode-256color"), .shown = [] { return std::optional<Screen>(blankScreen()); },
       .wanted =
           [] {
             Screen s = blankScreen();
             print(s, 5, 5, 14, 9, "Y");
             return s;
           },
       .holds = "\x1b[38;5;11m"},
      {.name = "bright colours drawn bold by the terminal's own strings", .strings = boldBrightConsole(),
       .shown = [] { return std::optional<Screen>(blankScreen()); },
       .wanted =
           [] {
             Screen s = blankScreen();
             print(s, 5, 5, 12, 9, "R");
             return s;
           },
       .holds = "\x1b[31;1m"},
  };
  for (const ThriftCase& c : cases) {
    SCOPED_TRACE(c.name);
    FrameWriter writer(c.strings);
    const std::optional<Screen> shown = c.shown();
    if (shown) writer.frame(nullptr, *shown);
    const std::string bytes = writer.frame(shown ? &*shown : nullptr, c.wanted());
    std::string seen;  // the bytes, readable
    for (char ch : bytes) seen += ch == '\x1b' ? std::string("\\e") : std::string(1, ch);
    if (c.mostBytes != kAny) {
      EXPECT_LE(bytes.size(), c.mostBytes) << seen;
    }
    if (c.mostPrinted != kAny) {
      EXPECT_LE(printedCharacters(bytes), c.mostPrinted) << seen;
    }
    if (!c.holds.empty()) {
      EXPECT_NE(bytes.find(c.holds), std::string::npos) << seen;
    }
    if (!c.lacks.empty()) {
      EXPECT_EQ(bytes.find(c.lacks), std::string::npos) << seen;
    }
  }
}

}  // namespace
}  // namespace console
