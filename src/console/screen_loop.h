// The one loop every screen and menu runs: draw the screen, read a key, run its row of
// the key table, and draw again as much as the row's answer asks, until it says leave.
#pragma once

#include <span>
#include <type_traits>
#include <vector>

#include "console/console.h"
#include "console/key_reference.h"
#include "console/key_table.h"

namespace console {

// How a screen reads its keys.
enum class KeyRead {
  kKeystroke,      // whole keystrokes as KeyCodes: the inventory, the browser, the chooser
  kUpperCaseChar,  // one character, "a" to "z" upper-cased: the sheet and its menus;
                   // F1 alone is taken whole, as key::kF1
};

// What a screen draws at each level of Next. Each step draws all its level needs (a
// page step ends with the rows); a level a screen never asks for stays empty.
template <typename Context>
struct Redraws {
  void (*everything)(Context& context) = nullptr;
  void (*page)(Context& context) = nullptr;
  void (*rows)(Context& context) = nullptr;
};

KeyCode readKey(Console& con, KeyRead read);

// Runs the step of the level the answer names, if the screen has one.
template <typename Context>
void redraw(Next next, const Redraws<Context>& redraws, Context& context) {
  auto step = next == Next::kEverything ? redraws.everything
              : next == Next::kPage     ? redraws.page
              : next == Next::kListRows ? redraws.rows
                                        : nullptr;
  if (step != nullptr) step(context);
}

// The table's key reference over the screen, then the screen as it stood, cursor and
// colours included.
template <typename Context>
std::vector<KeyNote> keyNotesOf(std::span<const KeyBinding<Context>> table) {
  std::vector<ReferenceRow> rows;
  for (const KeyBinding<Context>& row : table) rows.push_back({row.key, row.label, row.note});
  return keyNotes(rows);
}

template <typename Context>
void showKeyReferenceOf(Console& con, std::span<const KeyBinding<Context>> table) {
  const Screen shown = con.screen();
  showKeyReference(con, keyNotesOf(table));
  con.screen() = shown;
}

// Draws everything, then runs keys until a row answers kLeave. A key that no row takes
// draws nothing; a table says otherwise with a row for kAnyOtherKey.
template <typename Context>
void runScreen(Console& con, std::type_identity_t<std::span<const KeyBinding<Context>>> table, Context& context,
               const Redraws<Context>& redraws, KeyRead read = KeyRead::kKeystroke) {
  redraw(Next::kEverything, redraws, context);
  while (true) {
    const Next next = dispatch(table, readKey(con, read), context).value_or(Next::kNothing);
    if (next == Next::kLeave) return;
    if (next == Next::kKeyReference) showKeyReferenceOf(con, table);
    redraw(next, redraws, context);
  }
}

}  // namespace console
