// Layout: row 1 title, row 2 race/sex/class over a rule, rows 3-10 attributes (left),
// hit points and the spell-point box (middle), title box (right); rows 12-21 skills in
// four columns; rows 22-24 the command lines.
#include "sheet/character_sheet.h"

#include <array>
#include <string>

#include "console/code_page_437.h"
#include "console/number_format.h"
#include "state/save_service.h"
#include "state/version.h"

namespace sheet {

namespace {

using console::Console;
using data::Attribute;
using data::CharacterRecord;
using data::Realm;

using namespace cp437::literals;
using cp437::repeated;

struct AttributeRow {
  std::string_view label;
  Attribute attribute;
};

constexpr std::array<AttributeRow, 8> kAttributeRows = {{
    {"░     [S]trength:"_cp437, Attribute::kStrength},
    {"░ [I]ntelligence:"_cp437, Attribute::kIntelligence},
    {"░        [P]iety:"_cp437, Attribute::kPiety},
    {"░     [V]itality:"_cp437, Attribute::kVitality},
    {"░    [D]exterity:"_cp437, Attribute::kDexterity},
    {"░        Sp[e]ed:"_cp437, Attribute::kSpeed},
    {"░  Pe[r]sonality:"_cp437, Attribute::kPersonality},
    {"░        [K]arma:"_cp437, Attribute::kKarma},
}};

struct SpellRow {
  int row;
  int column;
  std::string_view label;
  Realm realm;
  bool rightHand;  // closes the box with " │" instead of a line end
};

constexpr std::array<SpellRow, 6> kSpellRows = {{
    {7, 25, "│ [F]ire:"_cp437, Realm::kFire, false},
    {8, 25, "│[W]ater:"_cp437, Realm::kWater, false},
    {9, 25, "│  [A]ir:"_cp437, Realm::kAir, false},
    {7, 45, "[E]arth:"_cp437, Realm::kEarth, true},
    {8, 45, "  E[y]e:"_cp437, Realm::kEye, true},
    {9, 45, "[C]ross:"_cp437, Realm::kCross, true},
}};

// The cells from the print position up to column lastColumn of row 2. The title may
// spill onto row 2, where the rule and the names cover it, but never onto row 3.
std::size_t titleCellsUpTo(const Console& con, int lastColumn) {
  const int cells =
      (2 - con.screen().row()) * console::kColumns + lastColumn - con.screen().column() + 1;
  return cells > 0 ? static_cast<std::size_t>(cells) : 0;
}

// Right after the 7-byte name, in the blanks before "Saved Game:", so that it reads
// "read-only Saved Game:..." and the name keeps its room.
constexpr int kReadOnlyMarkColumn = 15;

void drawTitleLine(Console& con, const app::EditorState& state, const CharacterRecord& c) {
  con.locate(1, 1);
  con.printText('[' + console::bareDigits(state.party.currentIndex) + "/" +
                console::bareDigits(state.party.partySize) + "] ");
  con.printText(c.name());
  if (app::isReadOnly(state)) {
    con.locate(1, kReadOnlyMarkColumn);
    con.printText(app::kReadOnlyMark);
  }
  con.tabTo(25);
  con.printText("Saved Game:");
  // Ending by column 49 of row 2 keeps the tab to column 50 on row 2; the mark of
  // unsaved changes follows the name within that room.
  const std::string_view unsaved = app::hasUnsavedChanges(state) ? app::kUnsavedMark : "";
  const std::size_t room = titleCellsUpTo(con, 49);
  con.printText(console::shortenedFromLeft(state.savedGame.shownName(), room > unsaved.size() ? room - unsaved.size() : 0));
  con.printText(unsaved);
  con.tabTo(50);
  con.printText("Path:");
  // The path is spelt in UTF-8 as typed; the screen holds the code page.
  con.printText(console::shortenedFromLeft(cp437::fromUtf8(state.savedGame.savePath), titleCellsUpTo(con, console::kColumns)),
                true);
}

void drawIdentity(Console& con, const CharacterRecord& c) {
  con.locate(2, 1);
  con.printText(repeated("─"_cp437, 80));
  con.locate(2, 28);
  con.printText(app::raceName(c.race()));
  con.locate(2, 40);
  if (c.sex() == 0) con.printText("Male");
  if (c.sex() == 1) con.printText("Female");
  con.locate(2, 50);
  con.printText(app::className(c.characterClass()));
}

void drawAttributes(Console& con, const CharacterRecord& c) {
  int row = 3;
  for (const auto& line : kAttributeRows) {
    con.locate(row++, 1);
    con.printText(line.label);
    con.printNumber(c.attribute(line.attribute), true);
  }
  con.locate(11, 1);
  con.printText(repeated("─"_cp437, 80), true);
  con.locate(11, 30);
  con.printText("Special [A]bilities", true);
}

void drawHitPoints(Console& con, const CharacterRecord& c) {
  con.locate(3, 25);
  con.printText("[H]it Points: ");
  con.printUsing("##,###", c.hitPoints());
  con.printText("/");
  con.printUsing("##,###", c.maxHitPoints(), true);
}

void drawSpellBox(Console& con) {
  con.locate(4, 25);
  con.printText(repeated("▄"_cp437, 40));
  con.locate(5, 25);
  con.printText("│          Spe[L]l Level Points        │"_cp437);
  con.locate(6, 25);
  con.printText("├"_cp437);
  con.printText(repeated("─"_cp437, 38));
  con.printText("┤"_cp437, true);
  con.locate(10, 25);
  con.printText("└"_cp437);
  con.printText(repeated("─"_cp437, 38));
  con.printText("┘"_cp437, true);
}

// The six credit characters are kept only as base plus offset.
void drawCredit(Console& con) {
  constexpr int kBase = 64;
  constexpr std::array<std::pair<int, int>, 6> kCredit = {{
      {70, 34}, {71, 57}, {73, 15}, {74, 50}, {75, 44}, {76, 47},
  }};
  for (const auto& [column, offset] : kCredit) {
    con.locate(9, column);
    con.printText(std::string(1, static_cast<char>(kBase + offset)));
  }
}

void drawTitleBox(Console& con) {
  for (int row = 3; row <= 10; ++row) {
    con.locate(row, 66);
    con.printText("?");
    con.locate(row, 80);
    con.printText("¿"_cp437);
  }
  con.locate(3, 67);
  con.printText("  Vallokar 7", true);
  con.locate(4, 67);
  con.printText("  Character", true);
  con.locate(5, 67);
  con.printText("   Editor ", true);
  con.locate(6, 67);
  con.printText("-=-=-=-=-=-=-");
  con.locate(7, 67);
  con.printText(" Version " + std::string(app::kVersion));
  con.locate(8, 67);
  con.printText("-=-=-=-=-=-=-");
  drawCredit(con);
  con.locate(10, 67);
  con.printText("-=-=-=-=-=-=-");
}

void drawSpellPoints(Console& con, const CharacterRecord& c) {
  for (const auto& line : kSpellRows) {
    con.locate(line.row, line.column);
    con.printText(line.label);
    con.printUsing("####", c.currentSpellPoints(line.realm));
    con.printText("«»"_cp437);
    con.printUsing("####", c.maxSpellPoints(line.realm));
    if (line.rightHand) {
      con.printText(" │"_cp437);
    } else {
      con.lineEnd();
    }
  }
  for (int row = 3; row <= 10; ++row) {
    con.locate(row, 23);
    con.printText("░"_cp437);
  }
}

void drawSkills(Console& con, const CharacterRecord& c) {
  int n = 1;
  for (int g = 1; g <= app::SkillTable::kGroupCount; ++g) {
    for (int j = 1; j <= app::SkillTable::groupSize(g); ++j, ++n) {
      con.locate(11 + j, 20 * (g - 1) + 1);
      con.setColor(14, 9);
      con.printUsing("##", n);
      con.setColor(9, 9);
      con.printText("∞"_cp437);
      con.setColor(7, 9);
      con.printText(app::SkillTable::skillName(n));
      con.tabTo(20 * g - 4);
      con.printText(" ");
      con.setColor(4, 15);
      con.printUsing("###", c.skill(n));
      con.setColor(7, 9);
    }
  }
}

void drawCommandLines(Console& con) {
  con.locate(22, 1);
  con.printText(repeated("─"_cp437, 80));
  con.locate(22, 1);
  con.printText("Commands:", true);
  con.locate(23, 1);
  con.printText("+/-∙\\=Restore Spells∙[M]ax Out Stats∙Esc=Save/Exit Menu∙Also:[HLA SIPVDERK]"_cp437, true);
  con.locate(24, 1);
  con.printText("F=File Load∙#=Max # of Chars∙[Tab]=Edit Items∙?=Help∙N=New Path"_cp437);
}

}  // namespace

void drawSheet(Console& con, const app::EditorState& state) {
  const CharacterRecord& c = state.party.current();
  con.setColor(7, 9);
  con.clearScreen();
  drawTitleLine(con, state, c);
  drawIdentity(con, c);
  drawAttributes(con, c);
  drawHitPoints(con, c);
  drawSpellBox(con);
  drawTitleBox(con);
  drawSpellPoints(con, c);
  drawSkills(con, c);
  drawCommandLines(con);
}

}  // namespace sheet
