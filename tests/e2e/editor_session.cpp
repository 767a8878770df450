// Starting the editor on the sample game, and the sheet layout worked out independently
// of the editor's code: the names are copied from the game, the drawing is replayed
// on a model of the DOS print position.
#include "editor_session.h"

#include <cstdlib>

#include "console/code_page_437.h"
#include "sample_game.h"

namespace e2e {

namespace {

// Indexed by the record's race byte. A value past the end is skipped by the bounds check in
// expectedSheet, so the rule already drawn on row 2 shows through.
constexpr std::array<std::u32string_view, 12> kRaces = {
    U"Human", U"Elf", U"Dwarf", U"Gnome", U"Hobbit", U"Faerie", U"Lizardman", U"Dracon", U"Felpurr", U"Rawulf",
    U"Mook", U""};
constexpr std::array<std::u32string_view, 15> kClasses = {
    U"Fighter", U"Mage",    U"Priest", U"Thief", U"Ranger", U"Alchemist", U"Bard", U"Psionic",
    U"Valkyrie", U"Bishop", U"Lord",   U"Samurai", U"Monk", U"Ninja",     U""};
// The sizes add up to 34, the length of kSkills, which is one flat list in screen order: group 3
// is skills 19 to 24, after the 10 + 8 before it. Change both tables together.
constexpr std::array<int, 4> kGroupSizes = {10, 8, 6, 10};
constexpr std::array<std::u32string_view, 34> kSkills = {
    U"Wand/Dagger", U"Sword",       U"Axe",          U"Mace/Flail",  U"Pole/Staff",   U"Throwing",
    U"Sling",       U"Bows",        U"Shield",       U"Hands/Feet",  U"Swimming",     U"Climbing",
    U"Scouting",    U"Music",       U"Oratory",      U"Legerdemain", U"Skullduggery", U"Ninjitsu",
    U"Firearms",    U"Reflextion",  U"Snake Speed",  U"Eagle Eye",   U"Power Strike", U"Mind Control",
    U"Artifacts",   U"Mythology",   U"Mapping",      U"Scribe",      U"Diplomacy",    U"Alchemy",
    U"Theology",    U"Theosophy",   U"Thaumhurgy",   U"Kirijutsu"};
// Each label is 17 columns wide, so the number after it starts at column 18.
constexpr std::array<std::u32string_view, 8> kAttributeLabels = {
    U"░     [S]trength:", U"░ [I]ntelligence:", U"░        [P]iety:", U"░     [V]itality:",
    U"░    [D]exterity:", U"░        Sp[e]ed:", U"░  Pe[r]sonality:", U"░        [K]arma:"};

// Widens char by char, so it is right only for ASCII; text with multi-byte characters has to go
// through decodeUtf8.
std::u32string ascii(std::string_view text) { return {text.begin(), text.end()}; }

// Enough UTF-8 for the sheet's own texts (at most three bytes a character).
std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the number of continuation bytes, each adding six bits: E2 96 91 becomes
    // 0x2591. The input must be well formed, as continuation bytes are not checked.
    int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : 2;
    char32_t c = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : (lead & 0x0F);
    for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
    out += c;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

// The DOS print position and colour over the expected screen.
class Painter {
 public:
  explicit Painter(ExpectedScreen& screen) : screen_(screen) {}
  void at(int row, int column) {
    row_ = row;
    column_ = column;
  }
  void colour(int fg, int bg) {
    fg_ = fg;
    bg_ = bg;
  }
  void print(std::u32string_view text) {
    for (char32_t c : text) {
      // The wrap waits for the next character. A rule of 80 leaves the position at column 81 of
      // the same row, and only further printing moves it down.
      if (column_ > 80) lineEnd();
      // Rows outside 1 to 25 are dropped without scrolling, while the position still advances.
      if (row_ >= 1 && row_ <= 25) screen_[row_ - 1][column_ - 1] = ExpectedCell{c, fg_, bg_};
      ++column_;
    }
  }
  void repeat(char32_t c, int count) { print(std::u32string(static_cast<std::size_t>(count), c)); }
  void lineEnd() {
    ++row_;
    column_ = 1;
  }
  void tabTo(int column) {
    // A position already past the target goes to the next row first, then is padded with blanks
    // from column 1.
    if (column_ > column) lineEnd();
    while (column_ < column) print(U" ");
  }

 private:
  ExpectedScreen& screen_;
  int row_ = 1;
  int column_ = 1;
  int fg_ = 7;
  int bg_ = 9;
};

}  // namespace

// A blank stands in for the sign of a non-negative number and another blank follows: 18 gives " 18
// ", -5 gives "-5 ".
std::string plainNumber(int value) {
  return (value < 0 ? "-" : " ") + std::to_string(std::abs(value)) + " ";
}

// Right-aligns the number to the pattern's width; a comma anywhere in the pattern turns on
// grouping. With "##,###", 1234 gives " 1,234".
std::string throughTemplate(std::string_view pattern, int value) {
  bool commas = pattern.find(',') != std::string_view::npos;
  std::string digits = std::to_string(std::abs(value));
  if (commas) {
    // Goes from right to left so that an inserted comma does not shift the places still to come.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), ",");
  }
  std::string text = (value < 0 ? "-" : "") + digits;
  // A number too wide is not cut but printed whole after a percent sign: 1234 through "###" gives
  // "%1234". A minus sign takes up a place too.
  if (text.size() > pattern.size()) return "%" + text;
  return std::string(pattern.size() - text.size(), ' ') + text;
}

SampleGame::SampleGame() { sample::writeSampleGame(dir_.path()); }

std::filesystem::path SampleGame::gameFile(int game) const {
  return dir_.path() / std::string(sample::kGameFiles.at(static_cast<std::size_t>(game)));
}

// The working directory is the game's own, so tests can pass bare file names.
SessionOptions editorOptions(const std::filesystem::path& dir, std::vector<std::string> args, int rows,
                             int columns) {
  SessionOptions options;
  options.argv.push_back(V7EDIT_BINARY);
  for (auto& arg : args) options.argv.push_back(std::move(arg));
  options.cwd = dir;
  options.rows = rows;
  options.columns = columns;
  return options;
}

// Row 24 is checked as well as the header because prompts replace the command line there; the
// header alone would match while a prompt is still open.
bool waitForSheet(TerminalSession& session, int index) {
  std::string head = "[" + std::to_string(index) + "/";
  return session.waitFor(
      [&] { return session.rowText(1).starts_with(head) && session.trimmedRow(24) == kSheetCommands2; });
}

// Paints in an order that matters: later text overwrites the rules and frames beneath it, as with
// the race on row 2 or "Commands:" on row 22.
ExpectedScreen expectedSheet(const data::CharacterRecord& record, int index, int partySize,
                             std::string_view saveFileName, std::string_view savePath) {
  ExpectedScreen screen{};
  Painter p(screen);

  p.at(1, 1);
  p.print(ascii("[" + std::to_string(index) + "/" + std::to_string(partySize) + "] "));
  // All seven name bytes are printed, with no search for a terminator.
  for (int i = 0; i < 7; ++i) p.print(std::u32string(1, cp437::toUnicode(record.bytes[static_cast<std::size_t>(i)])));
  p.tabTo(25);
  p.print(U"Saved Game:");
  p.print(ascii(saveFileName));
  // The file name starts at column 36, so up to 14 characters fit before the path. A longer one
  // pushes "Path:" to row 2, where the rule drawn next covers it.
  p.tabTo(50);
  p.print(U"Path:");
  p.print(ascii(savePath));
  p.lineEnd();

  p.at(2, 1);
  p.repeat(U'─', 80);
  int race = record.bytes[data::offset::kRace];
  int sex = record.bytes[data::offset::kSex];
  int cls = record.bytes[data::offset::kClass];
  p.at(2, 28);
  if (race < static_cast<int>(kRaces.size())) p.print(kRaces[static_cast<std::size_t>(race)]);
  p.at(2, 40);
  p.print(sex == 0 ? U"Male" : sex == 1 ? U"Female" : U"");
  p.at(2, 50);
  if (cls < static_cast<int>(kClasses.size())) p.print(kClasses[static_cast<std::size_t>(cls)]);

  for (int a = 0; a < 8; ++a) {
    p.at(3 + a, 1);
    p.print(kAttributeLabels[static_cast<std::size_t>(a)]);
    p.print(ascii(plainNumber(record.bytes[static_cast<std::size_t>(data::offset::kAttributes + a)])));
    p.lineEnd();
  }

  p.at(11, 1);
  p.repeat(U'─', 80);
  p.lineEnd();
  p.at(11, 30);
  p.print(U"Special [A]bilities");

  p.at(3, 25);
  p.print(U"[H]it Points: ");
  p.print(ascii(throughTemplate("##,###", record.hitPoints())));
  p.print(U"/");
  p.print(ascii(throughTemplate("##,###", record.maxHitPoints())));

  p.at(4, 25);
  p.repeat(U'▄', 40);
  p.at(5, 25);
  p.print(U"│          Spe[L]l Level Points        │");
  p.at(6, 25);
  p.print(U"├");
  p.repeat(U'─', 38);
  p.print(U"┤");
  p.at(10, 25);
  p.print(U"└");
  p.repeat(U'─', 38);
  p.print(U"┘");

  for (int row = 3; row <= 10; ++row) {
    p.at(row, 66);
    p.print(U"?");
    p.at(row, 80);
    p.print(U"¿");
  }
  p.at(3, 67);
  p.print(U"  Vallokar 7");
  p.at(4, 67);
  p.print(U"  Character");
  p.at(5, 67);
  p.print(U"   Editor ");
  p.at(6, 67);
  p.print(U"-=-=-=-=-=-=-");
  p.at(7, 67);
  p.print(U" Version 1.0");
  p.at(8, 67);
  p.print(U"-=-=-=-=-=-=-");
  // A zero character marks a cell whose text is not predicted; expectedRowText fills it from the
  // live screen.
  for (int column : {70, 71, 73, 74, 75, 76}) {
    p.at(9, column);
    p.print(std::u32string(1, U'\0'));
  }
  p.at(10, 67);
  p.print(U"-=-=-=-=-=-=-");

  // The field current is the byte offset of a word in the record; the maximum is the word two
  // bytes further on, so Fire reads 40 and 42.
  struct SpellRow {
    int row, column;
    std::u32string_view label;
    int current;
    std::u32string_view after;
  };
  const SpellRow spellRows[] = {{7, 25, U"│ [F]ire:", 40, U""}, {8, 25, U"│[W]ater:", 44, U""},
                                {9, 25, U"│  [A]ir:", 48, U""},  {7, 45, U"[E]arth:", 52, U" │"},
                                {8, 45, U"  E[y]e:", 56, U" │"}, {9, 45, U"[C]ross:", 60, U" │"}};
  for (const SpellRow& s : spellRows) {
    p.at(s.row, s.column);
    p.print(s.label);
    p.print(ascii(throughTemplate("####", record.word(s.current))));
    p.print(U"«»");
    p.print(ascii(throughTemplate("####", record.word(s.current + 2))));
    p.print(s.after);
  }

  // A three-digit attribute with its blanks ends at column 22, just short of this border.
  for (int row = 3; row <= 10; ++row) {
    p.at(row, 23);
    p.print(U"░");
  }

  int n = 1;
  for (int g = 1; g <= 4; ++g) {
    for (int j = 1; j <= kGroupSizes[static_cast<std::size_t>(g - 1)]; ++j, ++n) {
      p.at(11 + j, 20 * (g - 1) + 1);
      p.colour(14, 9);
      p.print(ascii(throughTemplate("##", n)));
      p.colour(9, 9);
      p.print(U"∞");
      p.colour(7, 9);
      p.print(kSkills[static_cast<std::size_t>(n - 1)]);
      // Names start three columns into the group, leaving room for 12 characters, which
      // "Skullduggery" fills exactly. A longer name would make tabTo wrap and put the value on the
      // next row.
      p.tabTo(20 * g - 4);
      p.print(U" ");
      p.colour(4, 15);
      p.print(ascii(throughTemplate("###", record.skill(n))));
      p.colour(7, 9);
    }
  }

  p.at(22, 1);
  p.repeat(U'─', 80);
  p.at(22, 1);
  p.print(U"Commands:");
  p.at(23, 1);
  p.print(decodeUtf8(kSheetCommands1));
  p.at(24, 1);
  p.print(decodeUtf8(kSheetCommands2));
  return screen;
}

// Call it once the session's screen has settled, since unpredicted cells are copied from it and
// match whatever they hold. Only text is compared this way, not colours.
std::string expectedRowText(const ExpectedScreen& expected, int row, const TerminalSession& session) {
  std::string out;
  for (int column = 1; column <= 80; ++column) {
    char32_t c = expected[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)].ch;
    out += c == U'\0' ? session.cell(row, column).text : utf8Of(c);
  }
  return out;
}

}  // namespace e2e
