// Names made safe for the terminal: every control character and every byte that is not
// UTF-8 comes out as an escape.
#include "console/text_escape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace console {
namespace {

TEST(MessageEscaping, ControlCharactersNeverReachTheTerminal) {
  struct Case {
    std::string name;
    std::string text;
    std::string expected;
  };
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

}  // namespace
}  // namespace console
