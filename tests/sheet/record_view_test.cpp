// B on the sheet: the record view's bottom row for every byte, named or not, the colours
// that set the named fields apart, the cursor keys, the hex entry, and the one byte a
// save then writes.
#include "sheet/record_view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "console/scripted_backend.h"
#include "sample_game.h"
#include "sheet/sheet_loop.h"
#include "state/save_service.h"
#include "state/undo_redo.h"
#include "support/file_bytes.h"
#include "support/recording_backend.h"
#include "support/temp_dir.h"

namespace sheet {
namespace {

// The fields the view names, as the record's layout places them, each with what the
// bottom row says on any of its bytes for Ysolde of GAME1.DBS: an Elf Female Mage with
// hit points 31 of 31, spell points Fire 24/30, Water 10/12, Air 18/18, Eye 5/9.
struct NamedField {
  int first;
  int last;
  std::string says;
};

std::vector<NamedField> ysoldesFields() {
  std::vector<NamedField> fields = {
      {0, 6, "0-6 name = Ysolde"},
      {24, 25, "24-25 hit points (word) = 31"},
      {26, 27, "26-27 maximum hit points (word) = 31"},
      {40, 41, "40-41 Fire spell points (word) = 24"},
      {42, 43, "42-43 maximum Fire spell points (word) = 30"},
      {44, 45, "44-45 Water spell points (word) = 10"},
      {46, 47, "46-47 maximum Water spell points (word) = 12"},
      {48, 49, "48-49 Air spell points (word) = 18"},
      {50, 51, "50-51 maximum Air spell points (word) = 18"},
      {52, 53, "52-53 Earth spell points (word) = 0"},
      {54, 55, "54-55 maximum Earth spell points (word) = 0"},
      {56, 57, "56-57 Eye spell points (word) = 5"},
      {58, 59, "58-59 maximum Eye spell points (word) = 9"},
      {60, 61, "60-61 Cross spell points (word) = 0"},
      {62, 63, "62-63 maximum Cross spell points (word) = 0"},
  };
  for (int s = 1; s <= 20; ++s) {
    const int first = 64 + 12 * (s - 1);
    fields.push_back({first, first + 11,
                      std::to_string(first) + "-" + std::to_string(first + 11) + " item slot " + std::to_string(s)});
  }
  const std::vector<NamedField> rest = {
      {368, 368, "368 Strength = 9"},
      {369, 369, "369 Intelligence = 18"},
      {370, 370, "370 Piety = 10"},
      {371, 371, "371 Vitality = 10"},
      {372, 372, "372 Dexterity = 14"},
      {373, 373, "373 Speed = 13"},
      {374, 374, "374 Personality = 12"},
      {375, 375, "375 Karma = 7"},
      {376, 376, "376 Wand/Dagger (skill 1) = 10"},
      {377, 377, "377 Sword (skill 2) = 0"},
      {378, 378, "378 Axe (skill 3) = 0"},
      {379, 379, "379 Mace/Flail (skill 4) = 0"},
      {380, 380, "380 Pole/Staff (skill 5) = 0"},
      {381, 381, "381 Throwing (skill 6) = 0"},
      {382, 382, "382 Sling (skill 7) = 0"},
      {383, 383, "383 Bows (skill 8) = 0"},
      {384, 384, "384 Shield (skill 9) = 0"},
      {385, 385, "385 Hands/Feet (skill 10) = 0"},
      {386, 386, "386 Swimming (skill 11) = 0"},
      {387, 387, "387 Climbing (skill 12) = 0"},
      {388, 388, "388 Scouting (skill 13) = 0"},
      {389, 389, "389 Music (skill 14) = 0"},
      {390, 390, "390 Oratory (skill 15) = 0"},
      {391, 391, "391 Legerdemain (skill 16) = 0"},
      {392, 392, "392 Skullduggery (skill 17) = 0"},
      {393, 393, "393 Ninjitsu (skill 18) = 0"},
      {394, 394, "394 Firearms (skill 19) = 60"},
      {395, 395, "395 Reflextion (skill 20) = 40"},
      {396, 396, "396 Snake Speed (skill 21) = 55"},
      {397, 397, "397 Eagle Eye (skill 22) = 0"},
      {398, 398, "398 Power Strike (skill 23) = 30"},
      {399, 399, "399 Mind Control (skill 24) = 12"},
      {400, 400, "400 Artifacts (skill 25) = 0"},
      {401, 401, "401 Mythology (skill 26) = 0"},
      {402, 402, "402 Mapping (skill 27) = 0"},
      {403, 403, "403 Scribe (skill 28) = 0"},
      {404, 404, "404 Diplomacy (skill 29) = 0"},
      {405, 405, "405 Alchemy (skill 30) = 0"},
      {406, 406, "406 Theology (skill 31) = 35"},
      {407, 407, "407 Theosophy (skill 32) = 0"},
      {408, 408, "408 Thaumhurgy (skill 33) = 0"},
      {409, 409, "409 Kirijutsu (skill 34) = 0"},
      {567, 567, "567 race = 1 Elf"},
      {568, 568, "568 sex = 1 Female"},
      {569, 569, "569 class = 1 Mage"},
  };
  fields.insert(fields.end(), rest.begin(), rest.end());
  return fields;
}

const NamedField* namedFieldAt(const std::vector<NamedField>& fields, int offset) {
  for (const NamedField& field : fields) {
    if (offset >= field.first && offset <= field.last) return &field;
  }
  return nullptr;
}

// Every byte of the record: the field that holds it, or that no field does.
TEST(RecordView, TheBottomRowNamesTheFieldOfEveryByte) {
  const data::CharacterRecord ysolde = sample::character(0, 2);
  const std::vector<NamedField> fields = ysoldesFields();
  for (int offset = 0; offset < 584; ++offset) {
    SCOPED_TRACE(offset);
    const NamedField* field = namedFieldAt(fields, offset);
    EXPECT_EQ(byteDescription(ysolde, offset), field ? field->says : std::to_string(offset) + " not used by the editor");
  }
}

// Values as the sheet reads them: words signed, names without what pads them, race and
// class numbers the tables do not name as bare numbers.
TEST(RecordView, TheBottomRowReadsValuesAsTheSheetDoes) {
  data::CharacterRecord record = sample::character(0, 2);
  record.setWord(24, -2);
  record.setByte(372, 200);
  record.setByte(567, 11);
  record.setByte(568, 2);
  record.setByte(569, 200);
  for (int at = 0; at < 7; ++at) record.setByte(at, 0);
  record.setByte(0, 'O');
  record.setByte(1, 'z');
  const std::pair<int, std::string> cases[] = {
      {24, "24-25 hit points (word) = -2"}, {372, "372 Dexterity = 200"}, {567, "567 race = 11"},
      {568, "568 sex = 2"},                 {569, "569 class = 200"},     {3, "0-6 name = Oz"},
  };
  for (const auto& [offset, says] : cases) EXPECT_EQ(byteDescription(record, offset), says);
  record.setByte(1, ' ');
  EXPECT_EQ(byteDescription(record, 6), "0-6 name = O") << "a name of one letter";
  record.setByte(0, ' ');
  EXPECT_EQ(byteDescription(record, 6), "0-6 name") << "a name of blanks";
}

class RecordViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sample::writeSampleGame(temp.path());
    state.savedGame.backupBeforeFirstSave = false;
    state.savedGame.saveFileName = file.string();
    app::loadCharacters(state);
    original = test_support::readFileBytes(file);
  }
  // The keys, each an ordinary key or, with extended set, a scan code.
  struct Key {
    std::uint8_t code;
    bool extended = false;
  };
  void press(std::initializer_list<Key> typed) {
    for (const Key& k : typed) {
      if (k.extended) keys.pressExtended(k.code);
      else keys.press(console::ordinaryKey(k.code));
    }
  }
  void type(std::string_view text) { keys.type(text); }
  // The view alone until the keys run out, or it leaves; true when it left.
  bool runView() {
    console::Console con(keys);
    try {
      runRecordView(con, state);
      return true;
    } catch (const console::InputClosed&) {
      return false;
    }
  }
  // The sheet with the view behind B, until the keys run out.
  void runFromTheSheet() {
    console::Console con(keys);
    EXPECT_THROW(runSheet(con, state), console::InputClosed);
  }
  std::string bottomRow() const {
    const std::string row = keys.shown().rowText(25);
    return row.substr(0, row.find_last_not_of(' ') + 1);
  }

  const test_support::TempDir temp{"bytes"};
  const std::filesystem::path file = temp.path() / "GAME1.DBS";
  app::EditorState state;
  test_support::RecordingBackend keys;
  test_support::Bytes original;
};

// The offset of the one byte drawn as the cursor, reversed; -1 when there is none or more.
int cursorOffset(const console::Screen& screen) {
  const int pageStart = screen.rowText(3, 1, 3) == "320" ? 320 : 0;
  int found = -1;
  for (int row = 3; row <= 22; ++row) {
    for (int k = 0; k < 16; ++k) {
      if (screen.cell(row, 6 + 3 * k).bg != 7) continue;
      if (found != -1) return -1;
      found = pageStart + 16 * (row - 3) + k;
    }
  }
  return found;
}

constexpr std::uint8_t kLeft = console::scan::kLeft;
constexpr std::uint8_t kRight = console::scan::kRight;
constexpr std::uint8_t kUp = console::scan::kUp;
constexpr std::uint8_t kDown = console::scan::kDown;
constexpr std::uint8_t kHome = console::scan::kHome;
constexpr std::uint8_t kEnd = console::scan::kEnd;
constexpr std::uint8_t kPgUp = console::scan::kPgUp;
constexpr std::uint8_t kPgDn = console::scan::kPgDn;

// The cursor walks byte by byte and stops at either end of the record; the page follows
// it: 20 rows of 16 bytes, the second page from offset 320.
TEST_F(RecordViewTest, TheCursorKeysWalkTheRecord) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    int at;  // the offset under the cursor after them
  };
  const Case cases[] = {
      {"Right", {{kRight, true}}, 1},
      {"Left at the first byte", {{kLeft, true}}, 0},
      {"Down", {{kDown, true}}, 16},
      {"Down, Left", {{kDown, true}, {kLeft, true}}, 15},
      {"Up on the first row", {{kRight, true}, {kUp, true}}, 0},
      {"End", {{kEnd, true}}, 583},
      {"Right at the last byte", {{kEnd, true}, {kRight, true}}, 583},
      {"Down on the last row", {{kEnd, true}, {kUp, true}, {kDown, true}}, 583},
      {"End, Home", {{kEnd, true}, {kHome, true}}, 0},
      {"PgDn", {{kPgDn, true}}, 320},
      {"PgDn past the end", {{kPgDn, true}, {kPgDn, true}}, 583},
      {"PgUp", {{kEnd, true}, {kPgUp, true}}, 263},
      {"PgUp past the start", {{kDown, true}, {kPgUp, true}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const Key& k : c.keys) press({k});
    EXPECT_FALSE(runView());
    EXPECT_EQ(keys.shown().rowText(3, 1, 3), c.at < 320 ? "  0" : "320") << "the page of the cursor";
    EXPECT_EQ(cursorOffset(keys.shown()), c.at);
    EXPECT_EQ(keys.shown().row(), 3 + c.at / 16 % 20) << "the terminal's cursor on the byte";
    EXPECT_EQ(keys.shown().column(), 6 + 3 * (c.at % 16));
  }
}

// The offsets, hex digits and glyphs of a page, the named fields in colour: no two fields
// side by side in the same one, and the bytes no field names in the plain grey.
TEST_F(RecordViewTest, ThePageShowsTheBytesAndSetsTheFieldsApart) {
  state.party.currentIndex = 2;
  press({{kEnd, true}});  // the cursor away from the first page
  press({{kHome, true}, {kRight, true}, {kPgDn, true}, {kPgUp, true}});
  EXPECT_FALSE(runView());
  const console::Screen& page = keys.screens.at(1);  // after End: the second page
  EXPECT_EQ(page.rowText(3, 1, 3), "320");
  const console::Screen& first = keys.shown();
  EXPECT_EQ(first.rowText(3), "  0  59 73 6F 6C 64 65 20 " + first.rowText(3, 27, 55) + "Ysolde " +
                                  first.rowText(3, 63, 80));
  EXPECT_EQ(first.rowText(22, 1, 5), "304  ");
  EXPECT_EQ(first.rowText(2), "     +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F" + std::string(28, ' '))
      << "each column's offset over its byte";
  const data::CharacterRecord ysolde = sample::character(0, 2);
  const std::vector<NamedField> fields = ysoldesFields();
  for (int offset = 2; offset < 320; ++offset) {
    SCOPED_TRACE(offset);
    const int row = 3 + offset / 16, k = offset % 16;
    const console::Cell& hex = first.cell(row, 6 + 3 * k);
    EXPECT_EQ(first.cell(row, 56 + k).ch, ysolde.byte(offset)) << "the glyph";
    EXPECT_EQ(first.cell(row, 56 + k).fg, hex.fg);
    const NamedField* field = namedFieldAt(fields, offset);
    EXPECT_EQ(hex.fg == 7, field == nullptr);
    const NamedField* before = namedFieldAt(fields, offset - 1);
    if (field && before && field != before) {
      EXPECT_NE(hex.fg, first.cell(3 + (offset - 1) / 16, 6 + 3 * ((offset - 1) % 16)).fg) << "fields side by side";
    }
  }
}

// Two digits set the byte and move on; the first shows at once and Esc drops it; a
// digit or two on the last byte leave the cursor there.
TEST_F(RecordViewTest, TwoHexDigitsSetTheByteUnderTheCursor) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    int offset;                      // the byte looked at
    std::optional<std::uint8_t> set;  // its value after; nothing: as loaded
    int at;                          // the cursor after
  };
  const Case cases[] = {
      {"7 F", {{'7'}, {'F'}}, 0, 0x7F, 1},
      {"lower case", {{'a'}, {'b'}}, 0, 0xAB, 1},
      {"0 0", {{'0'}, {'0'}}, 0, 0x00, 1},
      {"f f", {{'f'}, {'f'}}, 0, 0xFF, 1},
      {"one digit", {{'c'}}, 0, std::nullopt, 0},
      {"Esc drops the digit", {{'c'}, {27}, {'1'}, {'2'}}, 0, 0x12, 1},
      {"a move drops the digit", {{'c'}, {kRight, true}, {'1'}, {'2'}}, 1, 0x12, 2},
      {"no hex digit", {{'g'}, {'1'}, {'2'}}, 0, 0x12, 1},
      {"twice", {{'1'}, {'2'}, {'3'}, {'4'}}, 1, 0x34, 2},
      {"the last byte", {{kEnd, true}, {'9'}, {'9'}}, 583, 0x99, 583},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app::loadCharacters(state);
    for (const Key& k : c.keys) press({k});
    EXPECT_FALSE(runView());
    EXPECT_EQ(state.party.records[0].byte(c.offset), c.set.value_or(sample::character(0, 1).byte(c.offset)));
    EXPECT_EQ(cursorOffset(keys.shown()), c.at);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(state.party.records[i], sample::character(0, i + 1));
  }
  app::loadCharacters(state);
  type("c");
  EXPECT_FALSE(runView());
  EXPECT_EQ(keys.shown().rowText(3, 6, 7), "C_") << "the first digit shows at once";
  EXPECT_EQ(keys.shown().column(), 7) << "the terminal's cursor where the second goes";
  type("c\x1b");
  EXPECT_FALSE(runView());
  EXPECT_EQ(keys.shown().rowText(3, 6, 7), "42") << "B, as loaded";
  type("\x1b");
  EXPECT_TRUE(runView()) << "Esc with no digit typed goes back";
  type("\t");
  EXPECT_TRUE(runView());
}

// - and + switch the character; the digits go to the one shown.
TEST_F(RecordViewTest, PlusAndMinusSwitchTheCharacter) {
  type("+");
  EXPECT_FALSE(runView());
  EXPECT_EQ(state.party.currentIndex, 2);
  EXPECT_EQ(bottomRow(), "0-6 name = Ysolde");
  EXPECT_EQ(keys.shown().rowText(1, 1, 13), "[2/4] Ysolde:");
  type("+++41");
  EXPECT_FALSE(runView());
  EXPECT_EQ(state.party.currentIndex, 4) << "no further than the last";
  EXPECT_EQ(state.party.records[3].byte(0), 0x41);
  EXPECT_EQ(bottomRow(), "0-6 name = Aesk") << "Kesk's first letter set";
  type("-");
  EXPECT_FALSE(runView());
  EXPECT_EQ(state.party.currentIndex, 3);
  EXPECT_EQ(bottomRow(), "0-6 name = Tumb");
}

// From the sheet: B, down to an unnamed byte, two digits; the title marks the edit, a
// save writes that byte alone, and U takes it back as one step.
TEST_F(RecordViewTest, ASaveWritesTheByteSetAndUndoTakesItBack) {
  const std::uint8_t loaded = sample::character(0, 1).byte(305);
  type("B");
  for (int i = 0; i < 19; ++i) press({{kDown, true}});
  press({{kRight, true}});
  type("7f");
  runFromTheSheet();
  ASSERT_EQ(state.party.records[0].byte(305), 0x7F);
  EXPECT_EQ(keys.shown().rowText(22, 9, 10), "7F");
  EXPECT_EQ(bottomRow(), "306 not used by the editor");
  EXPECT_NE(keys.shown().rowText(1).find("GAME1.DBS*"), std::string::npos) << "the unsaved mark";

  type("B\x1b\x1bS ");  // the view and back, the save/exit menu, save, a key
  runFromTheSheet();
  test_support::Bytes expected = original;
  expected[expected.size() - 4 * 584 + 305] = 0x7F;
  EXPECT_EQ(test_support::readFileBytes(file), expected);

  type("U");
  runFromTheSheet();
  EXPECT_EQ(bottomRow(), "Undone: byte 305 of Brannoc, 127 back to " + std::to_string(loaded));
  EXPECT_EQ(state.party.records[0].byte(305), loaded);
  EXPECT_TRUE(app::hasUnsavedChanges(state));
}

// U and Ctrl-R in the view as on the sheet: the byte set taken back and set again, said
// over the field's line; a digit typed half-way is dropped, and nothing to undo is said.
TEST_F(RecordViewTest, UAndCtrlRTakeBackAndSetAgainTheByteSet) {
  const std::uint8_t loaded = sample::character(0, 1).byte(18);  // a byte no field names
  type("U");
  EXPECT_FALSE(runView());
  EXPECT_EQ(bottomRow(), "Nothing to undo");
  press({{kDown, true}, {kRight, true}, {kRight, true}});
  type("7fu");
  EXPECT_FALSE(runView());
  EXPECT_EQ(state.party.records[0].byte(18), loaded);
  EXPECT_EQ(bottomRow(), "Undone: byte 18 of Brannoc, 127 back to " + std::to_string(loaded));
  type("\x12");
  EXPECT_FALSE(runView());
  EXPECT_EQ(state.party.records[0].byte(18), 0x7F);
  EXPECT_EQ(bottomRow(), "Redone: byte 18 of Brannoc, " + std::to_string(loaded) + " to 127");
  type("1U2");  // a view anew: the cursor on byte 0
  EXPECT_FALSE(runView());
  EXPECT_EQ(state.party.records[0].byte(18), loaded) << "the 1 before U dropped, the 2 a first digit";
  EXPECT_EQ(keys.shown().rowText(3, 6, 7), "2_");
  EXPECT_EQ(keys.shown().rowText(24, 1, 19), "U=Undo  Ctrl-R=Redo");
}

}  // namespace
}  // namespace sheet
