/*
 * Holds the fixed names of skills, races and classes and the built-in order of the items, and
 * answers lookups in them by number. Skills and item positions count from 1, while race and class
 * bytes count from 0, so the first two are shifted by one where an array starts at index 0. Race
 * and class lookups accept any number and give empty text outside their table. The item order is
 * written out once, as a list by position; the lookup by item number is derived from it, so the
 * two directions cannot disagree.
 */
#include "state/tables.h"

#include <stdexcept>

namespace app {

// The sizes must add up to the number of skills, 10 + 8 + 6 + 10 = 34, and follow the runs in
// names below; a changed size moves the first skill of each later group.
const std::array<SkillGroup, SkillTable::kGroupCount> SkillTable::groups = {{
    {"Weaponry", 10}, {"Physical", 8}, {"Personal", 6}, {"Academia", 10},
}};

// An entry's place is its skill number, so inserting or moving one renames the skills after it. An
// entry too few would still compile and leave empty text at the end.
const std::array<std::string_view, data::kSkillCount> SkillTable::names = {
    // Weaponry
    "Wand/Dagger", "Sword", "Axe", "Mace/Flail", "Pole/Staff", "Throwing", "Sling", "Bows",
    "Shield", "Hands/Feet",
    // Physical
    "Swimming", "Climbing", "Scouting", "Music", "Oratory", "Legerdemain", "Skullduggery",
    "Ninjitsu",
    // Personal; "Reflextion" is the game's own spelling, kept on purpose
    "Firearms", "Reflextion", "Snake Speed", "Eagle Eye", "Power Strike", "Mind Control",
    // Academia; "Thaumhurgy" is the game's own spelling, kept on purpose
    "Artifacts", "Mythology", "Mapping", "Scribe", "Diplomacy", "Alchemy", "Theology",
    "Theosophy", "Thaumhurgy", "Kirijutsu",
};

int SkillTable::firstSkillOf(int group) {
  int first = 1;
  // Group 1 skips the loop and starts at 1; group 3 starts at 1 + 10 + 8 = 19, "Firearms". Group 5
  // would give 35, one past the last skill, and a higher group makes groupSize throw.
  for (int g = 1; g < group; ++g) first += groupSize(g);
  return first;
}

const std::array<std::string_view, 12> RaceNames = {
    "Human", "Elf", "Dwarf", "Gnome", "Hobbit", "Faerie", "Lizardman", "Dracon", "Felpurr",
    "Rawulf", "Mook", "",
};

const std::array<std::string_view, 15> ClassNames = {
    "Fighter", "Mage", "Priest", "Thief", "Ranger", "Alchemist", "Bard", "Psionic",
    "Valkyrie", "Bishop", "Lord", "Samurai", "Monk", "Ninja", "",
};

std::string_view raceName(int race) {
  // The range is tested first because operator[] does not check it. Bytes of 12 and up give the
  // same empty text as entry 11, which fieldValue shows as the bare number.
  return race >= 0 && race < static_cast<int>(RaceNames.size()) ? RaceNames[race] : "";
}

std::string_view className(int characterClass) {
  // Same guard as for races, with 15 entries: 13 is "Ninja", while 14 is inside the table but
  // empty, like anything beyond it.
  return characterClass >= 0 && characterClass < static_cast<int>(ClassNames.size())
             ? ClassNames[characterClass] : "";
}

namespace {

// Item numbers in "Index" order, position 1 first.
constexpr std::array<int, data::kItemCount> kIndexList = {
    1, 2, 36, 60, 80, 3, 11, 9, 62, 8, 103, 7, 38, 84, 43,  // 1-15
    109, 67, 14, 13, 15, 44, 110, 17, 85, 19, 16, 20, 86, 419, 18,  // 16-30
    504, 479, 12, 64, 108, 100, 41, 6, 105, 5, 102, 65, 10, 107, 42,  // 31-45
    301, 397, 300, 313, 302, 299, 538, 297, 296, 295, 298, 39, 4, 116, 45,  // 46-60
    21, 40, 48, 49, 81, 104, 63, 83, 106, 470, 256, 417, 418, 434, 113,  // 61-75
    26, 87, 23, 22, 82, 61, 25, 68, 24, 112, 465, 69, 51, 115, 294,  // 76-90
    293, 207, 101, 46, 88, 52, 463, 53, 50, 111, 119, 118, 27, 37, 307,  // 91-105
    308, 306, 309, 305, 117, 47, 28, 66, 74, 32, 31, 77, 34, 96, 29,  // 106-120
    91, 114, 93, 259, 257, 469, 265, 264, 75, 58, 94, 95, 57, 76, 33,  // 121-135
    30, 72, 92, 56, 73, 78, 97, 35, 276, 243, 277, 274, 275, 278, 544,  // 136-150
    270, 533, 242, 478, 268, 269, 244, 543, 267, 271, 272, 476, 253, 262, 285,  // 151-165
    282, 286, 284, 279, 283, 281, 280, 199, 206, 164, 234, 215, 252, 241, 249,  // 166-180
    260, 288, 287, 245, 246, 310, 312, 311, 561, 169, 413, 273, 240, 444, 250,  // 181-195
    261, 255, 464, 251, 263, 229, 303, 304, 228, 430, 233, 232, 231, 230, 227,  // 196-210
    563, 422, 292, 291, 248, 567, 154, 193, 176, 143, 162, 138, 565, 194, 204,  // 211-225
    128, 129, 414, 163, 205, 175, 177, 192, 237, 147, 212, 160, 236, 218, 235,  // 226-240
    492, 189, 223, 152, 190, 200, 170, 219, 135, 202, 120, 220, 184, 136, 151,  // 241-255
    133, 172, 126, 210, 398, 122, 165, 208, 124, 222, 142, 167, 225, 187, 145,  // 256-270
    182, 238, 144, 158, 224, 153, 191, 201, 186, 171, 203, 121, 137, 173, 127,  // 271-285
    211, 399, 123, 166, 209, 125, 185, 221, 168, 226, 188, 132, 174, 134, 146,  // 286-300
    183, 239, 159, 180, 195, 155, 179, 139, 178, 213, 148, 197, 196, 156, 130,  // 301-315
    131, 568, 415, 140, 214, 149, 161, 254, 198, 157, 141, 150, 181, 559, 332,  // 316-330
    318, 333, 316, 317, 314, 560, 326, 327, 328, 330, 331, 315, 323, 322, 324,  // 331-345
    477, 329, 325, 321, 320, 319, 353, 343, 360, 347, 355, 349, 354, 337, 344,  // 346-360
    346, 345, 359, 340, 348, 339, 350, 361, 362, 335, 334, 342, 357, 358, 352,  // 361-375
    338, 336, 341, 356, 351, 378, 467, 462, 466, 498, 514, 515, 516, 517, 518,  // 376-390
    519, 425, 440, 461, 421, 569, 570, 520, 534, 436, 531, 525, 526, 527, 528,  // 391-405
    529, 437, 420, 545, 435, 530, 438, 507, 541, 548, 523, 550, 524, 509, 551,  // 406-420
    506, 431, 555, 562, 508, 424, 439, 505, 540, 483, 443, 379, 366, 372, 373,  // 421-435
    289, 369, 368, 432, 375, 370, 380, 536, 367, 374, 412, 365, 376, 363, 377,  // 436-450
    371, 510, 471, 487, 503, 558, 557, 500, 499, 556, 491, 488, 489, 490, 501,  // 451-465
    502, 522, 393, 396, 395, 554, 472, 552, 458, 423, 433, 539, 513, 216, 217,  // 466-480
    453, 428, 452, 455, 485, 473, 454, 451, 448, 450, 449, 481, 290, 456, 429,  // 481-495
    535, 480, 497, 553, 511, 71, 54, 99, 90, 70, 55, 59, 532, 89, 79,  // 496-510
    98, 401, 405, 407, 403, 410, 409, 406, 402, 404, 408, 400, 411, 486, 442,  // 511-525
    441, 460, 564, 566, 494, 496, 495, 493, 542, 537, 247, 459, 482, 457, 484,  // 526-540
    468, 416, 512, 474, 426, 547, 549, 546, 427, 475, 364, 391, 392, 445, 446,  // 541-555
    394, 390, 258, 266, 447, 388, 389, 384, 386, 521, 383, 381, 387, 385, 382,  // 556-570
};

}  // namespace

// The lambda runs once, during compilation, and each call returns the same constant object, so
// lookups cost no set-up and the reference stays valid for the whole run.
const IndexOrder::Tables& IndexOrder::tables() {
  static constexpr Tables kTables = [] {
    // Both arrays start as zeros. Index 0 is never filled, as positions and items count from 1, so
    // a zero in positionOf can mean "not placed yet".
    Tables tables;
    for (int p = 1; p <= data::kItemCount; ++p) {
      const int item = kIndexList[p - 1];
      // A throw cannot be evaluated at compile time: a list that reaches it does not build.
      if (item < 1 || item > data::kItemCount || tables.positionOf[item] != 0) {
        throw std::logic_error("built-in index order is not a permutation of 1 to 570");
      }
      // Position 3 holds item 36, so itemAt[3] becomes 36 and positionOf[36] becomes 3.
      tables.itemAt[p] = item;
      tables.positionOf[item] = p;
    }
    return tables;
  }();
  return kTables;
}

}  // namespace app
