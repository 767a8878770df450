// Bottom-row messages and the Y/N question: breaks at blanks, text fitted into the rows
// there are with the question kept whole, and the question's rows blanked once answered.
#include "console/bottom_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/scripted_backend.h"
#include "console/yes_no_question.h"

namespace console {
namespace {

using Rows = std::vector<std::string>;

TEST(BottomRows, LongTextBreaksAtTheLastBlankThatFits) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t width;
    Rows rows;
  };
  const Case cases[] = {
      {"fits", "not written over.", 80, {"not written over."}},
      {"empty", "", 80, {""}},
      {"breaks at a blank, which goes", "it was not written over.", 14, {"it was not", "written over."}},
      {"a blank right at the edge", "abcd efgh", 4, {"abcd", "efgh"}},
      {"a word longer than a row is cut", "abcdefghij kl", 4, {"abcd", "efgh", "ij", "kl"}},
      {"exactly one row", std::string(80, 'x'), 80, {std::string(80, 'x')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(brokenAtBlanks(c.text, c.width), c.rows);
  }
}

TEST(BottomRows, TooMuchTextIsCutAndTheLastParagraphKeptWhole) {
  const std::string word = "word ";
  std::string longText;
  for (int i = 0; i < 60; ++i) longText += word;  // 300 columns: four rows
  const Rows fitted = fittedToRows({longText, "Hit a key"}, 3);
  ASSERT_EQ(fitted.size(), 3u);
  EXPECT_EQ(fitted[2], "Hit a key");
  EXPECT_EQ(fitted[1].substr(fitted[1].size() - 3), "...");
  EXPECT_LE(fitted[1].size(), 80u);
  EXPECT_EQ(fitted[0].substr(0, 10), "word word ");

  EXPECT_EQ(fittedToRows({"one", "two"}, 3), (Rows{"one", "two"})) << "each paragraph on a row of its own";
  const Rows alone = fittedToRows({longText}, 2);
  ASSERT_EQ(alone.size(), 2u);
  EXPECT_EQ(alone[1].substr(alone[1].size() - 3), "...");
}

TEST(BottomRows, AMessageNeverReachesPastTheLastRow) {
  ScriptedBackend keys;
  Console con{keys};
  con.locate(1, 1);
  con.printText("top row");
  showOnBottomRows(con, 23, {std::string(400, 'x'), "Hit a key"});
  EXPECT_EQ(con.screen().rowText(1, 1, 7), "top row") << "nothing scrolled";
  EXPECT_EQ(con.screen().rowText(25, 1, 9), "Hit a key");
  EXPECT_EQ(con.screen().rowText(24, 78, 80), "...");
}

// A notice takes row 25, and row 24 too when it is longer than a row; what two rows do
// not hold is cut, and row 23 keeps what it had. The print position stays.
TEST(BottomRows, ANoticeTakesAtMostTheLastTwoRows) {
  const std::string blank(80, ' ');
  const std::string row23 = "row 23" + std::string(74, ' ');
  const std::string a(50, 'a'), b(50, 'b'), c(50, 'c');
  struct Case {
    const char* name;
    std::string notice;
    Rows bottom;  // rows 23 to 25 afterwards
  };
  const Case cases[] = {
      {"one row", "short", {row23, blank, "short" + std::string(75, ' ')}},
      {"two rows", a + " " + b, {row23, a + std::string(30, ' '), b + std::string(30, ' ')}},
      {"three rows cut to two", a + " " + b + " " + c, {row23, a + std::string(30, ' '), b + std::string(30, ' ')}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ScriptedBackend keys;
    Console con{keys};
    con.locate(23, 1);
    con.printText("row 23");
    con.locate(5, 7);
    showNotice(con, k.notice);
    EXPECT_EQ((Rows{con.screen().rowText(23), con.screen().rowText(24), con.screen().rowText(25)}), k.bottom);
    EXPECT_EQ(con.screen().row(), 5);
    EXPECT_EQ(con.screen().column(), 7);
  }
}

TEST(YesNoQuestion, OnlyYIsYesAndTheRowsAreBlankedOnceAnswered) {
  struct Case {
    const char* key;
    bool yes;
  };
  for (const Case& c : {Case{"Y", true}, Case{"y", true}, Case{"N", false}, Case{"\r", false}, Case{" ", false}}) {
    SCOPED_TRACE(c.key);
    ScriptedBackend keys;
    Console con{keys};
    keys.type(c.key);
    EXPECT_EQ(askYesNo(con, 23, {"The file changed.", "Write anyway? (Y/N) "}), c.yes);
    EXPECT_EQ(keys.shown().rowText(23, 1, 17), "The file changed.");
    EXPECT_EQ(keys.shown().rowText(24, 1, 19), "Write anyway? (Y/N)");
    for (int row = 23; row <= 25; ++row) EXPECT_EQ(con.screen().rowText(row), std::string(80, ' ')) << row;
  }
  ScriptedBackend keys;
  Console con{keys};
  keys.type("n");
  EXPECT_FALSE(askYesNo(con, 24, {"Use it? (Y/N)"}, Answered::kLeftShown));
  EXPECT_EQ(con.screen().rowText(24, 1, 13), "Use it? (Y/N)");
}

}  // namespace
}  // namespace console

#include "console/progress_row.h"

namespace console {
namespace {

// A job quicker than a moment shows nothing; a slower one shows its percentage on row
// 25, redrawn now and then, and the row is blanked once it is done.
TEST(ProgressRow, ShowsOnlyOnceAJobTakesLongerThanAMoment) {
  ScriptedBackend keys;
  Console con{keys};
  using std::chrono::milliseconds;
  std::chrono::steady_clock::time_point now{};
  ProgressRow row(con, "Copying: ", [&now] { return now; });
  now += milliseconds(100);
  row.update(10, 100);
  EXPECT_FALSE(row.shown());
  EXPECT_EQ(keys.presentCount(), 0);
  now += ProgressRow::kMoment;
  row.update(45, 100);
  EXPECT_TRUE(row.shown());
  EXPECT_EQ(keys.presentCount(), 1) << "shown at once, no key being read";
  EXPECT_EQ(keys.shown().rowText(25, 1, 12), "Copying: 45%");
  now += milliseconds(10);
  row.update(50, 100);
  EXPECT_EQ(keys.presentCount(), 1) << "not redrawn for every piece";
  now += ProgressRow::kRedrawEvery;
  row.update(60, 100);
  EXPECT_EQ(keys.shown().rowText(25, 1, 12), "Copying: 60%");
  row.update(100, 100);
  EXPECT_FALSE(row.shown());
  EXPECT_EQ(con.screen().rowText(25), std::string(80, ' '));
}

}  // namespace
}  // namespace console
