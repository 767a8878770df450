// The one full-layout check of the character sheet, drawn on the virtual screen from a
// record set up here: every field at its cells, the templates, colours and odd values.
#include "sheet/character_sheet.h"

#include <gtest/gtest.h>

#include <cstring>

#include "console/code_page_437.h"
#include "console/scripted_backend.h"

namespace sheet {
namespace {

// The line character takes several bytes in UTF-8, so std::string(length, c) cannot build this.
// The length counts screen columns, not bytes.
std::string rule(int length) {
  std::string s;
  for (int i = 0; i < length; ++i) s += "─";
  return s;
}

using data::Attribute;
using data::CharacterRecord;
using data::Realm;

class CharacterSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state.party.partySize = 4;
    // The index counts from 1 and the array from 0, so character 2 is records[1], the one filled
    // in below.
    state.party.currentIndex = 2;
    state.savedGame.saveFileName = "GAME1.DBS";
    CharacterRecord& c = state.party.records[1];
    std::memcpy(c.bytes.data(), "Brannoc", 7);
    c.setByte(data::offset::kRace, 2);
    c.setByte(data::offset::kSex, 1);
    c.setByte(data::offset::kClass, 13);
    c.setByte(CharacterRecord::attributeOffset(Attribute::kStrength), 255);
    c.setByte(CharacterRecord::attributeOffset(Attribute::kKarma), 7);
    // The largest signed word, set above its maximum of 5 on purpose: the sheet draws both numbers
    // as stored and does not clamp one to the other.
    c.setWord(data::offset::kHitPoints, 32767);
    c.setWord(data::offset::kMaxHitPoints, 5);
    c.setWord(CharacterRecord::currentSpellOffset(Realm::kFire), 12);
    c.setWord(CharacterRecord::maxSpellOffset(Realm::kFire), 250);
    c.setWord(CharacterRecord::currentSpellOffset(Realm::kEarth), 10000);
    c.setByte(CharacterRecord::skillOffset(1), 45);
    c.setByte(CharacterRecord::skillOffset(34), 100);
  }
  void draw() { drawSheet(con, state); }
  // Columns count from 1 and both ends are included, so row(1, 1, 13) is 13 characters. The text
  // is converted to UTF-8 to match the literals in the tests.
  std::string row(int r, int first = 1, int last = 80) {
    return cp437::toUtf8(con.screen().rowText(r, first, last));
  }
  // Gives the raw cell with its colours, which row() drops.
  const console::Cell& cell(int r, int c) { return con.screen().cell(r, c); }

  app::EditorState state;
  console::ScriptedBackend keys;
  // Declared after keys because it is built from it; members are initialised in the order they are
  // declared.
  console::Console con{keys};
};

TEST_F(CharacterSheetTest, TitleIdentityAndAttributes) {
  draw();
  EXPECT_EQ(row(1, 1, 13), "[2/4] Brannoc");
  EXPECT_EQ(row(1, 25, 44), "Saved Game:GAME1.DBS");
  EXPECT_EQ(row(1, 50, 55), "Path: ");
  // The rule spans the row and the names are written over it, so it shows up to column 27, just
  // before the race at 28.
  EXPECT_EQ(row(2, 1, 27), rule(27));
  EXPECT_EQ(row(2, 28, 32), "Dwarf");
  EXPECT_EQ(row(2, 40, 45), "Female");
  EXPECT_EQ(row(2, 50, 54), "Ninja");
  EXPECT_EQ(row(3, 1, 23), "░     [S]trength: 255 ░");
  EXPECT_EQ(row(10, 1, 23), "░        [K]arma: 7   ░");
  EXPECT_EQ(row(11, 30, 48), "Special [A]bilities");
}

TEST_F(CharacterSheetTest, PointsUseTheirTemplatesAndOverflowPushesRight) {
  draw();
  EXPECT_EQ(row(3, 25, 51), "[H]it Points: 32,767/     5");
  EXPECT_EQ(row(7, 25, 43), "│ [F]ire:  12«» 250");
  // 10000 does not fit "####": "%10000" moves the rest of the row right, over the
  // title box's left edge, which was drawn before.
  EXPECT_EQ(row(7, 45, 66), "[E]arth:%10000«»   0 │");
  // The row below keeps its border at column 64. Earth's six-character "%10000" in a
  // four-character field put its border two further right, at 66, where the title box begins.
  EXPECT_EQ(row(8, 45, 64), "  E[y]e:   0«»   0 │");
  EXPECT_EQ(row(5, 25, 64), "│          Spe[L]l Level Points        │");
  EXPECT_EQ(row(3, 66, 80), "?  Vallokar 7 ¿");
  EXPECT_EQ(row(8, 66, 80), "?-=-=-=-=-=-=-¿");
}

TEST_F(CharacterSheetTest, SkillColumnsAndColours) {
  draw();
  EXPECT_EQ(row(12, 1, 19), " 1∞Wand/Dagger   45");
  EXPECT_EQ(row(12, 21, 39), "11∞Swimming       0");
  EXPECT_EQ(row(17, 41, 59), "24∞Mind Control   0");
  // Skill 24 on row 17 is the last in the third column, so the row under it stays blank.
  EXPECT_EQ(row(18, 41, 59), std::string(19, ' '));
  EXPECT_EQ(row(21, 61, 79), "34∞Kirijutsu    100");
  EXPECT_EQ(cell(12, 2), (console::Cell{'1', 14, 9}));
  // The sign between number and name has foreground 9, the same 9 that the cells on either side
  // carry as their last value.
  EXPECT_EQ(cell(12, 3).fg, 9);
  EXPECT_EQ(cell(12, 4), (console::Cell{'W', 7, 9}));
  EXPECT_EQ(cell(12, 16), (console::Cell{' ', 7, 9}));
  // The colours change between two blanks, which the row text cannot show: the value field is
  // columns 17 to 19, so 45 leaves its first cell empty but coloured, while 100 fills all three.
  EXPECT_EQ(cell(12, 17), (console::Cell{' ', 4, 15}));
  EXPECT_EQ(cell(12, 19), (console::Cell{'5', 4, 15}));
  EXPECT_EQ(row(22, 1, 10), "Commands:─");
  EXPECT_EQ(row(23), "+/-∙\\=Restore Spells∙[M]ax Out Stats∙Esc=Save/Exit Menu∙Also:[HLA SIPVDERK]     ");
  EXPECT_EQ(row(24, 1, 63), "F=File Load∙#=Max # of Chars∙[Tab]=Edit Items∙?=Help∙N=New Path");
  EXPECT_EQ(row(25), std::string(80, ' '));
  // The cursor rests right after the 63 columns of row 24, and row 25 stays free.
  EXPECT_EQ(con.screen().row(), 24);
  EXPECT_EQ(con.screen().column(), 64);
}

// Codes without a name leave the rule on row 2 unbroken across all 80 columns. They replace the
// valid ones from SetUp, so they must be set before draw().
TEST_F(CharacterSheetTest, UnknownSexRaceAndClassShowNothing) {
  CharacterRecord& c = state.party.records[1];
  c.setByte(data::offset::kRace, 11);
  c.setByte(data::offset::kSex, 2);
  c.setByte(data::offset::kClass, 200);
  draw();
  EXPECT_EQ(row(2), rule(80));
}

// "Saved Game:" and the 29-character name fill columns 25 to 64, past column 50 where the path
// label would start.
TEST_F(CharacterSheetTest, LongFileNameMovesThePathToTheNextRow) {
  state.savedGame.saveFileName = "SAVES/LONGDIRECTORY/GAME1.DBS";
  draw();
  EXPECT_EQ(row(1, 25, 64), "Saved Game:SAVES/LONGDIRECTORY/GAME1.DBS");
  // "Path:" went to row 2, column 50, where the rule and the class name overwrite it.
  EXPECT_EQ(row(2, 50, 54), "Ninja");
}

}  // namespace
}  // namespace sheet
