// The progress row: the percentage after the label on row 25, at most every so often.
#include "console/progress_row.h"

#include <utility>

namespace console {

ProgressRow::ProgressRow(Console& con, std::string label, Clock clock)
    : con_(con), label_(std::move(label)), clock_(std::move(clock)), start_(clock_()) {}

void ProgressRow::update(std::int64_t done, std::int64_t total) {
  const auto now = clock_();
  if (done >= total) {
    if (shown_) con_.clearBottomRows(1);
    shown_ = false;
    return;
  }
  if (now - start_ < kMoment || (shown_ && now - lastDrawn_ < kRedrawEvery)) return;
  const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 0;
  const std::string text = (label_ + std::to_string(percent) + "%").substr(0, kColumns);
  con_.clearBottomRows(1);
  con_.locate(kRows, 1);
  con_.printText(text);
  con_.present();
  shown_ = true;
  lastDrawn_ = now;
}

}  // namespace console
