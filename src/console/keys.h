// Keys as the DOS keyboard delivers them: a keystroke (character code, or code 0 and a
// scan code), and the KeyCode that the list screens compare, derived from it.
#pragma once

#include <cstdint>

namespace console {

// One keystroke: an ordinary key has its character code (1-255) and scan 0; an extended
// key has code 0 and its scan code.
struct Keystroke {
  std::uint8_t code = 0;
  std::uint8_t scan = 0;
  constexpr bool extended() const { return code == 0; }
  bool operator==(const Keystroke&) const = default;
};

// Scan codes of the extended keys the program tests or decodes.
namespace scan {
constexpr std::uint8_t kHome = 71;
constexpr std::uint8_t kUp = 72;
constexpr std::uint8_t kPgUp = 73;
constexpr std::uint8_t kLeft = 75;
constexpr std::uint8_t kRight = 77;
constexpr std::uint8_t kEnd = 79;
constexpr std::uint8_t kDown = 80;
constexpr std::uint8_t kPgDn = 81;
constexpr std::uint8_t kIns = 82;
constexpr std::uint8_t kDel = 83;
constexpr std::uint8_t kF1 = 59;  // F1-F10 are 59-68
}  // namespace scan

constexpr Keystroke extendedKey(std::uint8_t scanCode) { return Keystroke{0, scanCode}; }
constexpr Keystroke ordinaryKey(std::uint8_t code) { return Keystroke{code, 0}; }

// A whole keystroke as one number: the character code of an ordinary key, or 256 x the
// scan code of an extended key.
using KeyCode = std::uint16_t;

constexpr KeyCode keyCodeOf(Keystroke key) {
  return key.extended() ? static_cast<KeyCode>(key.scan << 8) : key.code;
}
constexpr KeyCode extendedKeyCode(std::uint8_t scanCode) { return keyCodeOf(extendedKey(scanCode)); }

namespace key {
constexpr KeyCode kTab = 9;
constexpr KeyCode kEnter = 13;
constexpr KeyCode kCtrlN = 14;
constexpr KeyCode kCtrlR = 18;
constexpr KeyCode kEsc = 27;
constexpr KeyCode kHome = extendedKeyCode(scan::kHome);
constexpr KeyCode kUp = extendedKeyCode(scan::kUp);
constexpr KeyCode kPgUp = extendedKeyCode(scan::kPgUp);
constexpr KeyCode kEnd = extendedKeyCode(scan::kEnd);
constexpr KeyCode kDown = extendedKeyCode(scan::kDown);
constexpr KeyCode kPgDn = extendedKeyCode(scan::kPgDn);
constexpr KeyCode kIns = extendedKeyCode(scan::kIns);
constexpr KeyCode kDel = extendedKeyCode(scan::kDel);
constexpr KeyCode kF1 = extendedKeyCode(scan::kF1);
}  // namespace key

constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kEnterChar = 13;
constexpr std::uint8_t kEscChar = 27;

}  // namespace console
