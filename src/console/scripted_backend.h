// A backend for tests: keystrokes come from a script, and every present() is counted.
// When the script runs out, nextKeystroke() throws InputClosed, which ends the screen
// under test.
#pragma once

#include <deque>
#include <string_view>

#include "console/backend.h"

namespace console {

class ScriptedBackend : public Backend {
 public:
  // Queues ordinary keys, one per byte of text (code-page-437 bytes).
  ScriptedBackend& type(std::string_view text);
  // Queues the text and Enter.
  ScriptedBackend& typeLine(std::string_view text);
  ScriptedBackend& press(Keystroke key);
  ScriptedBackend& pressExtended(std::uint8_t scanCode) { return press(extendedKey(scanCode)); }

  void present(const Screen& screen) override;
  Keystroke nextKeystroke() override;

  bool exhausted() const { return script_.empty(); }
  int presentCount() const { return presents_; }
  // The screen as it was last presented, that is, as the user last saw it.
  const Screen& shown() const { return shown_; }

 private:
  std::deque<Keystroke> script_;
  Screen shown_;
  int presents_ = 0;
};

}  // namespace console
