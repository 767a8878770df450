// What the sheet says of a number a command refuses: the number, the range it missed
// and what stayed as it was, so that a refusal does not look like a key that did nothing.
#pragma once

#include <string>
#include <string_view>

#include "data/field_ranges.h"

namespace sheet {

// "0 is outside 1 to 32767: hit points unchanged".
inline std::string refusedNumber(int value, const data::FieldRange& range, std::string_view unchanged) {
  return std::to_string(value) + " is outside " + range.text() + ": " + std::string(unchanged) + " unchanged";
}

}  // namespace sheet
