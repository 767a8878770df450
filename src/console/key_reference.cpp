// The key reference page: the keys laid out in one or two columns of label and note, a
// title above and the way back below.
#include "console/key_reference.h"

#include <cstddef>
#include <string>

#include "console/key_table.h"

namespace console {

namespace {

struct NamedKey {
  KeyCode key;
  std::string_view name;
};
constexpr NamedKey kNamedKeys[] = {
    {key::kTab, "Tab"},   {key::kEnter, "Enter"}, {key::kCtrlN, "Ctrl-N"}, {key::kCtrlR, "Ctrl-R"}, {key::kEsc, "Esc"},
    {key::kUp, "Up"},     {key::kDown, "Dn"},     {key::kHome, "Home"},    {key::kEnd, "End"},
    {key::kPgUp, "PgUp"}, {key::kPgDn, "PgDn"},   {key::kIns, "Ins"},      {key::kDel, "Del"},
    {key::kF1, "F1"},
};

constexpr int kRowsPerColumn = key_reference_row::kLastKey - key_reference_row::kFirstKey + 1;
constexpr int kLeftColumn = 3;
constexpr int kRightColumn = 42;

void drawKey(Console& con, int row, int column, int width, const KeyNote& key) {
  con.locate(row, column);
  con.setColor(14, 9);
  con.printText(fitted(key.keys, kKeyReferenceLabelWidth));
  con.setColor(7, 9);
  con.printText(' ' + fitted(key.note, width - kKeyReferenceLabelWidth - 1));
}

}  // namespace

std::string keyName(KeyCode key) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.key == key) return std::string(named.name);
  }
  if (key == kAnyOtherKey) return "Other";
  if (key > ' ' && key < 127) return std::string(1, static_cast<char>(key));
  return {};
}

std::vector<KeyNote> keyNotes(std::span<const ReferenceRow> rows) {
  std::vector<KeyNote> lines;
  const ReferenceRow* previous = nullptr;
  for (const ReferenceRow& row : rows) {
    if (row.note.empty()) {
      previous = nullptr;
      continue;
    }
    const bool sameNote = previous != nullptr && !lines.empty() && row.note == previous->note;
    // The next key of a range, or a row of the same label again.
    const bool sameLine =
        sameNote && (row.label.empty() ? row.key == previous->key + 1 : row.label == previous->label);
    const std::string name = row.label.empty() ? keyName(row.key) : std::string(row.label);
    if (sameLine && row.label.empty()) {
      lines.back().keys = lines.back().keys.substr(0, lines.back().keys.find('-', 1)) + "-" + name;
    } else if (sameLine || name.empty()) {
      // the same label again, or a key the screen does not name
    } else if (sameNote) {
      lines.back().keys += " " + name;  // another key for the same thing: "Esc Tab"
    } else {
      lines.push_back({name, row.note});
    }
    previous = &row;
  }
  return lines;
}

void showKeyReference(Console& con, std::span<const KeyNote> keys) {
  con.setColor(7, 9);
  con.clearScreen();
  con.locate(key_reference_row::kTitle, kLeftColumn);
  con.setColor(15, 9);
  con.printText(kKeyReferenceTitle);
  const bool twoColumns = keys.size() > static_cast<std::size_t>(kRowsPerColumn);
  const int width = twoColumns ? kRightColumn - kLeftColumn - 1 : kColumns - kLeftColumn;
  for (std::size_t i = 0; i < keys.size() && i < 2 * static_cast<std::size_t>(kRowsPerColumn); ++i) {
    const int place = static_cast<int>(i);
    const int column = place < kRowsPerColumn ? kLeftColumn : kRightColumn;
    drawKey(con, key_reference_row::kFirstKey + place % kRowsPerColumn, column, width, keys[i]);
  }
  con.locate(key_reference_row::kFoot, kLeftColumn);
  con.printText(kKeyReferenceFoot);
  con.waitForKey();
}

}  // namespace console
