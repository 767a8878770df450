// What a console needs from the outside world: somewhere to show the virtual screen and
// a source of keystrokes. The real terminal and the scripted test backend implement it.
#pragma once

#include <cstdint>
#include <stdexcept>

#include "console/keys.h"
#include "console/screen.h"

namespace console {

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
