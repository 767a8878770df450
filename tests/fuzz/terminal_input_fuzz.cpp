// The key decoder fed terminal input as curses reads it, bytes and key codes with pauses
// between: it never crashes, every lone Esc comes out once as Esc, and where no Esc is
// involved every character comes out exactly once, as a batch reading of the same bytes
// by the standard's table of UTF-8 gives it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "terminal/terminal_keys.h"

namespace {

namespace cc = console::curses_code;
using console::Keystroke;

void check(bool condition) {
  if (!condition) std::abort();
}

// The input, decoded from the fuzzer's bytes: 0xFE is a pause (nothing more waiting);
// 0xFD and a byte k is the k-th key code below, or byte k itself past the table (so that
// 0xFD and 0xFE can be bytes too); every other byte is itself.
constexpr std::uint8_t kPauseMark = 0xFE;
constexpr std::uint8_t kEscapeMark = 0xFD;

struct Token {
  enum class Kind { kByte, kKeyCode, kPause } kind;
  int value = 0;
};

std::vector<int> keyCodes() {
  return {cc::kUp, cc::kDown, cc::kLeft, cc::kRight, cc::kHome, cc::kEnd, cc::kPgUp, cc::kPgDn,
          cc::kIns, cc::kDel, cc::kF1, cc::kF10, cc::kEnter, cc::kBackspace, cc::kF10 + 5};
}

std::vector<Token> tokensOf(const std::uint8_t* data, std::size_t size) {
  static const std::vector<int> codes = keyCodes();
  std::vector<Token> tokens;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == kPauseMark) {
      tokens.push_back({Token::Kind::kPause});
    } else if (data[i] == kEscapeMark && i + 1 < size) {
      const std::uint8_t k = data[++i];
      if (k < codes.size()) {
        tokens.push_back({Token::Kind::kKeyCode, codes[k]});
      } else {
        tokens.push_back({Token::Kind::kByte, k});
      }
    } else {
      tokens.push_back({Token::Kind::kByte, data[i]});
    }
  }
  tokens.push_back({Token::Kind::kPause});  // the input ends: nothing more waiting
  return tokens;
}

// The well-formed UTF-8 byte sequences, row by row as the Unicode standard tables them
// (Table 3-7): the lead bytes, the range of the second byte, and the length; every later
// byte is 80..BF. Written apart from the program's decoder, which this checks.
struct WellFormed {
  std::uint8_t leadLow, leadHigh, secondLow, secondHigh;
  std::size_t length;
};
constexpr WellFormed kWellFormed[] = {
    {0x00, 0x7F, 0, 0, 1},          {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3},
    {0xE1, 0xEC, 0x80, 0xBF, 3},    {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3},
    {0xF0, 0xF0, 0x90, 0xBF, 4},    {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
};

// A run of bytes read all at once: each character as it stands, a byte that starts none
// dropped on its own (a byte that breaks off a character starts afresh: it is never a
// continuation byte, which starts none), and a character cut short at the end dropped.
void readBatch(const std::string& text, std::vector<Keystroke>& out) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  std::size_t i = 0;
  while (i < text.size()) {
    const WellFormed* row = nullptr;
    for (const WellFormed& r : kWellFormed) {
      if (bytes[i] >= r.leadLow && bytes[i] <= r.leadHigh) row = &r;
    }
    std::size_t n = 1;
    for (; row && n < row->length && i + n < text.size(); ++n) {
      const std::uint8_t low = n == 1 ? row->secondLow : 0x80;
      const std::uint8_t high = n == 1 ? row->secondHigh : 0xBF;
      if (bytes[i + n] < low || bytes[i + n] > high) break;
    }
    if (!row || n < row->length) {
      if (row && i + n == text.size()) return;  // cut short by the end
      ++i;
      continue;
    }
    const std::uint8_t leadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t ch = bytes[i] & leadBits[n];
    for (std::size_t k = 1; k < n; ++k) ch = (ch << 6) | (bytes[i + k] & 0x3F);
    if (auto key = console::keystrokeForCursesInput(cc::kOk, static_cast<wint_t>(ch))) out.push_back(*key);
    i += n;
  }
}

// What a stretch between two pauses without any Esc must give.
std::vector<Keystroke> expectedOf(const std::vector<Token>& stretch) {
  std::vector<Keystroke> out;
  std::string bytes;
  for (const Token& token : stretch) {
    if (token.kind == Token::Kind::kByte) {
      bytes += static_cast<char>(token.value);
      continue;
    }
    readBatch(bytes, out);
    bytes.clear();
    if (token.kind == Token::Kind::kKeyCode) {
      if (auto key = console::keystrokeForCursesInput(cc::kKeyCodeYes, static_cast<wint_t>(token.value)))
        out.push_back(*key);
    }
  }
  readBatch(bytes, out);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<Token> tokens = tokensOf(data, size);
  const Keystroke esc = console::ordinaryKey(27);
  console::TerminalInputDecoder decoder;
  std::vector<Keystroke> stretchOut;  // what the stretch since the last pause gave
  std::vector<Token> stretch;
  bool stretchHasEsc = false;
  std::size_t produced = 0;
  std::size_t escIn = 0;
  std::size_t escOut = 0;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& token = tokens[i];
    std::optional<Keystroke> key;
    switch (token.kind) {
      case Token::Kind::kByte:
        key = decoder.feedByte(static_cast<std::uint8_t>(token.value));
        if (token.value == 0x1B) {
          ++escIn;
          stretchHasEsc = true;
        }
        break;
      case Token::Kind::kKeyCode:
        key = decoder.feedKeyCode(token.value);
        break;
      case Token::Kind::kPause:
        key = decoder.inputIdle();
        check(!decoder.holding());
        // An Esc with nothing behind it is the Esc key, once.
        const bool loneEsc = i > 0 && tokens[i - 1].kind == Token::Kind::kByte && tokens[i - 1].value == 0x1B;
        if (loneEsc) check(key == esc);
        break;
    }
    if (key) {
      ++produced;
      if (*key == esc) ++escOut;
      stretchOut.push_back(*key);
    }
    if (token.kind == Token::Kind::kPause) {
      if (!stretchHasEsc) check(stretchOut == expectedOf(stretch));
      stretch.clear();
      stretchOut.clear();
      stretchHasEsc = false;
    } else {
      stretch.push_back(token);
    }
    check(produced <= i + 1);  // never more keystrokes than input
    check(escOut <= escIn);    // an Esc never comes out twice
  }
  return 0;
}
