// The undo and redo commands and their messages: the fields a step changed, found in
// the record's table of named fields, each byte no field names counted by its offset.
#include "state/undo_redo.h"

#include <vector>

#include "console/code_page_437.h"
#include "data/record_fields.h"
#include "state/record_field_text.h"

namespace app {

namespace {

// A changed field, or one byte of the record that no field names.
struct Changed {
  const data::RecordField* field;
  int offset;
  std::string label() const { return field ? fieldLabel(*field) : "byte " + std::to_string(offset); }
  std::string value(const data::CharacterRecord& c) const {
    return field ? fieldValue(*field, c) : std::to_string(c.byte(offset));
  }
};

std::vector<Changed> changedFields(const data::CharacterRecord& from, const data::CharacterRecord& to) {
  std::vector<Changed> changed;
  for (int at = 0; at < data::kRecordSize; ++at) {
    if (from.byte(at) == to.byte(at)) continue;
    const data::RecordField* field = data::fieldAt(at);
    if (field && !changed.empty() && changed.back().field == field) continue;
    changed.push_back({field, at});
  }
  return changed;
}

// At most this many fields are named one by one; more are counted.
constexpr std::size_t kNamedFields = 3;

std::string step(std::string_view done, const std::optional<EditStep>& step, EditorState& state,
                 std::string_view joining) {
  state.party.currentIndex = static_cast<std::int16_t>(step->index);
  return std::string(done) + describeChange(step->record, state.party.current(), step->index, joining);
}

}  // namespace

std::string describeChange(const data::CharacterRecord& from, const data::CharacterRecord& to, int index,
                           std::string_view joining) {
  const std::vector<Changed> changed = changedFields(from, to);
  const std::string name = shownName(to);
  const std::string whose = " of " + (name.empty() ? "character " + std::to_string(index) : name);
  std::string text;
  if (changed.size() == 1) {
    text = changed[0].label() + whose;
    const std::string before = changed[0].value(from);
    if (!before.empty()) text += ", " + before + std::string(joining) + changed[0].value(to);
  } else if (changed.size() <= kNamedFields) {
    for (std::size_t i = 0; i < changed.size(); ++i) {
      text += (i == 0 ? "" : i + 1 == changed.size() ? " and " : ", ") + changed[i].label();
    }
    text += whose;
  } else {
    text = changed[0].label() + " and " + std::to_string(changed.size() - 1) + " more fields" + whose;
  }
  return cp437::toUtf8(text);
}

void recordEdits(EditorState& state) { state.history.record(state.party.records); }

std::string undoEdit(EditorState& state) {
  const auto undone = state.history.undo(state.party.records);
  if (!undone) return "Nothing to undo";
  return step("Undone: ", undone, state, " back to ");
}

std::string redoEdit(EditorState& state) {
  const auto redone = state.history.redo(state.party.records);
  if (!redone) return "Nothing to redo";
  return step("Redone: ", redone, state, " to ");
}

}  // namespace app
