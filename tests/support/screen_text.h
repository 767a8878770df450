// Expected screen rows: a text padded with blanks to the width of a row, as the virtual
// screen's rowText gives every row.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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

namespace test_support {

// True when the message holds every one of the parts, in any order: for messages whose
// wording around the facts (a file name, an error text) is the program's own.
inline bool says(const std::string& message, const std::vector<std::string>& parts) {
  for (const std::string& part : parts) {
    if (message.find(part) == std::string::npos) return false;
  }
  return true;
}

}  // namespace test_support
