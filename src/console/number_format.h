// The two ways numbers reach the screen: the plain number format and numeric templates.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace console {

// A blank (or "-" for a negative value), the digits, one blank: 15 gives " 15 ".
std::string formatNumber(std::int32_t value);

// The value through a numeric template such as "##", "##,###", "###.#" or "[###|":
// each "#" is a digit position, a "," between positions groups thousands and counts as
// a position, other characters print as they stand. A value that does not fit prints
// in full behind a "%" ("####" with 10000 gives "%10000").
std::string formatUsing(std::string_view pattern, double value);

// Bare decimal digits with a leading "-" if negative, no blanks.
std::string bareDigits(std::int32_t value);

}  // namespace console
