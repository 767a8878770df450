// The seven help pages shown from the sheet and the inventory editor: the inventory
// and browser keys, the extra item database file, the party size, and remarks.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/key_table.h"

namespace sheet {

constexpr int kHelpPageCount = 7;

// The lines of page 1..kHelpPageCount, line n for row n; page 5 names the extra item
// database by the given file name.
std::vector<std::string> helpPageLines(int page, std::string_view extraDbFileName);

// Pages through the help, any key turning a page. Esc leaves at once with the page
// still on the screen; passing the last page leaves a cleared screen.
void showHelp(console::Console& console, std::string_view extraDbFileName);

// The pager's key table: the page being shown is its handlers' context.
struct HelpPager;
std::span<const console::KeyBinding<HelpPager>> helpPagerKeys();

}  // namespace sheet
