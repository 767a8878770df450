// The code-page-437 table, one row per 16 bytes, as the IBM PC character ROM shows them.
#include "console/code_page_437.h"

#include <array>
#include <unordered_map>

namespace cp437 {
namespace {

constexpr std::array<char32_t, 256> kTable = {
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

const std::unordered_map<char32_t, std::uint8_t>& reverseTable() {
  static const auto table = [] {
    std::unordered_map<char32_t, std::uint8_t> map;
    // Later entries do not replace earlier ones, so ' ' maps to 0x20 rather than 0x00
    // or 0xFF; ASCII first.
    for (int b = 0x20; b < 0x7F; ++b) map.emplace(kTable[b], static_cast<std::uint8_t>(b));
    for (int b = 0; b < 256; ++b) map.emplace(kTable[b], static_cast<std::uint8_t>(b));
    return map;
  }();
  return table;
}

// Decodes one UTF-8 sequence at text[i], advancing i; malformed bytes give U+FFFD.
char32_t decodeUtf8(std::string_view text, std::size_t& i) {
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

char32_t toUnicode(std::uint8_t byte) { return kTable[byte]; }

std::optional<std::uint8_t> fromUnicode(char32_t ch) {
  // Printable ASCII is itself, and is most of every screen's text.
  if (ch >= 0x20 && ch < 0x7F) return static_cast<std::uint8_t>(ch);
  const auto& table = reverseTable();
  if (auto it = table.find(ch); it != table.end()) return it->second;
  return std::nullopt;
}

std::string fromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    out += static_cast<char>(fromUnicode(decodeUtf8(utf8, i)).value_or('?'));
  }
  return out;
}

std::string repeated(std::string_view utf8, int count) {
  const std::string one = fromUtf8(utf8);
  std::string all;
  for (int i = 0; i < count; ++i) all += one;
  return all;
}

std::string toUtf8(std::string_view bytes) {
  std::string out;
  for (char c : bytes) appendUtf8(out, static_cast<std::uint8_t>(c));
  return out;
}

void appendUtf8(std::string& out, std::uint8_t byte) { appendCharacter(out, toUnicode(byte)); }

}  // namespace cp437
