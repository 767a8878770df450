// The key reference a screen shows on F1: the keys it shows, each with what it does, on
// one page drawn over the screen; any key ends it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/keys.h"

namespace console {

// What the reference reads of one row of a key table.
struct ReferenceRow {
  KeyCode key;
  std::string_view label;
  std::string_view note;
};

// One line of the reference: the keys, as the screen shows them, and what they do.
struct KeyNote {
  std::string keys;
  std::string_view note;
};

// The key's name where the screen shows it by none ("Enter", "Up", "D"); empty for a
// key without one.
std::string keyName(KeyCode key);

// The lines of the rows that have a note, in table order: a row by its label, or by
// its key's name where it has none; rows with one note and keys one after the other
// (a range) as one line, "A-Z", and other rows one after another with one note as one
// line too, "Esc Tab".
std::vector<KeyNote> keyNotes(std::span<const ReferenceRow> rows);

// The first row, the rows the keys stand on, and the closing line at the foot.
namespace key_reference_row {
constexpr int kTitle = 1;
constexpr int kFirstKey = 3;
constexpr int kLastKey = 24;
constexpr int kFoot = 25;
}  // namespace key_reference_row

// The keys stand in a field this wide, the note after one blank.
constexpr int kKeyReferenceLabelWidth = 9;

constexpr std::string_view kKeyReferenceTitle = "Keys of this screen";
constexpr std::string_view kKeyReferenceFoot = "F1 shows these keys, any key goes back";

// Clears the screen, draws the keys in one column or, when they do not fit, two, and
// waits for a whole keystroke, so an extended key leaves nothing for the screen to read.
void showKeyReference(Console& con, std::span<const KeyNote> keys);

}  // namespace console
