// UTF-8 read one character at a time against the standard's table of well-formed byte
// sequences, and names made safe for the terminal: every control character and every
// byte that is not UTF-8 comes out as an escape.
#include "console/text_escape.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "console/file_error.h"
#include "support/code_page_437_characters.h"

namespace console {
namespace {

using Kind = Utf8Reading::Kind;

// The table stands on both sides of each limit: the first and last character of each length, then
// the sequences just outside. kCutShort is for bytes that more input could still complete, such as
// C2 alone, and kInvalid for those that nothing after them can mend, such as C3 followed by z.
TEST(Utf8Reading, EachByteSequenceReadsAsTheStandardsTableSays) {
  struct Case {
    std::string name;
    // The views point at string literals, which outlive the table. The NUL row gives its length
    // because a view made from a plain literal would stop at the zero and be empty.
    std::string_view bytes;
    Kind kind;
    char32_t ch = 0;
    // Bytes taken by the first character alone, not the size of the input: C3 A9 z gives 2.
    std::size_t length = 0;
  };
  // The values follow from the bits: C3 A9 carries 3 and 0x29, and 3 * 64 + 0x29 is 0xE9. Some
  // leads narrow the range of the second byte: E0 needs A0 or more and F0 needs 90 or more, or the
  // form is overlong, while ED stops at 9F before the surrogates and F4 at 8F, the end of Unicode.
  const std::vector<Case> cases = {
      {"nothing", "", Kind::kCutShort},
      {"NUL", std::string_view("\0", 1), Kind::kCharacter, 0x00, 1},
      {"last one-byte", "\x7f", Kind::kCharacter, 0x7F, 1},
      {"ASCII, the rest not read", "Ab", Kind::kCharacter, 0x41, 1},
      {"first two-byte", "\xc2\x80", Kind::kCharacter, 0x0080, 2},
      {"last two-byte", "\xdf\xbf", Kind::kCharacter, 0x07FF, 2},
      {"first three-byte", "\xe0\xa0\x80", Kind::kCharacter, 0x0800, 3},
      {"last three-byte before the surrogates", "\xed\x9f\xbf", Kind::kCharacter, 0xD7FF, 3},
      {"first three-byte after the surrogates", "\xee\x80\x80", Kind::kCharacter, 0xE000, 3},
      {"three-byte led by E1", "\xe1\x80\x80", Kind::kCharacter, 0x1000, 3},
      {"three-byte led by EC, top of its range", "\xec\xbf\xbf", Kind::kCharacter, 0xCFFF, 3},
      {"last three-byte", "\xef\xbf\xbf", Kind::kCharacter, 0xFFFF, 3},
      {"first four-byte", "\xf0\x90\x80\x80", Kind::kCharacter, 0x10000, 4},
      {"four-byte led by F0, top of its range", "\xf0\xbf\xbf\xbf", Kind::kCharacter, 0x3FFFF, 4},
      {"four-byte led by F1", "\xf1\x80\x80\x80", Kind::kCharacter, 0x40000, 4},
      {"four-byte led by F3, top of its range", "\xf3\xbf\xbf\xbf", Kind::kCharacter, 0xFFFFF, 4},
      {"last four-byte", "\xf4\x8f\xbf\xbf", Kind::kCharacter, 0x10FFFF, 4},
      {"a character, then more", "\xc3\xa9z", Kind::kCharacter, 0x00E9, 2},
      {"a lone continuation byte", "\x80", Kind::kInvalid},
      {"the last continuation byte alone", "\xbf", Kind::kInvalid},
      {"overlong NUL", "\xc0\x80", Kind::kInvalid},
      {"overlong two-byte led by C1", "\xc1\xbf", Kind::kInvalid},
      {"overlong three-byte", "\xe0\x9f\xbf", Kind::kInvalid},
      {"overlong four-byte", "\xf0\x8f\xbf\xbf", Kind::kInvalid},
      {"first surrogate", "\xed\xa0\x80", Kind::kInvalid},
      {"last surrogate", "\xed\xbf\xbf", Kind::kInvalid},
      {"just past U+10FFFF", "\xf4\x90\x80\x80", Kind::kInvalid},
      {"F5 leads nothing", "\xf5\x80\x80\x80", Kind::kInvalid},
      {"F8 leads nothing", "\xf8\x88\x80\x80\x80", Kind::kInvalid},
      {"FF leads nothing", "\xff", Kind::kInvalid},
      {"two-byte whose second is no continuation", "\xc3z", Kind::kInvalid},
      {"two-byte whose second is past the continuations", "\xc3\xc0", Kind::kInvalid},
      {"three-byte whose third is no continuation", "\xe2\x94z", Kind::kInvalid},
      {"three-byte whose third is past the continuations", "\xe2\x94\xc0", Kind::kInvalid},
      {"four-byte whose fourth is below the continuations", "\xf0\x9f\x99\x7f", Kind::kInvalid},
      {"four-byte whose fourth is past the continuations", "\xf0\x9f\x99\xc0", Kind::kInvalid},
      {"two-byte lead alone", "\xc2", Kind::kCutShort},
      {"last two-byte lead alone", "\xdf", Kind::kCutShort},
      {"three-byte lead alone", "\xe0", Kind::kCutShort},
      {"three-byte cut after two", "\xef\xbf", Kind::kCutShort},
      {"four-byte lead alone", "\xf0", Kind::kCutShort},
      {"four-byte cut after three", "\xf4\x8f\xbf", Kind::kCutShort},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Utf8Reading reading = readUtf8(c.bytes);
    EXPECT_EQ(reading.kind, c.kind);
    // The other kinds carry no character, so their rows leave ch and length at the defaults and
    // nothing is asked of them.
    if (c.kind == Kind::kCharacter) {
      // Compared as unsigned so that a failure prints numbers and not characters.
      EXPECT_EQ(static_cast<unsigned>(reading.ch), static_cast<unsigned>(c.ch));
      EXPECT_EQ(reading.length, c.length);
    }
  }
}

TEST(Utf8Reading, EachCodePageCharacterAboveAsciiReadsAsItsCodePoint) {
  for (const test_support::CodePageCharacter& c : test_support::kCodePageAboveAscii) {
    // The byte as an int is printed as a number, which names the failing table entry.
    SCOPED_TRACE(static_cast<int>(c.byte));
    const Utf8Reading reading = readUtf8(c.utf8);
    EXPECT_EQ(reading.kind, Kind::kCharacter);
    EXPECT_EQ(static_cast<unsigned>(reading.ch), static_cast<unsigned>(c.codePoint));
    // Each entry holds a single character, so the reading must take all of its bytes.
    EXPECT_EQ(reading.length, c.utf8.size());
  }
}

TEST(MessageEscaping, ControlCharactersNeverReachTheTerminal) {
  struct Case {
    std::string name;
    std::string text;
    std::string expected;
  };
  // Some literals are split in two because a hex escape takes every hex digit after it: "\x9b"
  // joined to "31m" would be read as one oversized number. C2 A0 is the first character past the
  // C1 range and stays as it is, and C3 9B shows that 9B counts as a control only when it is not
  // part of another character.
  const std::vector<Case> cases = {
      {"plain text", "Saved, Now Exiting", "Saved, Now Exiting"},
      {"Esc in a name", "\"A\x1b[2JB.DBS\"", "\"A\\x1B[2JB.DBS\""},
      {"line feed and tab", "a\nb\tc", "a\\x0Ab\\x09c"},
      {"DEL", "a\x7f", "a\\x7F"},
      {"raw C1 CSI", "a\x9b" "31m", "a\\x9B31m"},
      {"UTF-8 encoded C1 CSI", "a\xc2\x9b" "31m", "a\\u009B31m"},
      {"UTF-8 encoded C1 first and last", "\xc2\x80\xc2\x9f", "\\u0080\\u009F"},
      {"no-break space is printable", "a\xc2\xa0" "b", "a\xc2\xa0" "b"},
      {"accents and box drawing stay", "\xc3\xa9\xe2\x94\x80", "\xc3\xa9\xe2\x94\x80"},
      {"four-byte character stays", "\xf0\x9f\x99\x82", "\xf0\x9f\x99\x82"},
      {"C1 byte inside a valid character stays", "\xc3\x9b", "\xc3\x9b"},
      {"overlong Esc", "\xc0\x9b", "\\xC0\\x9B"},
      {"lead byte cut short at the end", "ab\xe2\x94", "ab\\xE2\\x94"},
      {"surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
      {"backslash stays", "C:\\GAMES\\G.DBS", "C:\\GAMES\\G.DBS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(escapeControlCharacters(c.text), c.expected);
  }
}

// Names quoted as every message gives them; for a line written straight to a terminal
// the name inside the quotes is escaped too.
TEST(MessageEscaping, NamesAreQuotedAndEscapedForTheTerminal) {
  struct Case {
    std::string name;
    std::filesystem::path path;
    // Holds the name's bytes unchanged inside the quotes, so an Esc is still an Esc here.
    std::string quotedText;
    std::string printable;
  };
  // Only the row with Esc expects two different results. The whole path is quoted, not just its
  // last part, and an empty path still gives a pair of quotes.
  const std::vector<Case> cases = {
      {"plain name", "GAME1.DBS", "\"GAME1.DBS\"", "\"GAME1.DBS\""},
      {"directories kept", "GAMES/V7BACKUP/G.DBS", "\"GAMES/V7BACKUP/G.DBS\"", "\"GAMES/V7BACKUP/G.DBS\""},
      {"Esc in the name", "A\x1b[2J.DBS", "\"A\x1b[2J.DBS\"", "\"A\\x1B[2J.DBS\""},
      {"empty", "", "\"\"", "\"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(quoted(c.path), c.quotedText);
    EXPECT_EQ(printableQuoted(c.path), c.printable);
  }
}

}  // namespace
}  // namespace console
