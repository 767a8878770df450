// Hit-point, attribute and spell-point commands, given by their sheet keys on a scripted
// console against a patterned record: only the intended bytes change, prompts stand where shown.
#include "sheet/point_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "console/scripted_backend.h"
#include "sheet/record_fixture.h"
#include "sheet/sheet_loop.h"
#include "state/editor_state.h"
#include "support/screen_text.h"

namespace {

using console::ScriptedBackend;
using data::CharacterRecord;

using sheet_test::expectSameBytes;
using sheet_test::patternedRecord;
using test_support::padded;

// A console whose screen is filled with marks, so cleared rows can be told apart.
struct Session {
  ScriptedBackend backend;
  console::Console console{backend};
  Session() {
    for (int row = 1; row <= console::kRows; ++row) {
      console.locate(row, 1);
      console.printText(std::string(console::kColumns - 1, '#'));
    }
  }
  std::string row(int r) const { return console.screen().rowText(r); }
};

bool screenShows(const Session& s, std::string_view text) {
  for (int r = 1; r <= console::kRows; ++r) {
    if (s.row(r).find(text) != std::string::npos) return true;
  }
  return false;
}

using Lines = std::vector<std::string>;

constexpr const char* kRealmQuestion =
    "Edit Which: [F]ire, [W]ater, [A]ir, [E]arth, E[y]e, [C]ross:";

// A line ending in Esc is typed as it stands: Esc ends the entry, not Enter.
bool endsInEsc(const std::string& line) { return !line.empty() && line.back() == '\x1b'; }

void typeLines(ScriptedBackend& backend, const Lines& lines) {
  for (const std::string& line : lines) {
    if (endsInEsc(line)) {
      backend.type(line);
    } else {
      backend.typeLine(line);
    }
  }
}

// What the prompt row echoes of a line: Esc shows nothing.
std::string echoOf(const std::string& line) { return endsInEsc(line) ? line.substr(0, line.size() - 1) : line; }

// What a value typed at each kind of prompt leaves behind (nullopt: nothing changes).
struct EntryCase {
  const char* name;
  Lines lines;
  std::optional<int> byte;        // a 1..255 prompt: S I P V D E R K and M
  std::optional<int> hitPoints;   // 1..32767
  std::optional<int> spellPoints; // 0..32767, after a realm key
};

const std::vector<EntryCase> kEntries = {
    {"zero", {"0"}, std::nullopt, std::nullopt, 0},
    {"one", {"1"}, 1, 1, 1},
    {"top of a byte", {"255"}, 255, 255, 255},
    {"past a byte", {"256"}, std::nullopt, 256, 256},
    {"largest word", {"32767"}, std::nullopt, 32767, 32767},
    {"negative", {"-1"}, std::nullopt, std::nullopt, std::nullopt},
    {"most negative", {"-32768"}, std::nullopt, std::nullopt, std::nullopt},
    {"empty line changes nothing", {""}, std::nullopt, std::nullopt, std::nullopt},
    {"Esc after digits changes nothing", {"42\x1b"}, std::nullopt, std::nullopt, std::nullopt},
    {"letters refused, then a number", {"abc", "5"}, 5, 5, 5},
};

enum class Range { kByte, kHitPoints, kSpellPoints };

std::optional<int> storedBy(const EntryCase& entry, Range range) {
  switch (range) {
    case Range::kByte: return entry.byte;
    case Range::kHitPoints: return entry.hitPoints;
    case Range::kSpellPoints: return entry.spellPoints;
  }
  return std::nullopt;
}

void setBytes(CharacterRecord& record, std::initializer_list<int> offsets, int value) {
  for (int at : offsets) record.setByte(at, static_cast<std::uint8_t>(value));
}
void setWords(CharacterRecord& record, std::initializer_list<int> offsets, int value) {
  for (int at : offsets) record.setWord(at, static_cast<std::int16_t>(value));
}

// A sheet command as the user gives it: its keys, the prompt it asks with, the values it
// takes and the bytes an accepted value goes to.
struct PointCommand {
  const char* keys;      // the sheet key, and the realm key after L
  const char* question;  // row 23 while the number is typed
  const char* prompt;    // row 24
  Range range;
  std::function<void(CharacterRecord&, int)> store;
};

const std::vector<PointCommand> kCommands = {
    {"H", "", "Enter Number for Hit Points:", Range::kHitPoints,
     [](CharacterRecord& r, int v) { setWords(r, {24, 26}, v); }},
    {"S", "", "Enter Number for Strength:", Range::kByte, [](CharacterRecord& r, int v) { setBytes(r, {368}, v); }},
    {"I", "", "Enter Number for Intelligence:", Range::kByte,
     [](CharacterRecord& r, int v) { setBytes(r, {369}, v); }},
    {"P", "", "Enter Number for Piety:", Range::kByte, [](CharacterRecord& r, int v) { setBytes(r, {370}, v); }},
    {"V", "", "Enter Nu9mber for Vitality:", Range::kByte, [](CharacterRecord& r, int v) { setBytes(r, {371}, v); }},
    {"D", "", "Enter Number for Dexterity:", Range::kByte, [](CharacterRecord& r, int v) { setBytes(r, {372}, v); }},
    {"E", "", "Enter Number for Speed:", Range::kByte, [](CharacterRecord& r, int v) { setBytes(r, {373}, v); }},
    {"R", "", "Enter Number for Personality:", Range::kByte,
     [](CharacterRecord& r, int v) { setBytes(r, {374}, v); }},
    {"K", "", "Enter Number for Karma:", Range::kByte, [](CharacterRecord& r, int v) { setBytes(r, {375}, v); }},
    {"M", "", "Max Stats Out to:", Range::kByte,
     [](CharacterRecord& r, int v) { setBytes(r, {368, 369, 370, 371, 372, 373, 374, 375}, v); }},
    {"LF", kRealmQuestion, "Input Number for Fire [-1=abort]:", Range::kSpellPoints,
     [](CharacterRecord& r, int v) { setWords(r, {40, 42}, v); }},
    {"LW", kRealmQuestion, "Input Number for Water [-1=abort]:", Range::kSpellPoints,
     [](CharacterRecord& r, int v) { setWords(r, {44, 46}, v); }},
    {"LA", kRealmQuestion, "Input Number for Air [-1=abort]:", Range::kSpellPoints,
     [](CharacterRecord& r, int v) { setWords(r, {48, 50}, v); }},
    {"LE", kRealmQuestion, "Input Number for Earth [-1=abort]:", Range::kSpellPoints,
     [](CharacterRecord& r, int v) { setWords(r, {52, 54}, v); }},
    {"LY", kRealmQuestion, "Input Number for Eye [-1=abort]:", Range::kSpellPoints,
     [](CharacterRecord& r, int v) { setWords(r, {56, 58}, v); }},
    {"LC", kRealmQuestion, "Input Number for Cross [-1=abort]:", Range::kSpellPoints,
     [](CharacterRecord& r, int v) { setWords(r, {60, 62}, v); }},
    {"Ly", kRealmQuestion, "Input Number for Eye [-1=abort]:", Range::kSpellPoints,
     [](CharacterRecord& r, int v) { setWords(r, {56, 58}, v); }},
    {"Lf", kRealmQuestion, "Input Number for Fire [-1=abort]:", Range::kSpellPoints,
     [](CharacterRecord& r, int v) { setWords(r, {40, 42}, v); }},
};

// Runs one sheet key, with what follows it typed, on the record of character 1.
void runKeys(Session& s, CharacterRecord& record, const PointCommand& command, const Lines& lines) {
  app::EditorState state;
  state.party.records[0] = record;
  s.backend.type(command.keys + 1);
  typeLines(s.backend, lines);
  sheet::SheetContext context{s.console, state};
  console::dispatch(sheet::sheetCommands(), console::KeyCode{static_cast<std::uint8_t>(command.keys[0])}, context);
  record = state.party.records[0];
}

// Every command with every kind of entry: only the command's bytes change, and only to
// a value its range takes; the prompt stands on row 24 under a cleared row 23 or the
// realm question, with the rows above untouched.
TEST(PointCommands, EntriesWriteOnlyTheCommandsBytes) {
  for (const PointCommand& command : kCommands) {
    for (const EntryCase& entry : kEntries) {
      SCOPED_TRACE(std::string(command.keys) + " / " + entry.name);
      Session s;
      CharacterRecord record = patternedRecord();
      CharacterRecord expected = record;
      if (const std::optional<int> stored = storedBy(entry, command.range)) command.store(expected, *stored);

      runKeys(s, record, command, entry.lines);

      expectSameBytes(expected, record);
      EXPECT_TRUE(s.backend.exhausted());
      if (entry.lines.size() > 1) {
        EXPECT_TRUE(screenShows(s, "Redo from start"));  // and the rows scroll up under it
      } else {
        EXPECT_EQ(s.row(22), padded(std::string(79, '#')));
        EXPECT_EQ(s.row(23), padded(command.question));
        EXPECT_EQ(s.row(24), padded(std::string(command.prompt) + "? " + echoOf(entry.lines[0])));
        EXPECT_EQ(s.row(25), padded(""));
      }
    }
  }
}

TEST(PointCommands, NonRealmKeyAsksNoNumber) {
  const std::vector<std::pair<const char*, console::Keystroke>> keys = {
      {"Esc", console::ordinaryKey(27)},
      {"Enter", console::ordinaryKey(13)},
      {"letter Q", console::ordinaryKey('Q')},
      {"Up arrow", console::extendedKey(console::scan::kUp)},
  };
  for (const auto& [name, key] : keys) {
    SCOPED_TRACE(name);
    Session s;
    s.backend.press(key);
    CharacterRecord record = patternedRecord();
    const CharacterRecord before = record;

    // With the script used up, asking for a number would throw InputClosed.
    EXPECT_NO_THROW(sheet::editSpellPoints(s.console, record));

    expectSameBytes(before, record);
    EXPECT_EQ(s.row(24), padded(""));
    if (key.extended()) {
      EXPECT_EQ(s.console.readChar(), 'H');  // the scan code, left for the sheet
    }
  }
}

}  // namespace
