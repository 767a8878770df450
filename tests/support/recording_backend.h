// A scripted backend that keeps every screen it is shown, that is, the screen as it stood
// before each key was read, so a test can see what one key changed.
#pragma once

#include <vector>

#include "console/scripted_backend.h"

namespace test_support {

class RecordingBackend : public console::ScriptedBackend {
 public:
  void present(const console::Screen& screen) override {
    ScriptedBackend::present(screen);
    screens.push_back(screen);
  }
  std::vector<console::Screen> screens;
};

}  // namespace test_support
