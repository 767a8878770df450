// What a console needs from the outside world: somewhere to show the virtual screen and
// a source of keystrokes. The real terminal and the scripted test backend implement it.
#pragma once

#include <cstdint>
#include <stdexcept>

#include "console/screen.h"

namespace console {

// One keystroke as the DOS keyboard delivers it: an ordinary key has its character
// code (1-255) and scan 0; an extended key has code 0 and its scan code.
struct Keystroke {
  std::uint8_t code = 0;
  std::uint8_t scan = 0;
  bool extended() const { return code == 0; }
  bool operator==(const Keystroke&) const = default;
};

// Scan codes of the extended keys the program tests.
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

// Thrown by a backend when no more keystrokes will ever come (the terminal went away,
// or a test script ran out).
class InputClosed : public std::runtime_error {
 public:
  InputClosed() : std::runtime_error("keyboard input closed") {}
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Shows the screen as it stands, with the cursor at its print position.
  virtual void present(const Screen& screen) = 0;
  // Blocks until a keystroke arrives.
  virtual Keystroke nextKeystroke() = 0;
};

}  // namespace console
