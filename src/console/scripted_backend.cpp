/*
 * Keys join the back of one queue and leave from the front, so a script must be queued before the
 * code under test asks for a key.
 */
#include "console/scripted_backend.h"

namespace console {

ScriptedBackend& ScriptedBackend::type(std::string_view text) {
  // Where char is signed, byte 0x84 holds -124; the cast makes it 132.
  for (char c : text) script_.push_back(ordinaryKey(static_cast<std::uint8_t>(c)));
  return *this;
}

ScriptedBackend& ScriptedBackend::typeLine(std::string_view text) {
  type(text);
  return press(ordinaryKey(13));
}

ScriptedBackend& ScriptedBackend::press(Keystroke key) {
  script_.push_back(key);
  return *this;
}

void ScriptedBackend::present(const Screen& screen) {
  shown_ = screen;
  ++presents_;
}

Keystroke ScriptedBackend::nextKeystroke() {
  // Must precede front(), which is undefined on an empty deque.
  if (script_.empty()) throw InputClosed();
  Keystroke key = script_.front();
  script_.pop_front();
  return key;
}

}  // namespace console
