// Conversions between code page 437 and Unicode at run time.
#include "console/code_page_437.h"

#include <algorithm>

namespace cp437 {
// Each character becomes one byte, so the result is never longer than the input and one reserve is
// enough.
std::string fromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  // The loop has no step of its own because decodeUtf8 advances i, by at least one byte even on
  // malformed input, whose U+FFFD ends up as '?'.
  for (std::size_t i = 0; i < utf8.size();) {
    out += static_cast<char>(fromUnicode(detail::decodeUtf8(utf8, i)).value_or('?'));
  }
  return out;
}

std::string repeated(std::string_view text, int count) {
  // A negative count becomes 0 before the cast, which would otherwise turn it into an enormous
  // length.
  if (text.size() == 1) return std::string(static_cast<std::size_t>(std::max(count, 0)), text.front());  // a rule
  std::string all;
  all.reserve(text.size() * static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) all += text;
  return all;
}

std::string toUtf8(std::string_view bytes) {
  std::string out;
  for (char c : bytes) appendUtf8(out, static_cast<std::uint8_t>(c));
  return out;
}

void appendUtf8(std::string& out, std::uint8_t byte) { out += kUtf8[byte].view(); }

}  // namespace cp437
