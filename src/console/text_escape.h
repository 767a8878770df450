// Text made safe for the user's terminal: names from files and the command line may
// hold control characters, which must never act on the terminal.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace console {

// How the bytes at the start of text read as UTF-8: one character (shortest form, no
// surrogate, nothing past U+10FFFF) and its length in bytes, the start of one that the
// text cuts short, or no UTF-8 at all.
struct Utf8Reading {
  enum class Kind { kCharacter, kCutShort, kInvalid } kind;
  char32_t ch = 0;
  std::size_t length = 0;
};
Utf8Reading readUtf8(std::string_view text);

// UTF-8 text made safe to write to the user's terminal: every control character (C0,
// DEL, and C1 whether a raw byte or UTF-8 encoded) and every byte that is not valid
// UTF-8 is shown as an escape (\x1B, \u009B), so a file name cannot drive the terminal.
std::string escapeControlCharacters(std::string_view utf8);

// A file's name in double quotes, as every message gives it (see quoted in files.h),
// with its control characters escaped: for lines written straight to a terminal.
std::string printableQuoted(const std::filesystem::path& path);

}  // namespace console
