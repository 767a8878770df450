// Console services on the virtual screen: the DOS print rules, colours, clearing, key
// reads and the number and text prompts, driven through the scripted backend.
#include "console/console.h"

#include <gtest/gtest.h>

#include <optional>

#include "console/scripted_backend.h"

namespace console {
namespace {

// Drives a Console through scripted keystrokes and checks the cells, the print position and the
// values its prompts return. Each test gets a fresh backend and console, so a script queued in one
// cannot leak into the next. Keys must be queued before the call that reads them, and the row
// helpers then read the console's own screen, whereas keys.shown() gives what the backend was last
// shown.
class ConsoleTest : public ::testing::Test {
 protected:
  ScriptedBackend keys;
  // Built from keys, so it has to stay declared after it: members are initialised in declaration
  // order.
  Console con{keys};
  std::string row(int r) { return con.screen().rowText(r); }
  std::string rowStart(int r, int n) { return con.screen().rowText(r, 1, n); }
};

TEST_F(ConsoleTest, WritingColumn80WrapsOnlyWithTheNextCharacter) {
  con.locate(3, 79);
  con.printText("ab");
  EXPECT_EQ(con.screen().row(), 3);
  // Column 81 is a wrap still pending: "ab" filled columns 79 and 80, yet the row stays 3 until
  // "c" arrives and lands on row 4, column 1.
  EXPECT_EQ(con.screen().column(), 81);
  con.printText("c");
  EXPECT_EQ(con.screen().cell(4, 1).ch, 'c');

  // Column 80 of row 25 must not scroll the screen.
  con.locate(1, 1);
  con.printText("top");
  con.locate(25, 80);
  con.printText("z");
  EXPECT_EQ(rowStart(1, 3), "top");
  EXPECT_EQ(con.screen().cell(25, 80).ch, 'z');
}

TEST_F(ConsoleTest, LineEndOnRow25ScrollsUp) {
  con.locate(1, 1);
  con.printText("first");
  con.locate(2, 1);
  con.printText("second");
  con.locate(25, 1);
  // The true argument ends the line after the text; on row 25 that is what forces the scroll.
  con.printText("last", true);
  // Every row moves up by one: row 1 is lost, row 25 comes in blank.
  EXPECT_EQ(rowStart(1, 6), "second");
  EXPECT_EQ(rowStart(24, 4), "last");
  EXPECT_EQ(con.screen().rowText(25), std::string(console::kColumns, ' '));
  EXPECT_EQ(con.screen().row(), 25);
  EXPECT_EQ(con.screen().column(), 1);
}

TEST_F(ConsoleTest, ColoursApplyToTextAndClearing) {
  con.setColor(14, 9);
  con.printText("x");
  EXPECT_EQ(con.screen().cell(1, 1), (Cell{'x', 14, 9}));
  con.setColor(4, 15);
  con.clearScreen();
  // The far corner shows that clearing fills cells with blanks in the current colours, not just
  // the part that was printed on.
  EXPECT_EQ(con.screen().cell(25, 80), (Cell{' ', 4, 15}));
}

TEST_F(ConsoleTest, TabToMovesRightOrToTheNextRow) {
  con.locate(1, 1);
  con.printText("abc");
  con.tabTo(10);
  EXPECT_EQ(con.screen().column(), 10);
  con.printText(std::string(45, 'x'));  // now at column 55
  // Column 50 already lies behind the position at 55, so the tab goes to column 50 of the next
  // row.
  con.tabTo(50);
  EXPECT_EQ(con.screen().row(), 2);
  EXPECT_EQ(con.screen().column(), 50);
}

TEST_F(ConsoleTest, NextZoneGoesToTheFollowingFourteenColumnZone) {
  con.locate(1, 1);
  con.nextZone();
  EXPECT_EQ(con.screen().column(), 15);
  // Zones start at columns 1, 15 and 29; three characters from 15 leave the position at 18, still
  // inside the second zone.
  con.printText("abc");
  con.nextZone();
  EXPECT_EQ(con.screen().column(), 29);
}

TEST_F(ConsoleTest, ClearBottomRowsLeavesTheRowsAbove) {
  // No line end is printed, so filling row 25 does not scroll the rows already written.
  for (int r = 1; r <= 25; ++r) {
    con.locate(r, 1);
    con.printText("line");
  }
  con.clearBottomRows(3);
  EXPECT_EQ(rowStart(22, 4), "line");
  for (int r = 23; r <= 25; ++r) EXPECT_EQ(row(r), std::string(80, ' ')) << "row " << r;
}

TEST_F(ConsoleTest, ReadCharDeliversExtendedKeysAsTwoCharacters) {
  keys.pressExtended(scan::kUp).type("a");
  // An extended key arrives as a 0 followed by its scan code, here 72 for the up arrow, so it
  // takes two reads.
  EXPECT_EQ(con.readChar(), 0);
  EXPECT_EQ(con.readChar(), 72);
  EXPECT_EQ(con.readChar(), 'a');
}

TEST_F(ConsoleTest, WaitForKeyGivesWholeKeystrokes) {
  keys.pressExtended(scan::kUp).type("\t").pressExtended(scan::kDel);
  EXPECT_EQ(con.waitForKey(), key::kUp);
  EXPECT_EQ(con.waitForKey(), key::kTab);
  EXPECT_EQ(con.waitForKey(), key::kDel);
}

TEST_F(ConsoleTest, KeyReadsShowTheScreenFirst) {
  keys.type("a");
  con.printText("visible");
  con.readChar();
  EXPECT_EQ(keys.shown().rowText(1, 1, 7), "visible");
}

struct PromptCase {
  const char* name;
  const char* typed;
  // The 16-bit type sets the accepted range, -32768 to 32767, which the edge cases below touch.
  std::optional<std::int16_t> expected;  // nothing: the user chose no number
};

TEST_F(ConsoleTest, PromptNumberAcceptsOnlyWholeNumbersInRange) {
  const PromptCase cases[] = {
      {"empty line", "\r", std::nullopt},
      {"blanks only", "   \r", std::nullopt},
      {"zero", "0\r", 0},
      {"blanks around", "  42  \r", 42},
      {"negative", "-1\r", -1},
      {"edges", "32767\r", 32767},
      {"lowest", "-32768\r", -32768},
      {"letters then number", "abc\r7\r", 7},
      {"fraction refused", "2.5\r3\r", 3},
      {"overflow refused", "40000\r-40000\r9\r", 9},
      {"Esc after digits", "12\x1b", std::nullopt},
      {"Esc after a refused line", "abc\r\x1b", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedBackend script;
    Console prompt(script);
    script.type(c.typed);
    prompt.locate(10, 1);
    EXPECT_EQ(prompt.promptNumber("Value"), c.expected);
    // Proves that refused lines were consumed and asked again: "abc\r7\r" must be read to its
    // final Enter.
    EXPECT_TRUE(script.exhausted());
  }
}

TEST_F(ConsoleTest, RefusedNumberSaysWhyAndAsksAgain) {
  keys.typeLine("abc").typeLine("99999").typeLine("5");
  con.locate(10, 1);
  EXPECT_EQ(con.promptNumber("Count"), 5);
  EXPECT_EQ(rowStart(10, 10), "Count? abc");
  EXPECT_EQ(rowStart(11, 15), "Redo from start");
  EXPECT_EQ(rowStart(12, 12), "Count? 99999");
  // An overflow takes two rows, its reason and then the redo line, so the third question lands on
  // row 15 rather than 14.
  EXPECT_EQ(rowStart(13, 8), "Overflow");
  EXPECT_EQ(rowStart(14, 15), "Redo from start");
  EXPECT_EQ(rowStart(15, 8), "Count? 5");
  // After Enter the position stays right after the echo: no line end.
  EXPECT_EQ(con.screen().row(), 15);
  EXPECT_EQ(con.screen().column(), 9);
}

TEST_F(ConsoleTest, BackspaceRemovesTheLastTypedCharacter) {
  keys.type("12").type("\b").type("3").typeLine("");
  con.locate(24, 1);
  EXPECT_EQ(con.promptNumber(""), 13);
  // An empty prompt still prints "? ", and the 3 takes the column that the erased 2 had held.
  EXPECT_EQ(rowStart(24, 5), "? 13 ");
}

TEST_F(ConsoleTest, TypingStopsAtTheEndOfTheRow) {
  keys.type(std::string(100, '1')).typeLine("");
  con.locate(25, 75);
  con.promptText("");
  // From column 75 the "? " takes two columns, leaving 77 to 80 for four of the hundred digits;
  // the rest are dropped, so row 25 neither wraps nor scrolls.
  EXPECT_EQ(con.screen().rowText(25, 75, 80), "? 1111");
  EXPECT_EQ(con.screen().row(), 25);
}

TEST_F(ConsoleTest, PromptTextTrimsBlanksAndQuotesAndEscGivesNothing) {
  keys.typeLine("  C:\\SAVES  ").typeLine("\"my games\"");
  EXPECT_EQ(con.promptText("Path:"), "C:\\SAVES");
  // Only the enclosing quotes go; the blank inside the name stays.
  EXPECT_EQ(con.promptText("Path:"), "my games");
  keys.typeLine("");
  EXPECT_EQ(con.promptText("Path:"), "") << "an empty line is a text too";
  keys.type("sub\x1b");
  // Esc discards the "sub" already typed, and the empty optional keeps this apart from the empty
  // text that Enter alone gives.
  EXPECT_EQ(con.promptText("Path:"), std::nullopt) << "Esc gives none";
}

}  // namespace
}  // namespace console
