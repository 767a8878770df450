// The Y/N question on the bottom rows: shown fitted, one key read, the rows blanked.
#include "console/yes_no_question.h"

#include "console/bottom_rows.h"

namespace console {

bool askYesNo(Console& con, int firstRow, std::initializer_list<std::string_view> paragraphs,
              Answered answered) {
  showOnBottomRows(con, firstRow, paragraphs);
  const bool yes = toUpper(con.readChar()) == 'Y';
  if (answered == Answered::kCleared) con.clearBottomRows(kRows + 1 - firstRow);
  return yes;
}

}  // namespace console
