// Terminal set-up without a terminal: the too-small message, and the terminfo strings
// and key sequences the frame writer, the restore handlers and the key reader take from
// the database.
#include "terminal/terminal_setup.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "support/temp_dir.h"
#include "terminal/terminal_keys.h"

namespace console {
namespace {

// The message is shown on the terminal that is too small, so it must fit one of its rows.
TEST(TerminalTooSmallMessage, SaysWhatIsNeededAndFitsANarrowRow) {
  const std::string message = TerminalTooSmall(60, 20).what();
  EXPECT_NE(message.find("80x25"), std::string::npos) << message;
  EXPECT_NE(message.find("60x20"), std::string::npos) << message;
  EXPECT_LT(message.size(), 60u) << message;
}

TEST(TerminalStrings, ComeFromTheTerminfoEntryWithoutPadding) {
  const auto xterm = terminalStringsNamed("xterm-256color");
  ASSERT_TRUE(xterm);
  EXPECT_EQ(xterm->moveTo, "\x1b[%i%p1%d;%p2%dH");
  EXPECT_EQ(xterm->colors, 256);
  EXPECT_TRUE(xterm->backgroundErase);

  const auto vt100 = terminalStringsNamed("vt100");
  ASSERT_TRUE(vt100);
  EXPECT_EQ(vt100->moveTo.find("$<"), std::string::npos) << "padding left in: " << vt100->moveTo;
  EXPECT_EQ(vt100->colors, 0);
  EXPECT_FALSE(vt100->bold.empty());

  // The flags as the entries give them (infocmp): xterm-256color has am, bce and xenl,
  // vt100 am and xenl, vt52 none of the three.
  EXPECT_TRUE(xterm->autoMargins);
  EXPECT_TRUE(xterm->wrapsLate);
  EXPECT_TRUE(vt100->autoMargins);
  EXPECT_TRUE(vt100->wrapsLate);
  EXPECT_FALSE(vt100->backgroundErase);
  const auto vt52 = terminalStringsNamed("vt52");
  ASSERT_TRUE(vt52);
  EXPECT_FALSE(vt52->autoMargins);
  EXPECT_FALSE(vt52->wrapsLate);
  EXPECT_FALSE(vt52->backgroundErase);

  EXPECT_FALSE(terminalStringsNamed("no-such-terminal"));
}

// Entries of our own, compiled with tic: colours that can be set and are counted but no
// colour pairs are no colours, as curses's has_colors() has it; with pairs they count.
TEST(TerminalStrings, ColoursWithoutColourPairsAreNone) {
  const test_support::TempDir dir("terminfo");
  std::ofstream(dir.path() / "v7.src") << "v7-no-pairs|colours without pairs,\n"
                                          "\tcup=\\E[%i%p1%d;%p2%dH, setaf=\\E[3%p1%dm, setab=\\E[4%p1%dm, colors#8,\n"
                                          "v7-pairs|colours with pairs,\n"
                                          "\tpairs#64, use=v7-no-pairs,\n";
  const std::string compile = "tic -o '" + dir.path().string() + "' '" + (dir.path() / "v7.src").string() + "'";
  ASSERT_EQ(std::system(compile.c_str()), 0) << compile;
  ::setenv("TERMINFO", dir.path().c_str(), 1);
  const auto noPairs = terminalStringsNamed("v7-no-pairs");
  const auto pairs = terminalStringsNamed("v7-pairs");
  ::unsetenv("TERMINFO");
  ASSERT_TRUE(noPairs);
  ASSERT_TRUE(pairs);
  EXPECT_EQ(noPairs->colors, 0);
  EXPECT_EQ(pairs->colors, 8);
}

// The keystroke a terminal's key sequence ends up as; empty for a key that is none.
std::optional<std::optional<Keystroke>> keystrokeOf(const std::vector<KeySequence>& keys, const std::string& bytes) {
  const auto found = std::find_if(keys.begin(), keys.end(), [&](const KeySequence& k) { return k.bytes == bytes; });
  if (found == keys.end()) return std::nullopt;
  return keystrokeForCursesInput(curses_code::kKeyCodeYes, static_cast<wint_t>(found->key));
}

// The entry's own keys under their codes, its other keys taken whole as no keystroke,
// and the common spellings it leaves free beside them.
TEST(TerminalKeySequences, ComeFromTheTerminfoEntryAndTheCommonSpellings) {
  struct Case {
    const char* term;
    std::string bytes;
    std::optional<Keystroke> expected;
  };
  const Case cases[] = {
      {"xterm-256color", "\x1bOA", extendedKey(72)},     // kcuu1
      {"xterm-256color", "\x1b[A", extendedKey(72)},     // the normal-mode spelling
      {"xterm-256color", "\x1b[3~", extendedKey(83)},    // kdch1
      {"xterm-256color", "\x1bOP", extendedKey(59)},     // kf1
      {"xterm-256color", "\x1b[21~", extendedKey(68)},   // kf10
      {"xterm-256color", "\x1bOF", extendedKey(79)},     // kend
      {"xterm-256color", "\x1b[1~", extendedKey(71)},    // Home of vt220-style terminals
      {"xterm-256color", "\x1b[23~", std::nullopt},      // kf11: a key, but no keystroke
      {"xterm-256color", "\x1b[1;2A", std::nullopt},     // kri, Shift+Up
      {"linux", "\x1b[[A", extendedKey(59)},             // kf1 on the console
      {"linux", "\x1b[1~", extendedKey(71)},             // khome
      {"vt100", "\x1bOA", extendedKey(72)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.term) + " " + testing::PrintToString(c.bytes));
    const auto keys = keySequencesNamed(c.term);
    ASSERT_TRUE(keys);
    const auto keystroke = keystrokeOf(*keys, c.bytes);
    ASSERT_TRUE(keystroke) << "no key sends it";
    EXPECT_EQ(*keystroke, c.expected);
  }
  EXPECT_FALSE(keySequencesNamed("no-such-terminal"));
}

// A common spelling the entry already gives another key, or that is the start of one
// of its keys, stays the entry's.
TEST(TerminalKeySequences, TheCommonSpellingsGiveWayToTheEntrys) {
  const int entrysKey = curses_code::kF1;
  const std::vector<KeySequence> entry = {{"\x1b[A", entrysKey}, {"\x1b[2~x", entrysKey}};
  const std::vector<KeySequence> keys = withCommonKeySequences(entry);
  EXPECT_EQ(std::count_if(keys.begin(), keys.end(), [](const KeySequence& k) { return k.bytes == "\x1b[A"; }), 1);
  EXPECT_EQ(keystrokeOf(keys, "\x1b[A"), std::optional(std::optional(extendedKey(59))));
  EXPECT_FALSE(keystrokeOf(keys, "\x1b[2~")) << "Ins's spelling starts one of the entry's keys";
  EXPECT_EQ(keystrokeOf(keys, "\x1b[B"), std::optional(std::optional(extendedKey(80))));
}

}  // namespace
}  // namespace console
