// The one shape of every screen's key handling: a table of rows keyed by KeyCode, each
// with its handler and, where the screen shows the key, the label it shows it by. A
// handler says what the screen draws next, so each screen redraws only as much as the
// command changed; the screen loop (screen_loop.h) reads that answer.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "console/keys.h"

namespace console {

// What a screen draws after a command: each value one level, from nothing to leaving.
enum class Next {
  kNothing,     // nothing changed that is not on the screen already
  kListRows,    // a list's rows again, so the highlight follows the cursor
  kPage,        // a list's page: its rows and what the screen shows beside them
  kEverything,  // the whole screen
  kLeave,       // the screen is done and returns to its caller
  // No level: the screen's key reference over the screen, then the screen as it stood.
  kKeyReference,
};

// A row with this key takes every key no row before it takes: what the screen does
// with a key that is no command. No keystroke gives this code.
constexpr KeyCode kAnyOtherKey = 0xFFFF;

template <typename Context>
using KeyHandler = Next (*)(Context& context, KeyCode key);

// One row of a screen's key table. Context is whatever the screen's handlers work on.
template <typename Context>
struct KeyBinding {
  KeyCode key;
  // The key as the screen shows it ("[M]", "Tab", "Esc"); empty for keys never shown.
  std::string_view label;
  KeyHandler<Context> run;
  // What the key does, in a few words, for the screen's key reference (F1).
  std::string_view note;
};

// A table's rows, built from pieces: keyRow's single rows, keyRange's runs and
// eitherCase's pairs.
template <typename Context, std::size_t... Sizes>
constexpr std::array<KeyBinding<Context>, (Sizes + ...)> keyRows(
    const std::array<KeyBinding<Context>, Sizes>&... pieces) {
  std::array<KeyBinding<Context>, (Sizes + ...)> rows{};
  std::size_t next = 0;
  ((std::copy(pieces.begin(), pieces.end(), rows.begin() + next), next += Sizes), ...);
  return rows;
}

// One row.
template <typename Context>
constexpr std::array<KeyBinding<Context>, 1> keyRow(KeyCode key, std::string_view label, KeyHandler<Context> run,
                                                    std::string_view note = {}) {
  return {{{key, label, run, note}}};
}

// One row for each key from first to last, all with the one label and handler.
template <char first, char last, typename Context>
constexpr std::array<KeyBinding<Context>, last - first + 1> keyRange(std::string_view label,
                                                                     KeyHandler<Context> run,
                                                                     std::string_view note = {}) {
  std::array<KeyBinding<Context>, last - first + 1> rows{};
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = {static_cast<KeyCode>(first + i), label, run, note};
  return rows;
}

// A letter taken in both cases: the upper-case row carries the label and the note.
template <typename Context>
constexpr std::array<KeyBinding<Context>, 2> eitherCase(char upper, std::string_view label,
                                                       KeyHandler<Context> run, std::string_view note = {}) {
  const auto lower = static_cast<KeyCode>(upper - 'A' + 'a');
  return {{{static_cast<KeyCode>(upper), label, run, note}, {lower, {}, run, {}}}};
}

// A handler for keys that change nothing: the screen only does what `next` says.
template <Next next, typename Context>
Next answer(Context&, KeyCode) {
  return next;
}

// The row for every key no row before it takes, answering `next`.
template <Next next, typename Context>
constexpr std::array<KeyBinding<Context>, 1> otherKeysRow() {
  return keyRow<Context>(kAnyOtherKey, {}, answer<next, Context>);
}

// The row for F1, which opens the screen's key reference. It has no label: no screen
// shows F1, the reference itself says what it is.
template <typename Context>
constexpr std::array<KeyBinding<Context>, 1> keyReferenceRow() {
  return keyRow<Context>(key::kF1, {}, answer<Next::kKeyReference, Context>, "These keys");
}

// Runs the first row for the key; nullopt when the key is no command of the table.
template <typename Context>
std::optional<Next> dispatch(std::span<const KeyBinding<Context>> table, KeyCode key,
                             Context& context) {
  for (const KeyBinding<Context>& binding : table) {
    if (binding.key == key || binding.key == kAnyOtherKey) return binding.run(context, key);
  }
  return std::nullopt;
}

}  // namespace console
