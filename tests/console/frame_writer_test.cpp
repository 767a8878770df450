// The frame writer against a real emulator: for pairs of screens, the bytes it writes
// take libvterm from the first to exactly the second, on terminals with 256, 8 and no
// colours; and DOS colour pairs as each kind of terminal draws them.
#include "console/frame_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/terminal_setup.h"
#include "support/emulated_screen.h"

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

// Terminals with every way the writer sets colours and moves: ANSI numbers built by hand
// (256 colours), terminfo strings with bold for bright (8 colours, with and without
// clearing to the background colour), and bold and reverse alone (no colour, with the
// padding of a real VT100 taken out).
const char* const kTerminals[] = {"xterm-256color", "xterm", "linux", "screen", "vt100", "xterm-mono"};

TerminalStrings stringsOf(const char* term) {
  const auto strings = terminalStringsNamed(term);
  if (!strings) ADD_FAILURE() << "no terminfo entry for " << term;
  return strings.value_or(TerminalStrings{});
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
  };
  return cases;
}

TEST(FrameWriter, TakesTheEmulatorFromTheScreenShownToTheScreenWanted) {
  for (const char* term : kTerminals) {
    const TerminalStrings strings = stringsOf(term);
    for (const FrameCase& c : frameCases()) {
      SCOPED_TRACE(std::string(term) + ": " + c.name);
      test_support::EmulatedScreen emulator;
      FrameWriter writer(strings);
      const std::optional<Screen> shown = c.shown();
      const Screen wanted = c.wanted();
      if (shown) {
        emulator.feed(writer.frame(nullptr, *shown));
        ASSERT_EQ(emulator.differenceFrom(*shown, strings.colors), "") << "the screen shown";
        emulator.feed(writer.frame(&*shown, wanted));
      } else {
        emulator.feed("\x1b[1;7;33;45mleft over from another program\x1b[10;10H\x1b[4mhere");
        emulator.feed(writer.frame(nullptr, wanted));
      }
      EXPECT_EQ(emulator.differenceFrom(wanted, strings.colors), "");
    }
  }
}

TEST(FrameWriter, WritesOnlyWhatChanged) {
  for (const char* term : kTerminals) {
    SCOPED_TRACE(term);
    FrameWriter writer(stringsOf(term));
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

}  // namespace
}  // namespace console
