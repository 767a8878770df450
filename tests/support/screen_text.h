// Expected screen rows: a text padded with blanks to the width of a row, as the virtual
// screen's rowText gives every row.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace test_support {

inline constexpr std::size_t kRowWidth = 80;

inline std::string padded(std::string text, std::size_t width = kRowWidth) {
  text.resize(width, ' ');
  return text;
}

}  // namespace test_support

namespace test_support {

// The number of characters, not bytes, in a UTF-8 text: the cells it takes on a row.
inline int codePoints(std::string_view utf8) {
  int count = 0;
  for (char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

}  // namespace test_support
