// Conversions between code page 437 and Unicode at run time.
#include "console/code_page_437.h"

#include <algorithm>

namespace cp437 {
namespace {

void appendCharacter(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

}  // namespace

char32_t toUnicode(std::uint8_t byte) { return detail::kUnicode[byte]; }

std::string fromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    out += static_cast<char>(fromUnicode(detail::decodeUtf8(utf8, i)).value_or('?'));
  }
  return out;
}

std::string repeated(std::string_view text, int count) {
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

void appendUtf8(std::string& out, std::uint8_t byte) { appendCharacter(out, toUnicode(byte)); }

}  // namespace cp437
