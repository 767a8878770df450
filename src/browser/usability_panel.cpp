// The usability panel: one table per mask (race, sex, class), each entry with its bit,
// its initial for the compact rows and its fixed-width label for the wide tables.
#include "browser/usability_panel.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace browser {

namespace {

struct UsabilityEntry {
  char initial;
  std::string_view label;
};

// By race number, which is the bit of the race mask and the character's race byte.
constexpr std::array<UsabilityEntry, 11> kRaces = {{
    {'H', "Human     "},
    {'E', "Elf       "},
    {'D', "Dwarf     "},
    {'G', "Gnome     "},
    {'H', "Hobbit    "},
    {'F', "Faerie    "},
    {'L', "Lizardman "},
    {'D', "Dracon    "},
    {'F', "Felpurr   "},
    {'R', "Rawulf    "},
    {'M', "Mook      "},
}};

constexpr std::array<UsabilityEntry, 2> kSexes = {{
    {'M', "Male   "},
    {'F', "Female "},
}};

constexpr std::array<UsabilityEntry, 14> kClasses = {{
    {'F', "Fighter  "},
    {'M', "Mage     "},
    {'P', "Priest   "},
    {'T', "Thief    "},
    {'R', "Ranger   "},
    {'A', "Alchemist"},
    {'B', "Bard     "},
    {'P', "Psionic  "},
    {'V', "Valkyrie "},
    {'B', "Bishop   "},
    {'L', "Lord     "},
    {'S', "Samurai  "},
    {'M', "Monk     "},
    {'N', "Ninja    "},
}};

constexpr int kInitialsColumn = 58;
constexpr int kRaceInitialsRow = 8;
constexpr int kClassInitialsRow = 9;
constexpr int kFirstSexRow = 13;
constexpr int kClassColumn = 70;

// «∞ in code page 437.
constexpr std::string_view kArrow = "\xAE\xEC";
// Puts the sex arrow in the same columns as the race arrow behind the shorter label.
constexpr std::string_view kSexArrow = "   \xAE\xEC";

void setEntryColors(console::Console& con, std::uint16_t mask, int n) {
  if (data::ItemDatabase::mayUse(mask, n)) {
    con.setColor(15, 9);
  } else {
    con.setColor(7, 9);
  }
}

void printInitials(console::Console& con, std::span<const UsabilityEntry> entries, std::uint16_t mask) {
  for (std::size_t n = 0; n < entries.size(); ++n) {
    setEntryColors(con, mask, static_cast<int>(n));
    con.printText(std::string_view(&entries[n].initial, 1));
  }
}

// One label per row from firstRow; the character's own entry gets the arrow.
void printTable(console::Console& con, std::span<const UsabilityEntry> entries, std::uint16_t mask,
                int firstRow, int column, int own, std::string_view arrow) {
  for (std::size_t n = 0; n < entries.size(); ++n) {
    con.locate(firstRow + static_cast<int>(n), column);
    setEntryColors(con, mask, static_cast<int>(n));
    con.printText(entries[n].label);
    if (static_cast<int>(n) == own) con.printText(arrow);
  }
}

}  // namespace

void drawUsabilityInitials(console::Console& con, const data::ItemDatabase& items, int item) {
  con.locate(kRaceInitialsRow, kInitialsColumn);
  printInitials(con, kRaces, items.raceMask(item));
  con.printText("  ");  // in the colours of the last race
  printInitials(con, kSexes, items.sexMask(item));
  con.locate(kClassInitialsRow, kInitialsColumn);
  printInitials(con, kClasses, items.classMask(item));
  con.setColor(7, 9);
}

void drawUsabilityTables(console::Console& con, const data::ItemDatabase& items, int item,
                         const data::CharacterRecord& character) {
  printTable(con, kRaces, items.raceMask(item), 1, kPanelColumn, character.race(), kArrow);
  printTable(con, kSexes, items.sexMask(item), kFirstSexRow, kPanelColumn, character.sex(), kSexArrow);
  printTable(con, kClasses, items.classMask(item), 1, kClassColumn, character.characterClass(), kArrow);
  con.setColor(7, 9);
}

}  // namespace browser
