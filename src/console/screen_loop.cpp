// The key read of the screen loop: a keystroke for the list screens, an upper-cased
// character for the sheet and its menus.
#include "console/screen_loop.h"

namespace console {

KeyCode readKey(Console& con, KeyRead read) {
  if (read == KeyRead::kKeystroke) return con.waitForKey();
  return KeyCode{toUpper(con.readChar())};
}

}  // namespace console
