// The edits made to the loaded party, as steps that can be taken back and done again:
// each step one character's record on the other side of the change, so a step holds
// one record whatever the command did to it.
#pragma once

#include <optional>
#include <vector>

#include "data/character_record.h"
#include "data/save_file.h"

namespace app {

struct EditStep {
  int index = 1;  // the character, 1 to 4
  // Before undo: the record as it was before the change; after: as it was after it.
  data::CharacterRecord record;
};

class EditHistory {
 public:
  // A history of its own for records just loaded.
  void start(const data::PartyRecords& records);
  // Each record changed since the last step, undo, redo or start becomes one step, and
  // what was undone can no longer be done again.
  void record(const data::PartyRecords& records);
  // Puts the record of the last step back as it was before it; gives the step with the
  // record as it stood before the undo, or nothing when there is no step to take back.
  std::optional<EditStep> undo(data::PartyRecords& records);
  // Makes the last step undone again; gives it with the record as it stood before.
  std::optional<EditStep> redo(data::PartyRecords& records);

 private:
  static std::optional<EditStep> move(std::vector<EditStep>& from, std::vector<EditStep>& to,
                                      data::PartyRecords& records, data::PartyRecords& seen);

  std::vector<EditStep> done_;
  std::vector<EditStep> undone_;
  // The records as the last step, undo, redo or start left them.
  data::PartyRecords seen_{};
};

}  // namespace app
