// The keys a screen shows, read off its text, against the screen's key table: every key
// shown has a row of its own, and every row with a label is shown by that label.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/code_page_437.h"
#include "console/console.h"
#include "console/key_reference.h"
#include "console/key_table.h"

namespace test_support {

// A key as a screen shows it: "x" in "E[x]it", "1-4" for each of the keys 1 to 4, "Tab"
// in "[Tab]=Edit Items" (in brackets) or in "Tab Switches" (not).
struct ShownKey {
  console::KeyCode key;
  std::string label;
  bool bracketed = false;
};
using ShownKeys = std::vector<ShownKey>;

namespace shown_keys_detail {

struct NamedKey {
  std::string_view name;
  console::KeyCode key;
};
inline constexpr NamedKey kNamedKeys[] = {
    {"Tab", console::key::kTab},   {"Esc", console::key::kEsc},       {"ESC", console::key::kEsc},
    {"Enter", console::key::kEnter}, {"Ctrl-N", console::key::kCtrlN}, {"Up", console::key::kUp},
    {"Dn", console::key::kDown},   {"Home", console::key::kHome},     {"End", console::key::kEnd},
    {"PgUp", console::key::kPgUp}, {"PgDn", console::key::kPgDn},     {"Ins", console::key::kIns},
    {"Del", console::key::kDel},
};

// The separators between the commands of a command line, and between keys in brackets.
inline constexpr std::string_view kSeparators[] = {"∙", "·"};

inline const NamedKey* namedKey(std::string_view word) {
  for (const NamedKey& named : kNamedKeys) {
    if (word == named.name) return &named;
  }
  return nullptr;
}

// The screens compare keys upper-cased, so "[y]" names the key Y.
inline console::KeyCode keyOf(char shown) { return console::toUpper(static_cast<std::uint8_t>(shown)); }

// The length of the separator at `at`, 0 where none starts.
inline std::size_t separatorAt(std::string_view text, std::size_t at) {
  for (std::string_view separator : kSeparators) {
    if (text.substr(at).starts_with(separator)) return separator.size();
  }
  return 0;
}

// The text cut at blanks and separators, and at separators only outside brackets when
// `outsideBrackets`.
inline std::vector<std::string_view> pieces(std::string_view text, bool atBlanks, bool outsideBrackets) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  int depth = 0;
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t separator = at < text.size() ? separatorAt(text, at) : 0;
    const bool cut = at == text.size() || (atBlanks && text[at] == ' ') ||
                     (separator > 0 && (!outsideBrackets || depth == 0));
    if (cut) {
      if (at > start) out.push_back(text.substr(start, at - start));
      at += std::max<std::size_t>(separator, 1);
      start = at;
      continue;
    }
    depth += text[at] == '[' ? 1 : text[at] == ']' ? -1 : 0;
    ++at;
  }
  return out;
}

// One word that names keys: a key's name, a range such as "1-4", a pair such as "+/-" or
// "ESC/Tab", or else one key per character ("78/", "HLA").
inline void addKeyWord(std::string_view word, bool bracketed, ShownKeys& keys) {
  if (const NamedKey* named = namedKey(word)) {
    keys.push_back({named->key, std::string(word), bracketed});
    return;
  }
  if (const std::size_t slash = word.find('/'); slash != std::string_view::npos && slash > 0 && slash + 1 < word.size()) {
    addKeyWord(word.substr(0, slash), bracketed, keys);
    addKeyWord(word.substr(slash + 1), bracketed, keys);
    return;
  }
  if (word.size() == 3 && word[1] == '-') {
    for (char c = word[0]; c <= word[2]; ++c) keys.push_back({keyOf(c), std::string(word), bracketed});
    return;
  }
  for (char c : word) keys.push_back({keyOf(c), std::string(1, c), bracketed});
}

// A word that can only name keys: a key's name, or a short run of signs such as "-/+".
inline bool isKeyWord(std::string_view word) {
  return namedKey(word) != nullptr ||
         (word.size() <= 3 && std::ranges::none_of(word, [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }));
}

}  // namespace shown_keys_detail

// Every "[...]" of the text: one key ("[M]", "E[x]it"), a named key ("[Tab]"), a range
// ("[1-4]") or a list of keys ("[HLA SIPVDERK]", "[S·W]").
inline ShownKeys bracketedKeys(std::string_view text) {
  ShownKeys keys;
  for (std::size_t open = text.find('['); open != std::string_view::npos; open = text.find('[', open + 1)) {
    const std::size_t close = text.find(']', open);
    if (close == std::string_view::npos) break;
    for (std::string_view word : shown_keys_detail::pieces(text.substr(open + 1, close - open - 1), true, false)) {
      shown_keys_detail::addKeyWord(word, true, keys);
    }
  }
  return keys;
}

// The keys a command line shows outside brackets, command by command (the commands
// parted by "∙" or "·"): the keys before "=" ("Esc=Save/Exit Menu", "78/=Byte Edit",
// "ESC/Tab=Exit"), and a command that is keys alone ("+/-", "Up Dn Esc Home End").
inline ShownKeys unbracketedKeys(std::string_view line) {
  ShownKeys keys;
  for (std::string_view command : shown_keys_detail::pieces(line, false, true)) {
    const std::size_t equals = command.find('=');
    const std::string_view named = command.substr(0, equals);
    if (named.find('[') != std::string_view::npos) continue;
    const auto words = shown_keys_detail::pieces(named, true, false);
    if (equals == std::string_view::npos && !std::ranges::all_of(words, shown_keys_detail::isKeyWord)) continue;
    for (std::string_view word : words) shown_keys_detail::addKeyWord(word, false, keys);
  }
  return keys;
}

// Both: every key a command line shows.
inline ShownKeys commandLineKeys(std::string_view line) {
  ShownKeys keys = unbracketedKeys(line);
  const ShownKeys inBrackets = bracketedKeys(line);
  keys.insert(keys.end(), inBrackets.begin(), inBrackets.end());
  return keys;
}

// The keys named as words in running text: "Hit a key or Esc to Quit", "Tab Switches".
inline ShownKeys keyWords(std::string_view text) {
  ShownKeys keys;
  for (std::string_view word : shown_keys_detail::pieces(text, true, false)) {
    if (const auto* named = shown_keys_detail::namedKey(word)) keys.push_back({named->key, std::string(word), false});
  }
  return keys;
}

inline void append(ShownKeys& to, const ShownKeys& more) { to.insert(to.end(), more.begin(), more.end()); }

// Row r of the screen, columns first to last, as UTF-8.
inline std::string shownText(const console::Screen& screen, int row, int first = 1, int last = console::kColumns) {
  return cp437::toUtf8(screen.rowText(row, first, last));
}

// Each of the rows read by `reader`.
template <typename Reader>
ShownKeys keysOnRows(const console::Screen& screen, int firstRow, int lastRow, Reader reader) {
  ShownKeys keys;
  for (int row = firstRow; row <= lastRow; ++row) append(keys, reader(shownText(screen, row)));
  return keys;
}

// Every key shown has a row for that very key: a row that takes any other key does not
// count, since it gives the key no meaning of its own.
template <typename Context>
void expectEveryShownKeyHasARow(std::span<const console::KeyBinding<Context>> table, const ShownKeys& shown) {
  for (const ShownKey& s : shown) {
    const bool bound = std::ranges::any_of(table, [&](const auto& row) { return row.key == s.key; });
    EXPECT_TRUE(bound) << "\"" << s.label << "\" is shown but no row has key " << s.key;
  }
}

// Both ways: every key shown has a row, and every row with a label is shown by it, the
// label naming the key as the screen does, with or without its brackets.
template <typename Context>
void expectTableMatchesScreen(std::span<const console::KeyBinding<Context>> table, const ShownKeys& shown) {
  expectEveryShownKeyHasARow(table, shown);
  for (const console::KeyBinding<Context>& row : table) {
    if (row.label.empty()) continue;
    const bool isShown = std::ranges::any_of(shown, [&](const ShownKey& s) {
      return s.key == row.key && (row.label == s.label || (s.bracketed && row.label == "[" + s.label + "]"));
    });
    EXPECT_TRUE(isShown) << "the row of key " << row.key << " says it is shown as \"" << row.label << "\"";
  }
}

// The note as it stands after the keys, behind a blank. Appended rather than added to
// a literal, which GCC 12's optimiser takes for an overlapping copy (-Wrestrict).
inline std::string afterBlank(std::string_view note) { return std::string(1, ' ').append(note); }

// Whether a line of the key reference names the key by label, alone or among the keys
// that do the same ("Esc Tab"), with the whole note beside them.
inline bool listsKey(const std::string& line, std::string_view label, std::string_view note) {
  const auto at = line.find(afterBlank(note));
  if (at == std::string::npos || at < static_cast<std::size_t>(console::kKeyReferenceLabelWidth)) return false;
  std::istringstream keys(line.substr(at - console::kKeyReferenceLabelWidth, console::kKeyReferenceLabelWidth));
  for (std::string key; keys >> key;) {
    if (key == label) return true;
  }
  return false;
}

// The key reference (F1) lists every row with a label by that label, and what the row's
// note says beside it; a labelled row without a note would leave its line blank.
template <typename Context>
void expectReferenceListsTheTable(std::span<const console::KeyBinding<Context>> table, const console::Screen& page) {
  for (const console::KeyBinding<Context>& row : table) {
    if (row.label.empty()) {
      // A key the screen does not show is listed by its name, or in a range: its note whole.
      bool whole = row.note.empty();
      for (int r = 1; r <= console::kRows; ++r) whole = whole || shownText(page, r).find(afterBlank(row.note)) != std::string::npos;
      EXPECT_TRUE(whole) << "the key reference cuts short \"" << row.note << "\"";
      continue;
    }
    EXPECT_FALSE(row.note.empty()) << "the row of key " << row.key << " (\"" << row.label << "\") has no note";
    bool listed = false;
    for (int r = 1; r <= console::kRows; ++r) listed = listed || listsKey(shownText(page, r), row.label, row.note);
    EXPECT_TRUE(listed) << "the key reference has no line for \"" << row.label << "\": \"" << row.note << "\"";
  }
}

}  // namespace test_support
