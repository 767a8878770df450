// The one shape of every screen's key handling: a table of rows keyed by KeyCode, each
// with its handler and, where the screen shows the key, the label it shows it by. A
// handler says what the screen does next, so each screen redraws only as much as the
// command changed.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "console/keys.h"

namespace console {

// What a screen does after a command.
enum class Next {
  kStay,        // nothing changed on the screen (a list redraws only its rows' highlight)
  kRedrawPage,  // a list screen's page: its rows and what it shows beside them
  kRedraw,      // the whole screen again
  kLeave,       // the screen is done and returns to its caller
};

// One row of a screen's key table. Context is whatever the screen's handlers work on.
template <typename Context>
struct KeyBinding {
  KeyCode key;
  // The key as the screen shows it ("[M]", "Tab", "Esc"); empty for keys never shown.
  std::string_view label;
  Next (*run)(Context& context, KeyCode key);
};

// Runs the first row for the key; nullopt when the key is no command of the table.
template <typename Context>
std::optional<Next> dispatch(std::span<const KeyBinding<Context>> table, KeyCode key,
                             Context& context) {
  for (const KeyBinding<Context>& row : table) {
    if (row.key == key) return row.run(context, key);
  }
  return std::nullopt;
}

// True when the table has a row for the key.
template <typename Context>
bool hasBinding(std::span<const KeyBinding<Context>> table, KeyCode key) {
  for (const KeyBinding<Context>& row : table) {
    if (row.key == key) return true;
  }
  return false;
}

}  // namespace console
