/*
 * Reads UTF-8 strictly, one character at a time, and rewrites text so that control characters and
 * broken bytes show as backslash escapes. The escaping loop has the decoder read the front of what
 * is left, copies or escapes that piece, then drops it, so each pass shortens the text and the
 * loop ends.
 */
#include "console/text_escape.h"

#include <cstdio>

#include "console/file_error.h"

namespace console {

Utf8Reading readUtf8(std::string_view text) {
  if (text.empty()) return {Utf8Reading::Kind::kCutShort};
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {Utf8Reading::Kind::kCharacter, lead, 1};
  std::size_t length = 0;
  char32_t ch = 0;
  unsigned char low = 0x80;  // the range the second byte must lie in
  unsigned char high = 0xBF;
  // C0 and C1 are refused as leads: they could only spell characters below 0x80 in two bytes.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    ch = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    ch = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // shorter forms
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    ch = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
  } else {
    return {Utf8Reading::Kind::kInvalid};
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i == text.size()) return {Utf8Reading::Kind::kCutShort};
    const unsigned char next = byte(i);
    if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return {Utf8Reading::Kind::kInvalid};
    // Each later byte adds six bits: C2 9B starts as 2 and becomes (2 << 6) | 0x1B, which is 0x9B.
    ch = (ch << 6) | (next & 0x3F);
  }
  return {Utf8Reading::Kind::kCharacter, ch, length};
}

namespace {

bool isControlCharacter(char32_t ch) { return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F); }

std::string hexEscape(const char* prefix, unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%s%0*X", prefix, digits, value);
  return text;
}

}  // namespace

std::string escapeControlCharacters(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const Utf8Reading decoded = readUtf8(utf8);
    if (decoded.kind != Utf8Reading::Kind::kCharacter) {
      // Only one byte is dropped, so a good character right behind a broken one survives: E2 41
      // comes out as \xE2 and then A.
      out += hexEscape("\\x", static_cast<unsigned char>(utf8.front()), 2);
      utf8.remove_prefix(1);
      continue;
    }
    if (!isControlCharacter(decoded.ch)) {
      out.append(utf8.substr(0, decoded.length));
    } else if (decoded.ch < 0x80) {
      out += hexEscape("\\x", decoded.ch, 2);
    } else {
      out += hexEscape("\\u", decoded.ch, 4);
    }
    utf8.remove_prefix(decoded.length);
  }
  return out;
}

std::string printableQuoted(const std::filesystem::path& path) { return escapeControlCharacters(quoted(path)); }

}  // namespace console
