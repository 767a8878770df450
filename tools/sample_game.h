// The sample game: an invented item database, saved games, extra item file and the
// game's other data files, built byte for byte the same on every run and machine.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/character_record.h"
#include "data/item_database.h"
#include "data/save_file.h"

namespace sample {

// The saved games, in the order saveGameBytes() numbers them (0, 1, 2). The lower-case
// name is there so that name matching without regard to case gets exercised.
inline constexpr std::array<std::string_view, 3> kGameFiles = {"GAME1.DBS", "QUEST2.DBS", "camp3.dbs"};
// Bytes in front of each saved game's party; camp3.dbs is the party and nothing else.
inline constexpr std::array<int, 3> kLeadingBytes = {3000, 5123, 0};
inline constexpr int kPartySize = data::kMaxPartySize;  // every sample game holds a full party

inline constexpr std::string_view kScenarioFile = "SCENARIO.DBS";
inline constexpr std::string_view kExtraDbFile = "ItemOthr.DB";
// The game's other data files that share the saved games' extension; filler only.
inline constexpr std::array<std::string_view, 4> kOtherDataFiles = {"MSG.DBS", "ORIG.DBS", "NEWGAME.DBS",
                                                                    "PCFILE.DBS"};

inline constexpr int kScenarioHeaderSize = data::kItemTableOffset;
inline constexpr int kItemRecordCount = data::kItemRecordCount;  // record 0 is a dummy
inline constexpr int kItemRecordSize = data::kItemRecordSize;
inline constexpr int kItemNameSize = data::kItemNameLength;
inline constexpr int kScenarioTrailerSize = 23;

// Items whose records tests lean on.
namespace item {
inline constexpr int kGreatblade = 7;       // "Thornwick Greatblade": 20 name bytes, no zero
inline constexpr int kMooncalfCharm = 12;   // two ItemOthr.DB records, the second wins
inline constexpr int kBrassGateKey = 9;     // ItemOthr.DB record split over two lines
inline constexpr int kWingdust = 25;        // ItemOthr.DB record whose bytes 1-2 say 26
inline constexpr int kHumanMookHammer = 20; // raceMask 0x0401
inline constexpr int kGarbageAfterZero = 45;
inline constexpr int kBlankName = 200;      // all 20 name bytes zero
inline constexpr int kBlankWithGarbage = 444;  // zero first byte, text behind it
inline constexpr int kOutOfRange = 600;     // held in a slot, no such record
}  // namespace item

// SCENARIO.DBS: header, 571 item records, trailer.
std::vector<std::uint8_t> scenarioBytes();
// The 72 bytes of item record n (0-570), as they stand in scenarioBytes().
std::array<std::uint8_t, kItemRecordSize> itemRecord(int n);
// The name of item n (0-570) as code-page-437 bytes, cut at its first zero byte and not
// padded: "Ashwood Staff", or 20 characters for a name without a zero byte.
std::string itemName(int n);

// Saved game g (index into kGameFiles): kLeadingBytes[g] filler bytes, then 4 records.
std::vector<std::uint8_t> saveGameBytes(int game);
// Record i (1-4) of saved game g, the same bytes saveGameBytes() ends with.
data::CharacterRecord character(int game, int index);

// ItemOthr.DB, CR LF line ends.
std::string extraDbText();
// One of kOtherDataFiles.
std::vector<std::uint8_t> otherDataFileBytes(std::string_view name);

// Creates dir if needed and writes every file above into it, replacing what is there.
void writeSampleGame(const std::filesystem::path& dir);

// Creates dir if needed and writes each file above that is missing there; a file that
// is there, edited or not (or anything else by its name), is left alone. Returns the
// names written.
std::vector<std::string> writeMissingSampleFiles(const std::filesystem::path& dir);

}  // namespace sample
