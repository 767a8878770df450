// Undo and redo by swapping: a step's record and the party's trade places, so the same
// step, moved to the other list, takes the change the other way.
#include "state/edit_history.h"

#include <utility>

namespace app {

void EditHistory::start(const data::PartyRecords& records) {
  done_.clear();
  undone_.clear();
  seen_ = records;
}

void EditHistory::record(const data::PartyRecords& records) {
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i] == seen_[i]) continue;
    done_.push_back({static_cast<int>(i) + 1, seen_[i]});
    seen_[i] = records[i];
    undone_.clear();
  }
}

std::optional<EditStep> EditHistory::move(std::vector<EditStep>& from, std::vector<EditStep>& to,
                                          data::PartyRecords& records, data::PartyRecords& seen) {
  if (from.empty()) return std::nullopt;
  EditStep step = std::move(from.back());
  from.pop_back();
  const auto at = static_cast<std::size_t>(step.index - 1);
  std::swap(records.at(at), step.record);
  seen.at(at) = records.at(at);
  to.push_back(step);
  return step;
}

std::optional<EditStep> EditHistory::undo(data::PartyRecords& records) {
  record(records);
  return move(done_, undone_, records, seen_);
}

std::optional<EditStep> EditHistory::redo(data::PartyRecords& records) {
  record(records);
  return move(undone_, done_, records, seen_);
}

}  // namespace app
