// The one Y/N question of every screen: asked on the bottom rows, answered with one
// key, and gone from the screen once it is answered.
#pragma once

#include <initializer_list>
#include <string_view>

#include "console/console.h"

namespace console {

// What becomes of the question once it is answered.
enum class Answered {
  kCleared,    // its rows are blanked: the screen goes on under them
  kLeftShown,  // it stays until the screen is drawn again anyway
};

// Shows the paragraphs on the rows from firstRow to the bottom (see showOnBottomRows;
// the last one is the question and stays whole) and reads one key. True when the key
// is Y or y; any other key is no.
bool askYesNo(Console& con, int firstRow, std::initializer_list<std::string_view> paragraphs,
              Answered answered = Answered::kCleared);

}  // namespace console
