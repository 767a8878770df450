// The terminal backend's pure parts: curses input to DOS keystrokes, DOS colours to
// terminal colours, and the too-small message. Nothing here opens a terminal.
#include "console/terminal_backend.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace console {
namespace {

namespace cc = curses_code;

// A row is one curses read: status tells how ch is to be taken, kKeyCodeYes for a key code and kOk
// for a character. The letter a stands in the table under both, and only the kOk row gives a
// keystroke.
struct KeyCase {
  std::string name;
  int status;
  wint_t ch;
  // Empty when the input gives no keystroke at all, as for a resize or a NUL.
  std::optional<Keystroke> expected;
};

// The numbers given to extendedKey are DOS scan codes, 72 for the up arrow. Keys that terminals
// report in several ways come out as one: CR, LF and the keypad's Enter all give 13, while DEL,
// Ctrl-H and the Backspace key all give 8. Characters above ASCII become their code page 437 byte,
// so U+00E9 gives 0x82, and U+20AC, which has none, gives nothing.
TEST(TerminalKeys, CursesInputBecomesDosKeystrokes) {
  const std::vector<KeyCase> cases = {
      {"Up", cc::kKeyCodeYes, static_cast<wint_t>(cc::kUp), extendedKey(72)},
      {"Down", cc::kKeyCodeYes, static_cast<wint_t>(cc::kDown), extendedKey(80)},
      {"Left", cc::kKeyCodeYes, static_cast<wint_t>(cc::kLeft), extendedKey(75)},
      {"Right", cc::kKeyCodeYes, static_cast<wint_t>(cc::kRight), extendedKey(77)},
      {"Home", cc::kKeyCodeYes, static_cast<wint_t>(cc::kHome), extendedKey(71)},
      {"End", cc::kKeyCodeYes, static_cast<wint_t>(cc::kEnd), extendedKey(79)},
      {"PgUp", cc::kKeyCodeYes, static_cast<wint_t>(cc::kPgUp), extendedKey(73)},
      {"PgDn", cc::kKeyCodeYes, static_cast<wint_t>(cc::kPgDn), extendedKey(81)},
      {"Ins", cc::kKeyCodeYes, static_cast<wint_t>(cc::kIns), extendedKey(82)},
      {"Del", cc::kKeyCodeYes, static_cast<wint_t>(cc::kDel), extendedKey(83)},
      {"F1", cc::kKeyCodeYes, static_cast<wint_t>(cc::kF1), extendedKey(59)},
      {"F10", cc::kKeyCodeYes, static_cast<wint_t>(cc::kF10), extendedKey(68)},
      {"Enter as CR", cc::kOk, L'\r', ordinaryKey(13)},
      {"Enter as LF", cc::kOk, L'\n', ordinaryKey(13)},
      {"keypad Enter", cc::kKeyCodeYes, static_cast<wint_t>(cc::kEnter), ordinaryKey(13)},
      {"Backspace key", cc::kKeyCodeYes, static_cast<wint_t>(cc::kBackspace), ordinaryKey(8)},
      {"Backspace as DEL", cc::kOk, 0x7F, ordinaryKey(8)},
      {"Backspace as Ctrl-H", cc::kOk, 0x08, ordinaryKey(8)},
      {"Esc", cc::kOk, 0x1B, ordinaryKey(27)},
      {"Tab", cc::kOk, L'\t', ordinaryKey(9)},
      {"Ctrl-N", cc::kOk, 0x0E, ordinaryKey(14)},
      {"Ctrl-A", cc::kOk, 0x01, ordinaryKey(1)},
      {"letter", cc::kOk, L'a', ordinaryKey('a')},
      {"blank", cc::kOk, L' ', ordinaryKey(' ')},
      {"e acute", cc::kOk, L'\u00E9', ordinaryKey(0x82)},
      {"box drawing", cc::kOk, L'\u2554', ordinaryKey(0xC9)},
      {"Ctrl-Space (NUL)", cc::kOk, 0, std::nullopt},
      {"character outside the code page", cc::kOk, L'\u20AC', std::nullopt},
      {"resize is no keystroke", cc::kKeyCodeYes, static_cast<wint_t>(cc::kResize), std::nullopt},
      {"letter code read as a function key", cc::kKeyCodeYes, L'a', std::nullopt},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The optionals are compared whole, so an unexpected keystroke fails as well as a missing or
    // wrong one.
    EXPECT_EQ(keystrokeForCursesInput(c.status, c.ch), c.expected);
  }
}

// ANSI colour numbers, as curses uses them.
constexpr short kBlack = 0, kRed = 1, kGreen = 2, kYellow = 3, kBlue = 4, kMagenta = 5,
                kCyan = 6, kWhite = 7;

struct ColourCase {
  std::string name;
  // A DOS colour has blue in bit 0 and red in bit 2, the reverse of the ANSI order, and 8 added
  // makes it bright.
  std::uint8_t fg;
  std::uint8_t bg;
  // How many colours the terminal has, with 0 for none.
  int terminalColors;
  TerminalLook expected;
};

// Foreground 14 is 8 + 6, and 6 with its red and blue bits swapped is 3, yellow. With 16 colours
// or more that becomes 3 + 8 = 11, with 8 colours it stays 3 and bold stands for the brightness. A
// background loses its 8, so 12 shows as 4, red. Without colour both numbers are -1, a bright
// foreground is bold, and background 7 is shown reversed.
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

// The message is shown on the terminal that is too small, so it must fit one of its rows.
TEST(TerminalTooSmallMessage, SaysWhatIsNeededAndFitsANarrowRow) {
  // The text is copied into a string here because the exception is a temporary, gone at the end of
  // this statement along with what its what() points to.
  const std::string message = TerminalTooSmall(60, 20).what();
  EXPECT_NE(message.find("80x25"), std::string::npos) << message;
  EXPECT_NE(message.find("60x20"), std::string::npos) << message;
  // The message may take 59 characters at most, one fewer than the 60 columns it reports.
  EXPECT_LT(message.size(), 60u) << message;
}

}  // namespace
}  // namespace console
