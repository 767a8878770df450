// The help pager on a scripted console: which page is left on screen after Esc, how
// keys turn pages, and the shape of every page.
#include "help/help_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/scripted_backend.h"
#include "support/screen_text.h"

namespace {

using console::ScriptedBackend;
using test_support::padded;

constexpr std::string_view kFileName = "ItemOthr.DB";

// Row 2 tells the pages apart where row 1 is blank.
std::string pageMark(int page) {
  // Page 1 is told by its first row. Every other page gives its second line, index 1, and `at`
  // throws if a page has fewer than two lines instead of reading past the end.
  return page == 1 ? "Orlo's Help File" : sheet::helpPageLines(page, kFileName).at(1);
}

TEST(HelpPages, PagesHaveTheirLineCountsAndFitTheRow) {
  // Indexed by page minus 1, so page 7 has the last entry, 17. `at` throws if the page count grows
  // past this list.
  const std::vector<std::size_t> lineCounts = {16, 20, 21, 17, 17, 9, 17};
  for (int page = 1; page <= sheet::kHelpPageCount; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    const std::vector<std::string> lines = sheet::helpPageLines(page, kFileName);
    EXPECT_EQ(lines.size(), lineCounts.at(page - 1));
    // 79 leaves the last column of an 80-column row free.
    for (const std::string& line : lines) EXPECT_LE(line.size(), 79u) << line;
  }
}

TEST(HelpPages, PageFiveNamesTheGivenFile) {
  const std::string usual = sheet::helpPageLines(5, "ItemOthr.DB").at(5);
  EXPECT_EQ(usual, "database items, then reads in a file called ItemOthr.DB that consists of:");
  // The line has 62 characters besides the name, so `ItemOthr.DB` makes 73 and a name of up to 17
  // characters stays within 79.
  EXPECT_EQ(usual.size(), 73u);
  EXPECT_EQ(sheet::helpPageLines(5, "MINE.TXT").at(5),
            "database items, then reads in a file called MINE.TXT that consists of:");
  EXPECT_EQ(sheet::helpPageLines(5, "/home/player/games/v7/ItemOthr.DB").at(5), usual);
}

TEST(HelpPages, EachPageIsDrawnFromRowOneWithTheHint) {
  for (int page = 1; page <= sheet::kHelpPageCount; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    ScriptedBackend backend;
    console::Console console(backend);
    // Each space turns one page, so page 4 takes three spaces and page 1 none. Esc then leaves
    // that page on screen to be compared.
    backend.type(std::string(page - 1, ' ')).type("\x1b");

    sheet::showHelp(console, "OTHER.DB");

    const std::vector<std::string> lines = sheet::helpPageLines(page, "OTHER.DB");
    for (int row = 1; row <= console::kRows; ++row) {
      // Rows below the text must be blank except row 24. Its 29 spaces start the hint in column
      // 30, clear of the longest page, which has 21 lines.
      const std::string expected =
          row <= static_cast<int>(lines.size()) ? lines[row - 1]
          : row == 24                           ? std::string(29, ' ') + "Hit a key or Esc to Quit"
                                                : "";
      // Whole rows are compared, so text left from a longer page before this one would fail.
      EXPECT_EQ(console.screen().rowText(row), padded(expected)) << "row " << row;
    }
  }
}

TEST(HelpPages, KeysTurnPagesAndEscLeavesThePageShown) {
  struct Case {
    const char* name;
    std::vector<console::Keystroke> keys;
    int pageLeftShown;  // 0: the screen is left cleared
  };
  using console::ordinaryKey;
  const auto esc = ordinaryKey(27);
  const auto up = console::extendedKey(console::scan::kUp);
  // An ordinary key turns one page and an arrow two. Thus `{up, esc}` goes from page 1 to 3, while
  // three arrows reach page 7 and the key after them ends the help.
  const std::vector<Case> cases = {
      {"Esc on page 1", {esc}, 1},
      {"Enter, then Esc on page 3", {ordinaryKey(13), ordinaryKey(' '), esc}, 3},
      {"six keys, then Esc on page 7",
       {ordinaryKey('a'), ordinaryKey('Z'), ordinaryKey(13), ordinaryKey(' '), ordinaryKey('q'),
        ordinaryKey('7'), esc},
       7},
      {"seven keys pass every page",
       {ordinaryKey(' '), ordinaryKey(' '), ordinaryKey(13), ordinaryKey('x'), ordinaryKey('x'),
        ordinaryKey('x'), ordinaryKey('x')},
       0},
      {"an arrow turns two pages", {up, esc}, 3},
      {"three arrows and a key end the help", {up, up, up, ordinaryKey(' ')}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedBackend backend;
    console::Console console(backend);
    for (const console::Keystroke& key : c.keys) backend.press(key);

    // The help must return by itself once its keys are used up.
    EXPECT_NO_THROW(sheet::showHelp(console, kFileName));
    // Catches a help that returns early with keys still unread, which the screen alone might not
    // show.
    EXPECT_TRUE(backend.exhausted());

    if (c.pageLeftShown == 0) {
      // Row 24 is included: the hint has to go along with the page.
      for (int row = 1; row <= console::kRows; ++row) {
        EXPECT_EQ(console.screen().rowText(row), padded("")) << "row " << row;
      }
    } else {
      const int markRow = c.pageLeftShown == 1 ? 1 : 2;
      EXPECT_EQ(console.screen().rowText(markRow), padded(pageMark(c.pageLeftShown)));
      EXPECT_EQ(console.screen().rowText(24, 30, 53), "Hit a key or Esc to Quit");
    }
  }
}

}  // namespace
