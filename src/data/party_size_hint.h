// Whether the records read as a party look like the game's characters, and the party
// size that fits when a full party's first records do not: a saved game does not
// record its party size, and a size too large shows the bytes before the party.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "data/character_record.h"

namespace data {

// The numbers the game gives its races, sexes and classes: 0 to the count less one.
inline constexpr int kRaceCount = 11;
inline constexpr int kSexCount = 2;
inline constexpr int kClassCount = 14;

// A race, sex and class the game knows, and a name without control bytes before the
// blanks or zero bytes that pad it.
bool looksLikeCharacter(const CharacterRecord& record);

// For the records of a full party (kMaxPartySize of them, in file order): when the
// first 1 to kMaxPartySize - 1 of them do not look like characters and all the others
// do, the party size of the others; otherwise nullopt, also for a smaller party.
std::optional<int> fittingPartySize(std::span<const CharacterRecord> party);

// "Records 1-2 do not look like characters: a party of 2?" for a fitting size of 2.
std::string unlikeRecordsQuestion(int fittingSize);

}  // namespace data
