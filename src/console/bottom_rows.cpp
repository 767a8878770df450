// Bottom-row messages: breaking at blanks, fitting into the rows left, printing there
// without ever reaching past the last row.
#include "console/bottom_rows.h"

#include <algorithm>
#include <string>

#include "console/code_page_437.h"

namespace console {

namespace {

constexpr std::string_view kCut = "...";
// The rows a notice may take at the bottom of the screen.
constexpr std::size_t kNoticeRows = 2;

}  // namespace

std::vector<std::string> brokenAtBlanks(std::string_view text, std::size_t width) {
  std::vector<std::string> rows;
  while (text.size() > width) {
    const auto blank = text.substr(0, width + 1).rfind(' ');
    const std::size_t end = blank == std::string_view::npos || blank == 0 ? width : blank;
    rows.emplace_back(text.substr(0, end));
    text.remove_prefix(end);
    if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  if (!text.empty() || rows.empty()) rows.emplace_back(text);
  return rows;
}

std::vector<std::string> fittedToRows(std::initializer_list<std::string_view> paragraphs, int rows) {
  std::vector<std::string> laid;
  for (const std::string_view paragraph : paragraphs) {
    for (std::string& row : brokenAtBlanks(paragraph)) laid.push_back(std::move(row));
  }
  const auto room = static_cast<std::size_t>(std::max(rows, 0));
  if (laid.size() <= room) return laid;
  const std::vector<std::string> last =
      paragraphs.size() == 0 ? std::vector<std::string>{} : brokenAtBlanks(*(paragraphs.end() - 1));
  if (last.size() >= room || paragraphs.size() == 1) {
    laid.resize(room);
    if (!laid.empty()) laid.back() = laid.back().substr(0, kColumns - kCut.size()) + std::string(kCut);
    return laid;
  }
  // The rows before the last paragraph, cut to what is left, then the last paragraph.
  laid.resize(room - last.size());
  std::string& cut = laid.back();
  cut = cut.substr(0, std::min(cut.size(), kColumns - kCut.size())) + std::string(kCut);
  laid.insert(laid.end(), last.begin(), last.end());
  return laid;
}

void showOnRows(Console& con, int firstRow, int lastRow, std::initializer_list<std::string_view> paragraphs) {
  for (int row = firstRow; row <= lastRow; ++row) {
    con.locate(row, 1);
    con.printText(std::string(kColumns, ' '));
  }
  const std::vector<std::string> rows = fittedToRows(paragraphs, lastRow - firstRow + 1);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    con.locate(firstRow + static_cast<int>(i), 1);
    con.printText(rows[i]);
  }
  if (rows.empty()) con.locate(firstRow, 1);
}

void showOnBottomRows(Console& con, int firstRow, std::initializer_list<std::string_view> paragraphs) {
  showOnRows(con, firstRow, kRows, paragraphs);
}

void showNotice(Console& con, std::string_view utf8) {
  const Screen& screen = con.screen();
  const int row = screen.row(), column = screen.column();
  const int foreground = screen.foreground(), background = screen.background();
  // A notice longer than the row starts on the row above, broken at a blank, so that it
  // reads whole until the next key.
  std::vector<std::string> rows = brokenAtBlanks(cp437::fromUtf8(utf8));
  if (rows.size() > kNoticeRows) rows.resize(kNoticeRows);
  int at = kRows + 1 - static_cast<int>(rows.size());
  for (const std::string& text : rows) {
    con.locate(at++, 1);
    con.setColor(14, 4);
    con.printText(text);
    // The rest of the row blanked: on the inventory the row holds a command line, whose
    // tail would read as part of the message.
    con.setColor(foreground, background);
    con.printText(std::string(static_cast<std::size_t>(kColumns) - text.size(), ' '));
  }
  con.locate(row, column);
}

}  // namespace console
