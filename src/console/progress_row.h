// How far a long job has got, on the bottom row: drawn only once the job has taken
// longer than a moment, so a quick one shows nothing, and blanked when it is done.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "console/console.h"

namespace console {

class ProgressRow {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  // How long a job may take before its progress is shown, and how often it is redrawn.
  static constexpr std::chrono::milliseconds kMoment{400};
  static constexpr std::chrono::milliseconds kRedrawEvery{200};

  // label is code-page-437 text, followed on the row by the percentage done.
  ProgressRow(Console& con, std::string label, Clock clock = std::chrono::steady_clock::now);

  // done of total; shows the row (and presents the screen, since no key is read while
  // the job runs) when due, and blanks it once done reaches total.
  void update(std::int64_t done, std::int64_t total);
  bool shown() const { return shown_; }

 private:
  Console& con_;
  std::string label_;
  Clock clock_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastDrawn_{};
  bool shown_ = false;
};

}  // namespace console
