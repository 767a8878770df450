// Code page 437, the character set of the DOS text screen, and its mapping to Unicode.
// Screen text in this program is held as code-page-437 bytes; only the terminal backend
// turns it into Unicode, and sources spell screen text in UTF-8: as _cp437 literals,
// or through fromUtf8() for text made at run time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cp437 {

namespace detail {

// The code-page-437 table, one row per 16 bytes, as the IBM PC character ROM shows them.
inline constexpr std::array<char32_t, 256> kUnicode = {
    // 0x00: NUL shows blank, the rest of the C0 range as the PC's graphic glyphs
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    // 0x20-0x7E: ASCII
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    // 0x80
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    // 0xB0: shades and box drawing
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    // 0xE0: Greek and mathematics
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};

// Decodes one UTF-8 sequence at text[i], advancing i; malformed bytes give U+FFFD.
constexpr char32_t decodeUtf8(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i++]);
  int extra = 0;
  char32_t ch = 0;
  if (lead < 0x80) return lead;
  if ((lead & 0xE0) == 0xC0) { extra = 1; ch = lead & 0x1F; }
  else if ((lead & 0xF0) == 0xE0) { extra = 2; ch = lead & 0x0F; }
  else if ((lead & 0xF8) == 0xF0) { extra = 3; ch = lead & 0x07; }
  else return U'\uFFFD';
  for (; extra > 0; --extra) {
    if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return U'\uFFFD';
    ch = (ch << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
  }
  return ch;
}

}  // namespace detail

// The byte for a Unicode character, if code page 437 has one: printable ASCII is itself
// (most of every screen's text), and ' ' is 0x20, not the blank of 0x00 or 0xFF.
constexpr std::optional<std::uint8_t> fromUnicode(char32_t ch) {
  if (ch >= 0x20 && ch < 0x7F) return static_cast<std::uint8_t>(ch);
  for (std::size_t b = 0; b < detail::kUnicode.size(); ++b) {
    if (detail::kUnicode[b] == ch) return static_cast<std::uint8_t>(b);
  }
  return std::nullopt;
}

namespace detail {

// A UTF-8 string literal as code-page-437 bytes.
template <std::size_t N>
struct Utf8Literal {
  char bytes[N]{};
  std::size_t size = 0;
  consteval Utf8Literal(const char (&utf8)[N]) {  // NOLINT: converting on purpose
    const std::string_view text(utf8, N - 1);
    for (std::size_t i = 0; i < text.size();) {
      const auto byte = fromUnicode(decodeUtf8(text, i));
      if (!byte) throw "a character code page 437 does not have";  // stops the build
      bytes[size++] = static_cast<char>(*byte);
    }
  }
};

}  // namespace detail

// Screen text spelt in UTF-8 and converted by the compiler: "│ Spe[L]l"_cp437 is a view
// of code-page-437 bytes that lasts as long as the program, and a character the code
// page lacks does not compile. Text known only at run time goes through fromUtf8().
inline namespace literals {
template <detail::Utf8Literal text>
constexpr std::string_view operator""_cp437() {
  return {text.bytes, text.size};
}
}  // namespace literals

// The Unicode character shown for a code-page-437 byte. Bytes 0-31 and 127 map to
// their graphic glyphs (☺, ♥, ⌂ ...), so no control byte ever reaches a terminal.
constexpr char32_t toUnicode(std::uint8_t byte) { return detail::kUnicode[byte]; }

// The UTF-8 of one character, in place: one to four bytes.
struct Utf8Bytes {
  std::array<char, 4> bytes{};
  std::uint8_t size = 0;
  constexpr std::string_view view() const { return {bytes.data(), size}; }
};
constexpr Utf8Bytes utf8Of(char32_t ch) {
  Utf8Bytes out;
  const auto put = [&out](char32_t byte) { out.bytes[out.size++] = static_cast<char>(byte); };
  if (ch < 0x80) {
    put(ch);
  } else if (ch < 0x800) {
    put(0xC0 | (ch >> 6));
    put(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    put(0xE0 | (ch >> 12));
    put(0x80 | ((ch >> 6) & 0x3F));
    put(0x80 | (ch & 0x3F));
  } else {
    put(0xF0 | (ch >> 18));
    put(0x80 | ((ch >> 12) & 0x3F));
    put(0x80 | ((ch >> 6) & 0x3F));
    put(0x80 | (ch & 0x3F));
  }
  return out;
}

// The UTF-8 of every code-page-437 byte, made by the compiler: the frame writer looks
// one up for each cell it writes.
inline constexpr std::array<Utf8Bytes, 256> kUtf8 = [] {
  std::array<Utf8Bytes, 256> table{};
  for (std::size_t b = 0; b < table.size(); ++b) table[b] = utf8Of(toUnicode(static_cast<std::uint8_t>(b)));
  return table;
}();


// Converts UTF-8 text to code page 437; a character the code page lacks becomes '?'.
std::string fromUtf8(std::string_view utf8);
// Code-page text count times over: the rules and edges of the screens.
std::string repeated(std::string_view text, int count);

// Converts code-page-437 bytes to UTF-8 through toUnicode().
std::string toUtf8(std::string_view bytes);
// Appends the UTF-8 of one code-page-437 byte, for output built a cell at a time.
void appendUtf8(std::string& out, std::uint8_t byte);

}  // namespace cp437
