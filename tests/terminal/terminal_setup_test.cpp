// Terminal set-up without a terminal: the too-small message, and the terminfo strings
// the frame writer and the restore handlers take from the database.
#include "terminal/terminal_setup.h"

#include <gtest/gtest.h>

#include <string>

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

  EXPECT_FALSE(terminalStringsNamed("no-such-terminal"));
}

}  // namespace
}  // namespace console
