// Code page 437, the character set of the DOS text screen, and its mapping to Unicode.
// Screen text in this program is held as code-page-437 bytes; only the terminal backend
// turns it into Unicode, and sources spell screen text in UTF-8 through fromUtf8().
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cp437 {

// The Unicode character shown for a code-page-437 byte. Bytes 0-31 and 127 map to
// their graphic glyphs (☺, ♥, ⌂ ...), so no control byte ever reaches a terminal.
char32_t toUnicode(std::uint8_t byte);

// The byte for a Unicode character, if code page 437 has one. ASCII maps to itself.
std::optional<std::uint8_t> fromUnicode(char32_t ch);

// Converts UTF-8 text to code page 437; a character the code page lacks becomes '?'.
std::string fromUtf8(std::string_view utf8);
// The UTF-8 text converted, count times over: the rules and edges of the screens.
std::string repeated(std::string_view utf8, int count);

// Converts code-page-437 bytes to UTF-8 through toUnicode().
std::string toUtf8(std::string_view bytes);
// Appends the UTF-8 of one code-page-437 byte, for output built a cell at a time.
void appendUtf8(std::string& out, std::uint8_t byte);

}  // namespace cp437
