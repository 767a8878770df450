// The key read of the screen loop: a keystroke for the list screens, an upper-cased
// character for the sheet and its menus.
#include "console/screen_loop.h"

namespace console {

KeyCode readKey(Console& con, KeyRead read) {
  if (read == KeyRead::kKeystroke) return con.waitForKey();
  const std::uint8_t ch = con.readChar();
  // Every other extended key acts as the character of its scan code here; F1's, ";",
  // is no command anywhere, so F1 can open the key reference on these screens too.
  if (ch == 0 && con.heldScanCode() == scan::kF1) {
    con.readChar();
    return key::kF1;
  }
  return KeyCode{toUpper(ch)};
}

}  // namespace console
