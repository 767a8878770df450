// Builds the sample game from fixed tables and a seeded xorshift generator, so the bytes
// never depend on the standard library's random distributions.
#include "sample_game.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <stdexcept>

#include "console/code_page_437.h"

namespace sample {
namespace {

// 32-bit xorshift: tiny, and the same sequence everywhere.
class Noise {
 public:
  // Zero is replaced because shifting and xoring zero gives zero again, and the sequence would
  // stay there.
  explicit Noise(std::uint32_t seed) : state_(seed == 0 ? 0x6D2B79F5u : seed) {}
  // The shift amounts and their order define the sequence, so changing either changes the noise
  // and the invented items alike. Bits shifted past 32 drop out, as the type is unsigned.
  std::uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  std::uint8_t byte() { return static_cast<std::uint8_t>(next() >> 24); }
  // n must be above zero, as the remainder by zero is undefined; pick therefore needs a list that
  // is not empty.
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
  // Both ends can come up: between(1, 3) is 1 plus 0, 1 or 2. hi must not be below lo.
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }
  template <typename T>
  const T& pick(const std::vector<T>& from) {
    return from[static_cast<std::size_t>(below(static_cast<int>(from.size())))];
  }

 private:
  std::uint32_t state_;
};

// Gives each piece of data its own generator, so extra draws in one do not shift another's
// sequence. The streams are 1 for items, 2 for characters, 3 for the scenario trailer, 4 for the
// bytes before a party and 5 for the other data files. Adding 1 to n keeps the second factor from
// vanishing for n = 0.
std::uint32_t seedFor(std::uint32_t stream, int n) {
  return (stream * 0x9E3779B9u) ^ (static_cast<std::uint32_t>(n + 1) * 0x85EBCA6Bu);
}

// Stores the low 16 bits, low byte first: 0x0D01 becomes 01 0D.
void putWord(std::uint8_t* at, int value) {
  const auto bits = static_cast<std::uint16_t>(value);
  at[0] = static_cast<std::uint8_t>(bits & 0xFF);
  at[1] = static_cast<std::uint8_t>(bits >> 8);
}

// --- Items --------------------------------------------------------------------------

constexpr int kAllClasses = 0x3FFF;
constexpr int kAllRaces = 0x07FF;
constexpr int kBothSexes = 3;

namespace at = data::item_offset;

struct ItemFields {
  std::string name;  // code page 437; may hold a zero byte and junk after it
  int category, subtype, weight, armorClass, classMask, raceMask, sexMask;
};

// One kind of item per category, with the nouns its names are made from.
struct Kind {
  int category;
  std::vector<std::string_view> nouns;
  // Both weights and maxArmour itself can come up. A maxArmour of 0 marks a kind that mostly has
  // none.
  int minWeight, maxWeight, maxArmour;
};

// Rows are drawn by position, so adding, removing or moving one changes the invented items. The
// same goes for the nouns and for the two word lists below.
const std::vector<Kind> kKinds = {
    {0, {"Dagger", "Dirk", "Knife", "Stiletto", "Hatchet"}, 8, 25, 0},
    {1, {"Sword", "Blade", "Sabre", "Falchion", "Longsword"}, 30, 95, 0},
    {2, {"Arrows", "Bolts", "Quarrels"}, 1, 6, 0},
    {3, {"Bow", "Crossbow", "Sling", "Longbow"}, 15, 50, 0},
    {4, {"Darts", "Shuriken", "Stones"}, 1, 8, 0},
    {5, {"Helm", "Coif", "Circlet", "Sallet"}, 10, 40, 4},
    {6, {"Shield", "Buckler", "Pavise", "Targe"}, 30, 90, 5},
    {7, {"Tabard", "Hauberk", "Cuirass", "Robe", "Jerkin"}, 20, 200, 9},
    {8, {"Gauntlets", "Gloves", "Bracers"}, 5, 25, 3},
    {9, {"Boots", "Greaves", "Sandals"}, 8, 30, 3},
    {10, {"Ring", "Band", "Signet"}, 0, 2, 0},
    {11, {"Amulet", "Pendant", "Torc"}, 1, 4, 0},
    {12, {"Needles", "Pellets", "Firepots"}, 1, 10, 0},
    {13, {"Rations", "Jerky", "Biscuits"}, 5, 20, 0},
    {14, {"Key", "Sigil", "Token", "Map", "Seal", "Relic"}, 0, 10, 0},
    {15, {"Potion", "Elixir", "Draught", "Vial", "Flask"}, 3, 8, 0},
    {16, {"Powder", "Salve", "Dust"}, 1, 5, 0},
    {17, {"Staff", "Wand", "Rod", "Sceptre"}, 5, 60, 0},
    {18, {"Cloak", "Mantle", "Cape"}, 10, 35, 1},
    {19, {"Gem", "Crystal", "Pearl", "Shard"}, 0, 3, 0},
    {20, {"Tome", "Scroll", "Codex", "Grimoire"}, 5, 70, 0},
};

const std::vector<std::string_view> kAdjectives = {
    "Ashwood", "Gleaming", "Rusted",   "Ember",  "Frost",  "Hollow", "Gilded",  "Silent",
    "Thorned", "Moonlit",  "Crimson",  "Brine",  "Iron",   "Oaken",  "Runed",   "Sable",
    "Weeping", "Starlit",  "Bitter",   "Copper", "Feral",  "Pale",   "Storm",   "Dusky",
    "Mossy",   "Tarnished", "Wyrm",    "Gloam",  "Hallowed", "Cinder", "Salted", "Velvet"};

const std::vector<std::string_view> kOfWhat = {
    "Dusk", "Embers", "the Fen", "Ashes", "Mirth", "Thorns", "Echoes", "the Deep",
    "Salt", "Wrath",  "Dawn",    "Rime",  "Hush",  "Tides",  "Smoke",  "Marrow"};

// Category 14 codes that give a new slot special quantities or status, and some that
// do not.
const std::vector<int> kCategory14Subtypes = {33, 35, 38, 99, 111, 115, 49, 50, 7};

// Items with hand-picked fields. Names are UTF-8 here and stored in code page 437;
// a "\0" inside a name leaves junk behind the name's end.
struct FixedItem {
  // Also the index of the record in the table. Each number should appear once, as the lookup takes
  // the first match.
  int number;
  std::string_view name;
  int category, subtype, weight, armorClass, classMask, raceMask, sexMask;
};

using namespace std::string_view_literals;

// Numbers missing here, such as 19 or 28, get an invented item. The rows supply edge cases the
// tests look for, among them a name of exactly 20 bytes and a blank one.
const std::vector<FixedItem> kFixedItems = {
    {0, "~ record zero ~"sv, 0, 0, 0, 0, 0, 0, 0},
    {1, "Ashwood Staff"sv, 17, 1, 45, 0, kAllClasses, kAllRaces, kBothSexes},
    {2, "Gleaming Tabard"sv, 7, 2, 60, 3, kAllClasses, kAllRaces, kBothSexes},
    {3, "Waybread Rations"sv, 13, 0, 10, 0, kAllClasses, kAllRaces, kBothSexes},
    {4, "Hunter's Arrows"sv, 2, 1, 2, 0, 0x0019, kAllRaces, kBothSexes},
    {5, "Oaken Buckler"sv, 6, 1, 50, 2, kAllClasses, kAllRaces, kBothSexes},
    {6, "Iron Helm"sv, 5, 0, 35, 2, kAllClasses, kAllRaces, kBothSexes},
    // Fighter, Valkyrie, Lord and Samurai only.
    {7, "Thornwick Greatblade"sv, 1, 3, 150, 0, 0x0D01, kAllRaces, kBothSexes},
    {8, "Vial of Dusk"sv, 15, 2, 5, 0, kAllClasses, kAllRaces, kBothSexes},
    {9, "Brass Gate Key"sv, 14, 35, 1, 0, kAllClasses, kAllRaces, kBothSexes},
    {10, "Ember Sigil"sv, 14, 33, 2, 0, kAllClasses, kAllRaces, kBothSexes},
    {11, "Cellar Key"sv, 14, 99, 1, 0, kAllClasses, kAllRaces, kBothSexes},
    {12, "Mooncalf Charm"sv, 14, 49, 3, 0, kAllClasses, kAllRaces, kBothSexes},
    {13, "Tinder Salve"sv, 16, 1, 2, 0, kAllClasses, kAllRaces, kBothSexes},
    {14, "Cinder Darts"sv, 4, 2, 3, 0, kAllClasses, kAllRaces, kBothSexes},
    {15, "Iron Pellets"sv, 12, 0, 6, 0, kAllClasses, kAllRaces, kBothSexes},
    {16, "Wyrm Seal"sv, 14, 38, 4, 0, kAllClasses, kAllRaces, kBothSexes},
    {17, "Relic of Salt"sv, 14, 111, 9, 0, kAllClasses, kAllRaces, kBothSexes},
    {18, "Glass Token"sv, 14, 115, 1, 0, kAllClasses, kAllRaces, kBothSexes},
    {20, "Mook Warhammer"sv, 0, 4, 80, 0, kAllClasses, 0x0401, kBothSexes},
    {21, "Silken Veil"sv, 18, 1, 3, 1, kAllClasses, kAllRaces, 2},
    {22, "Bearded Helm"sv, 5, 2, 40, 3, kAllClasses, 0x0004, 1},
    {23, "Featherweight Quill"sv, 19, 0, 0, 0, kAllClasses, kAllRaces, kBothSexes},
    {24, "Anvil Stone"sv, 19, 1, 255, 0, kAllClasses, kAllRaces, kBothSexes},
    {25, "Faerie Wingdust"sv, 16, 3, 2, 0, kAllClasses, 0x0020, kBothSexes},
    {26, "Lucky ♣ Token"sv, 19, 2, 1, 0, kAllClasses | 0xC000, kAllRaces | 0xF800, kBothSexes | 0xFC},
    {27, "Crème Tonic"sv, 15, 1, 4, 0, kAllClasses, kAllRaces, kBothSexes},
    {45, "Rusted Lantern\0Qx7"sv, 17, 5, 30, 0, kAllClasses, kAllRaces, kBothSexes},
    {46, "Pale Ring\0ghost"sv, 10, 1, 1, 0, 0x0006, kAllRaces, kBothSexes},
    {123, "Longstride Moccasins"sv, 9, 1, 12, 1, kAllClasses, kAllRaces, kBothSexes},
    {200, ""sv, 0, 0, 0, 0, 0, 0, 0},
    {321, "Duskwhisper Lanterns"sv, 17, 2, 44, 0, kAllClasses, kAllRaces, kBothSexes},
    {444, "\0hidden name"sv, 20, 1, 15, 0, kAllClasses, kAllRaces, kBothSexes},
    {570, "Last Light Lamp"sv, 17, 3, 25, 0, kAllClasses, kAllRaces, kBothSexes},
};

// fromUtf8 would turn a zero byte into "?", so the pieces between zeros go one by one.
std::string nameBytes(std::string_view utf8) {
  // "Pale Ring\0ghost" goes in two rounds: bytes 0 to 8 and a zero, then the rest from byte 10.
  std::string bytes;
  for (std::size_t from = 0;;) {
    const auto zero = utf8.find('\0', from);
    // In the last round zero is npos, so the length is far too large and substr cuts it at the end
    // of the text.
    bytes += cp437::fromUtf8(utf8.substr(from, zero - from));
    if (zero == std::string_view::npos) return bytes;
    bytes += '\0';
    from = zero + 1;
  }
}

std::optional<ItemFields> fixedItem(int n) {
  for (const auto& f : kFixedItems) {
    if (f.number == n) {
      return ItemFields{nameBytes(f.name), f.category, f.subtype, f.weight, f.armorClass,
                        f.classMask, f.raceMask, f.sexMask};
    }
  }
  return std::nullopt;
}

// Unique names, so that a test can find an item by its name.
std::string inventedName(Noise& rng, const Kind& kind, std::set<std::string>& used) {
  // Draws again until a name fits and is new. A rejected try uses up draws too, so a name depends
  // on those taken before it. The word lists must have unused names left, or the loop could not
  // end.
  for (;;) {
    const std::string noun(rng.pick(kind.nouns));
    // One draw in three gives the form Ring of Dusk, the others Iron Ring. The noun is drawn first
    // and just one branch runs, so the order of draws is fixed.
    const std::string name = rng.below(3) == 2 ? noun + " of " + std::string(rng.pick(kOfWhat))
                                               : std::string(rng.pick(kAdjectives)) + " " + noun;
    // Shorter than the field, so ordinary names keep their zero byte.
    if (name.size() < kItemNameSize && used.insert(name).second) return name;
  }
}

// Of the six outcomes, 0 gives a single bit, 1 a random subset, 2 the full mask plus
// undecodedBits, and 3 to 5 the plain full mask. The subset has bit 0 forced on, so no outcome is
// an empty mask. With count 14 the single bit is one of 0 to 13.
int inventedMask(Noise& rng, int all, int count, int undecodedBits) {
  switch (rng.below(6)) {
    case 0: return 1 << rng.below(count);                   // one only
    case 1: return static_cast<int>(rng.next() & static_cast<std::uint32_t>(all)) | 1;  // a mixed few
    case 2: return all | undecodedBits;                     // bits nobody reads
    default: return all;
  }
}

ItemFields inventedItem(Noise& rng, std::set<std::string>& usedNames) {
  const Kind& kind = rng.pick(kKinds);
  ItemFields f;
  f.name = inventedName(rng, kind, usedNames);
  f.category = kind.category;
  f.subtype = kind.category == 14 ? rng.pick(kCategory14Subtypes) : rng.below(8);
  f.weight = rng.between(kind.minWeight, kind.maxWeight);
  // A kind with armour gets at least 1. For the others, one draw in 16 still gives 1.
  f.armorClass = kind.maxArmour > 0 ? rng.between(1, kind.maxArmour) : (rng.below(16) == 0 ? 1 : 0);
  f.classMask = inventedMask(rng, kAllClasses, 14, 0xC000);
  f.raceMask = inventedMask(rng, kAllRaces, 11, 0xF800);
  const int sexes = rng.below(8);
  // 0 and 1 allow one sex, 2 allows both with an extra high bit (0x83), and 3 to 7 allow both.
  f.sexMask = sexes == 0 ? 1 : sexes == 1 ? 2 : sexes == 2 ? kBothSexes | 0x80 : kBothSexes;
  return f;
}

using ItemRecordBytes = std::array<std::uint8_t, kItemRecordSize>;

ItemRecordBytes buildItemRecord(int n, std::set<std::string>& usedNames) {
  Noise rng(seedFor(1, n));
  ItemRecordBytes record{};
  // The name field is left out, so what follows a short name stays zero. From byte 20 on the
  // record is noise until the known fields are set below.
  for (int i = kItemNameSize; i < kItemRecordSize; ++i) record[i] = rng.byte();
  // This and the next value are drawn before the name, whose retries take a varying number of
  // draws, and they apply to fixed items too. The high byte is 1 to 3 in one draw out of eight,
  // else 0.
  const int weightHigh = rng.below(8) == 0 ? rng.between(1, 3) : 0;
  const int slotByte9 = rng.below(16);
  const auto fixed = fixedItem(n);
  // inventedItem runs only without a fixed row, so a fixed item neither draws further nor adds to
  // usedNames.
  const ItemFields f = fixed ? *fixed : inventedItem(rng, usedNames);

  // Copies a zero and junk inside the name as well: "Rusted Lantern\0Qx7" puts in 18 bytes and
  // leaves two zeros. A longer name is cut at 20.
  for (std::size_t i = 0; i < f.name.size() && i < kItemNameSize; ++i) {
    record[i] = static_cast<std::uint8_t>(f.name[i]);
  }
  record[at::kWeightTenths] = static_cast<std::uint8_t>(f.weight);
  record[at::kWeightHigh] = static_cast<std::uint8_t>(weightHigh);
  record[at::kSlotByte9] = static_cast<std::uint8_t>(slotByte9);
  putWord(&record[at::kClassMask], f.classMask);
  putWord(&record[at::kRaceMask], f.raceMask);
  record[at::kSexMask] = static_cast<std::uint8_t>(f.sexMask);
  record[at::kCategory] = static_cast<std::uint8_t>(f.category);
  record[at::kSubtype] = static_cast<std::uint8_t>(f.subtype);
  record[at::kArmorClass] = static_cast<std::uint8_t>(f.armorClass);
  return record;
}

// Built once, in item order, because names are kept unique across the table.
const std::array<ItemRecordBytes, kItemRecordCount>& itemTable() {
  static const auto table = [] {
    std::set<std::string> usedNames;
    // Fixed names are reserved before the first item is invented, or an invented one could repeat
    // them: Iron Helm can come out of the word lists as well. They are cut at the zero byte, since
    // that is where itemName ends a name.
    for (const auto& f : kFixedItems) {
      const auto bytes = nameBytes(f.name);
      usedNames.insert(bytes.substr(0, bytes.find('\0')));
    }
    std::array<ItemRecordBytes, kItemRecordCount> records{};
    for (int n = 0; n < kItemRecordCount; ++n) records[n] = buildItemRecord(n, usedNames);
    return records;
  }();
  return table;
}

// --- Slots ----------------------------------------------------------------------------

struct QuantityStatus {
  int key, quantity, status;
};
constexpr std::array<QuantityStatus, 6> kByCategory = {{
    {2, 40, 132}, {4, 40, 132}, {12, 40, 132}, {13, 120, 128}, {15, 20, 132}, {16, 20, 132}}};
constexpr std::array<QuantityStatus, 6> kCategory14BySubtype = {{
    {33, 0, 192}, {35, 2, 192}, {38, 0, 192}, {99, 1, 128}, {111, 0, 192}, {115, 1, 192}}};

// Category 15 gives 20 and 132. Category 14 goes by subtype: 35 gives 2 and 192, while 49 has no
// row and falls through to 0 and 128.
QuantityStatus quantityAndStatus(int category, int subtype) {
  const int key = category == 14 ? subtype : category;
  // The two tables have the same length and so the same type, which lets the conditional yield
  // either; a row added to one alone would not compile.
  for (const auto& row : category == 14 ? kCategory14BySubtype : kByCategory) {
    if (row.key == key) return row;
  }
  return {key, 0, 128};
}

// The slot the game would hold for a freshly found item.
std::array<std::uint8_t, data::kSlotSize> slotFor(int item) {
  std::array<std::uint8_t, data::kSlotSize> slot{};
  putWord(&slot[0], item);
  // Item 0 and numbers from 571 on end here, before the table is indexed. The number is already
  // stored, so 571 stays in the slot as 3B 02.
  if (item < 1 || item >= kItemRecordCount) {
    // No record to copy from: make it look like a middling object.
    slot[2] = 10;
    slot[4] = 1;
    slot[7] = 128;
    return slot;
  }
  const auto& r = itemTable()[item];
  const auto qs = quantityAndStatus(r[at::kCategory], r[at::kSubtype]);
  slot[2] = r[at::kWeightTenths];
  slot[3] = r[at::kWeightHigh];
  slot[4] = r[at::kCategory];
  slot[5] = r[at::kSubtype];
  slot[6] = static_cast<std::uint8_t>(qs.quantity);
  slot[7] = static_cast<std::uint8_t>(qs.status);
  slot[8] = r[at::kSlotByte9];
  slot[11] = r[at::kArmorClass];
  return slot;
}

// --- Characters -----------------------------------------------------------------------

struct SlotFill {
  int slot;  // 1-20
  int item;  // 0 with a status: a slot with no item number but a stray status byte
  int status = -1;  // -1: as the item's category gives it
};

struct CharacterPlan {
  std::string_view name;
  char pad;  // fills the 7 name bytes after a short name
  int race, sex, characterClass;
  std::array<int, data::kAttributeCount> attributes;
  int hitPoints, maxHitPoints;
  std::array<std::array<int, 2>, data::kRealmCount> spells;  // current, maximum; Fire..Cross
  std::array<int, data::kSkillCount> skills;
  std::vector<SlotFill> slots;
};

std::vector<SlotFill> runOfItems(int firstItem) {
  std::vector<SlotFill> run;
  // Slot 1 gets firstItem and slot 20 firstItem + 19, so a start at 300 fills the pack with items
  // 300 to 319.
  for (int s = 1; s <= data::kSlotCount; ++s) run.push_back({s, firstItem + s - 1});
  return run;
}

// The outer index is the game number and must follow the order of kGameFiles, as saveGameBytes
// uses one number for both. Odd values the tests search for sit here: Kesk has 60 hit points of
// 48, Orvanel 12000 spell points, and Zz a sex of 2.
const std::array<std::array<CharacterPlan, kPartySize>, 3> kParties = {{
    // GAME1.DBS: an ordinary party.
    {{
        {"Brannoc", ' ', 0, 0, 0, {17, 8, 9, 16, 13, 12, 10, 4}, 85, 92,
         {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
         {45, 30, 0, 12, 0, 0, 25, 0, 0, 8, 0, 0, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0,
          0, 0, 0, 0, 0, 20, 0, 0, 0, 0, 0, 5},
         {{1, 7}, {2, 2}, {3, 5}, {4, 6}, {5, 3}, {11, 9}, {12, 8}}},
        {"Ysolde", ' ', 1, 1, 1, {9, 18, 10, 10, 14, 13, 12, 7}, 31, 31,
         {{{24, 30}, {10, 12}, {18, 18}, {0, 0}, {5, 9}, {0, 0}}},
         {10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 60, 40, 55, 0, 30,
          12, 0, 0, 0, 0, 0, 0, 35, 0, 0, 0},
         {{1, 1}, {2, 21}, {3, 27}, {4, 45}, {11, 200}, {12, 46, 0}}},
        {"Tumb", ' ', 2, 0, 2, {14, 10, 17, 15, 9, 8, 11, 6}, 12345, 12345,
         {{{0, 0}, {0, 0}, {0, 0}, {8, 8}, {0, 0}, {40, 45}}},
         {30, 0, 0, 0, 0, 0, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
          0, 50, 0, 0, 0, 0, 0, 0, 0, 10, 0},
         {{1, 20}, {2, 22}, {3, 13}, {4, 11}, {13, 26}}},
        {"Kesk", ' ', 4, 1, 3, {10, 12, 8, 11, 18, 17, 13, 9}, 60, 48,
         {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
         {0, 20, 0, 0, 35, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 70, 65, 80, 0, 0, 0, 0, 0,
          0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100},
         {{1, 14}, {2, item::kOutOfRange}, {3, 15}, {19, 321}, {20, 123}}},
    }},
    // QUEST2.DBS: big numbers, a full pack and one character the game would never make.
    {{
        {"Orvanel", ' ', 5, 1, 9, {7, 16, 18, 9, 12, 15, 14, 11}, 18, 22,
         {{{30, 30}, {25, 40}, {0, 0}, {12, 20}, {12000, 15000}, {99, 99}}},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 15, 0, 0, 0, 0, 0, 0, 0, 0, 45, 45, 20, 20, 75,
          60, 0, 0, 0, 0, 0, 0, 25, 40, 0, 0},
         {{1, 25}, {2, 10}, {3, 16}, {4, 17}, {5, 18}, {6, 12}, {7, 4}}},
        {"Grisk", ' ', 6, 0, 11, {18, 7, 6, 17, 15, 14, 5, 8}, 140, 150,
         {{{0, 0}, {3, 6}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
         {60, 55, 0, 0, 0, 40, 0, 0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
          0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0},
         {{1, 100}, {2, 101}, {3, 150}, {4, 230}, {11, 24}, {12, 23}}},
        {"Mirelle", ' ', 8, 1, 13, {13, 11, 9, 12, 19, 19, 10, 13}, 77, 77,
         {{{2, 4}, {2, 4}, {2, 4}, {2, 4}, {2, 4}, {2, 4}}},
         {25, 0, 40, 0, 0, 0, 0, 50, 0, 0, 0, 0, 0, 0, 0, 55, 45, 0, 0, 0, 0, 0, 0,
          0, 0, 0, 0, 0, 0, 0, 0, 0, 33, 66},
         runOfItems(300)},
        {"Zz", '\0', 11, 2, 14, {255, 0, 255, 0, 1, 2, 3, 250}, -3, 32767,
         {{{-1, 32767}, {0, 10000}, {9999, 9999}, {0, 0}, {0, 0}, {0, 0}}},
         {255, 0, 100, 0, 1, 0, 99, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
          0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255},
         {{1, 570}, {2, 571}, {3, 1000}, {4, 0, 128}, {20, 1}}},
    }},
    // camp3.dbs: nothing but the party.
    {{
        {"Rawk", ' ', 9, 0, 10, {16, 10, 12, 15, 11, 10, 14, 12}, 210, 210,
         {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10}}},
         {50, 0, 0, 0, 0, 0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
          0, 0, 0, 0, 0, 0, 0, 0, 20, 0, 0},
         {{1, 7}, {2, 140}, {3, 141}}},
        {"Seffra", ' ', 7, 1, 8, {15, 9, 13, 14, 12, 11, 10, 8}, 95, 120,
         {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {6, 15}}},
         {0, 40, 0, 0, 0, 0, 35, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
          0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {{1, 7}, {2, 2}}},
        {"Pim", ' ', 3, 0, 6, {8, 14, 9, 9, 15, 14, 17, 10}, 40, 44,
         {{{0, 0}, {8, 8}, {14, 20}, {0, 0}, {0, 0}, {0, 0}}},
         {0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
          0, 0, 0, 0, 0, 0, 45, 0, 0, 0, 0},
         {{1, 480}, {2, 481}, {11, 8}}},
        {"Ulla", ' ', 10, 1, 7, {10, 15, 11, 12, 13, 12, 9, 14}, 38, 50,
         {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {22, 30}, {0, 0}}},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
          0, 40, 30, 20, 10, 0, 0, 0, 0, 0, 0},
         {{1, item::kHumanMookHammer}}},
    }},
}};

data::CharacterRecord buildCharacter(int game, int index) {
  // at throws out_of_range for a game or index without a plan; index 0 wraps to the largest size_t
  // and is caught as well.
  const CharacterPlan& plan = kParties.at(static_cast<std::size_t>(game)).at(static_cast<std::size_t>(index - 1));
  data::CharacterRecord record;
  // Noise first, so every byte the editor does not name holds something to carry through.
  Noise rng(seedFor(2, game * 10 + index));
  // With index at most 4, game * 10 + index differs for each character: game 1, index 2 gives 12.
  for (auto& b : record.bytes) b = rng.byte();

  // All 7 bytes are set, so no noise is left behind a short name: Tumb gets three blanks and Zz
  // five zero bytes.
  for (int i = 0; i < data::offset::kNameLength; ++i) {
    record.setByte(data::offset::kName + i,
                   static_cast<std::uint8_t>(i < static_cast<int>(plan.name.size()) ? plan.name[i] : plan.pad));
  }
  record.setWord(data::offset::kHitPoints, static_cast<std::int16_t>(plan.hitPoints));
  record.setWord(data::offset::kMaxHitPoints, static_cast<std::int16_t>(plan.maxHitPoints));
  for (int r = 0; r < data::kRealmCount; ++r) {
    const auto realm = static_cast<data::Realm>(r);
    record.setWord(data::CharacterRecord::currentSpellOffset(realm), static_cast<std::int16_t>(plan.spells[r][0]));
    record.setWord(data::CharacterRecord::maxSpellOffset(realm), static_cast<std::int16_t>(plan.spells[r][1]));
  }
  // The noise would read as random items, so the slots are emptied first, including those the plan
  // does not fill.
  for (int s = 1; s <= data::kSlotCount; ++s) std::ranges::fill(record.slot(s), 0);
  for (const auto& fill : plan.slots) {
    auto slot = slotFor(fill.item);
    // slotFor sets bytes 2, 4 and 7 even for item 0. Clearing them leaves just the status set
    // below, as in slot 4 of Zz, where byte 7 becomes 128 and the rest is zero.
    if (fill.item == 0) slot = {};
    // 0 is a real status, given to item 46 in slot 12 of Ysolde, so only a negative value means
    // that none was given.
    if (fill.status >= 0) slot[7] = static_cast<std::uint8_t>(fill.status);
    std::ranges::copy(slot, record.slot(fill.slot).begin());
  }
  for (int a = 0; a < data::kAttributeCount; ++a) {
    record.setByte(data::CharacterRecord::attributeOffset(static_cast<data::Attribute>(a)),
                   static_cast<std::uint8_t>(plan.attributes[a]));
  }
  for (int n = 1; n <= data::kSkillCount; ++n) {
    // Skills are numbered from 1 while the plan counts from 0: skill 1 comes from skills[0].
    record.setByte(data::CharacterRecord::skillOffset(n), static_cast<std::uint8_t>(plan.skills[n - 1]));
  }
  record.setByte(data::offset::kRace, static_cast<std::uint8_t>(plan.race));
  record.setByte(data::offset::kSex, static_cast<std::uint8_t>(plan.sex));
  record.setByte(data::offset::kClass, static_cast<std::uint8_t>(plan.characterClass));
  return record;
}

// --- Filler and files -----------------------------------------------------------------

// A text banner followed by noise, or by zeros when noisy is false.
std::vector<std::uint8_t> filler(std::size_t size, std::string_view banner, std::uint32_t seed, bool noisy) {
  std::vector<std::uint8_t> bytes(size, 0);
  Noise rng(seed);
  for (std::size_t i = 0; i < size; ++i) {
    // A banner longer than size is cut, and a size of 0 gives no bytes at all.
    if (i < banner.size()) {
      bytes[i] = static_cast<std::uint8_t>(banner[i]);
    } else if (noisy) {
      bytes[i] = rng.byte();
    }
  }
  return bytes;
}

// The editor's plain number format: sign or blank, digits, blank.
std::string plainNumber(int value) {
  // 12 becomes " 12 " and -3 would become "-3 ": the sign takes the place of the blank.
  return (value < 0 ? '-' : ' ') + std::to_string(std::abs(value)) + " ";
}

struct ExtraRecord {
  int item;
  std::array<int, data::kSlotSize> bytes;
  bool splitLine;  // as someone might after editing the file by hand
};

// Item 12 is in twice with different slot bytes, so an item number does not identify a record
// here.
const std::vector<ExtraRecord> kExtraRecords = {
    {item::kMooncalfCharm, {12, 0, 3, 0, 14, 49, 1, 192, 0, 0, 0, 0}, false},
    {item::kBrassGateKey, {9, 0, 1, 0, 14, 35, 1, 192, 0, 0, 0, 0}, true},
    {item::kMooncalfCharm, {12, 0, 3, 0, 14, 49, 2, 192, 7, 0, 0, 1}, false},
    {item::kWingdust, {26, 0, 2, 0, 16, 3, 20, 132, 0, 0, 0, 0}, false},
};

// Matched by position with kOtherDataFiles, so both lists change together. The smallest, 2336, is
// exactly 4 * 584, and the tests accept nothing shorter.
constexpr std::array<int, 4> kOtherDataFileSizes = {2400, 3100, 2336, 2600};

// Binary mode keeps line ends and other bytes as they are; truncating removes the tail of a longer
// old file. A failed open leaves the stream in its error state, so the check after the write
// reports that too.
void writeFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

// Returns a copy, so a caller cannot alter the shared table. The first call builds all the
// records.
std::array<std::uint8_t, kItemRecordSize> itemRecord(int n) {
  if (n < 0 || n >= kItemRecordCount) throw std::out_of_range("no item record " + std::to_string(n));
  return itemTable()[n];
}

std::string itemName(int n) {
  const auto record = itemRecord(n);
  std::string name;
  // The size test comes first, as a full 20-byte name has no zero to stop at. The bytes stay in
  // code page 437.
  for (int i = 0; i < kItemNameSize && record[i] != 0; ++i) name += static_cast<char>(record[i]);
  return name;
}

std::vector<std::uint8_t> scenarioBytes() {
  auto bytes = filler(kScenarioHeaderSize, "SCENARIO: The Sunken Lanterns (sample)\r\n\x1A", 0, false);
  // Item n starts at byte 896 + 72 * n, so item 7 is at 1400.
  for (const auto& record : itemTable()) bytes.insert(bytes.end(), record.begin(), record.end());
  const auto trailer = filler(kScenarioTrailerSize, "END", seedFor(3, 0), true);
  bytes.insert(bytes.end(), trailer.begin(), trailer.end());
  return bytes;
}

data::CharacterRecord character(int game, int index) {
  if (index < 1 || index > kPartySize) throw std::out_of_range("no character " + std::to_string(index));
  return buildCharacter(game, index);
}

std::vector<std::uint8_t> saveGameBytes(int game) {
  // A negative game turns into a huge index, and at throws on it.
  const auto g = static_cast<std::size_t>(game);
  const std::string banner = "SAVED GAME " + std::string(kGameFiles.at(g)) + "\x1A";
  // With no leading bytes, as for camp3.dbs, filler returns nothing and the banner drops out as
  // well.
  auto bytes = filler(static_cast<std::size_t>(kLeadingBytes.at(g)), banner, seedFor(4, game), true);
  for (int i = 1; i <= kPartySize; ++i) {
    const auto record = buildCharacter(game, i);
    bytes.insert(bytes.end(), record.bytes.begin(), record.bytes.end());
  }
  return bytes;
}

std::string extraDbText() {
  std::string text;
  for (const auto& record : kExtraRecords) {
    std::string name = itemName(record.item);
    // Pads with blanks to 20; itemName gives no more than that, so nothing is cut.
    name.resize(kItemNameSize, ' ');
    text += "\"" + name + "\"," + plainNumber(record.item);
    for (std::size_t k = 0; k < record.bytes.size(); ++k) {
      // The line end takes the place of the comma before byte 6, so a split record has 8 fields on
      // one line and 6 on the next.
      text += record.splitLine && k == 6 ? "\r\n" : ",";
      text += plainNumber(record.bytes[k]);
    }
    text += "\r\n";
  }
  return text;
}

std::vector<std::uint8_t> otherDataFileBytes(std::string_view name) {
  for (std::size_t i = 0; i < kOtherDataFiles.size(); ++i) {
    if (kOtherDataFiles[i] == name) {
      // i picks both the size and the seed, so a name moved within the list gets other content.
      return filler(static_cast<std::size_t>(kOtherDataFileSizes[i]), std::string(name) + " sample filler\x1A",
                    seedFor(5, static_cast<int>(i)), true);
    }
  }
  throw std::out_of_range("no data file " + std::string(name));
}

namespace {

struct SampleFile {
  std::string name;
  std::string bytes;
};

std::string asText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Both writers get their files here, so they cannot differ in content. All of it is built in
// memory before a file is opened.
std::vector<SampleFile> sampleFiles() {
  std::vector<SampleFile> files;
  files.push_back({std::string(kScenarioFile), asText(scenarioBytes())});
  for (std::size_t g = 0; g < kGameFiles.size(); ++g) {
    files.push_back({std::string(kGameFiles[g]), asText(saveGameBytes(static_cast<int>(g)))});
  }
  for (const auto name : kOtherDataFiles) files.push_back({std::string(name), asText(otherDataFileBytes(name))});
  files.push_back({std::string(kExtraDbFile), extraDbText()});
  return files;
}

// Creates the file only if nothing has its name, in one step ("x": O_EXCL), so that a
// file made meanwhile is not overwritten either. False when something is there.
bool writeNewFile(const std::filesystem::path& path, std::string_view bytes) {
  // A directory or a dangling link counts as taken too: with O_EXCL the link is not followed.
  std::FILE* out = std::fopen(path.c_str(), "wbx");
  if (out == nullptr) {
    // errno is read right after fopen, before a call that could change it. Anything but a taken
    // name, such as lacking permission, is an error.
    if (errno == EEXIST) return false;
    throw std::runtime_error("cannot create " + path.string() + ": " + std::strerror(errno));
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // fclose comes first in the condition so that it runs even after a short write; it can fail on
  // its own when it flushes the buffer.
  if (std::fclose(out) != 0 || !written) throw std::runtime_error("cannot write " + path.string());
  return true;
}

}  // namespace

void writeSampleGame(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  for (const SampleFile& file : sampleFiles()) writeFile(dir / file.name, file.bytes);
}

// Returns the names it created, in the order written; an empty list means they were all taken.
std::vector<std::string> writeMissingSampleFiles(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  std::vector<std::string> written;
  for (const SampleFile& file : sampleFiles()) {
    if (writeNewFile(dir / file.name, file.bytes)) written.push_back(file.name);
  }
  return written;
}

}  // namespace sample
