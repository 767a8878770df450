// The party-size hint: a character's race, sex and class bytes and its name, which the
// bytes before a party seldom all fit.
#include "data/party_size_hint.h"

#include <algorithm>
#include <string_view>

#include "data/save_file.h"

namespace data {

namespace {

bool isControl(char c) {
  // Where char is signed, bytes from 0x80 up would be negative and pass for control bytes without
  // this cast.
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

}  // namespace

bool looksLikeCharacter(const CharacterRecord& record) {
  std::string name = record.name();
  // The explicit length keeps the zero byte in the set; built from the literal alone, the view
  // would be empty and strip nothing.
  const auto end = name.find_last_not_of(std::string_view("\0 ", 2));
  // A name of padding alone becomes empty, and an empty name passes the control-byte test below.
  name.resize(end == std::string::npos ? 0 : end + 1);
  return record.race() < kRaceCount && record.sex() < kSexCount && record.characterClass() < kClassCount &&
         std::none_of(name.begin(), name.end(), isControl);
}

std::optional<int> fittingPartySize(std::span<const CharacterRecord> party) {
  if (party.size() != static_cast<std::size_t>(kMaxPartySize)) return std::nullopt;
  const auto firstCharacter = std::find_if(party.begin(), party.end(), looksLikeCharacter);
  if (firstCharacter == party.begin() || firstCharacter == party.end()) return std::nullopt;
  // The unlike records must form one run at the front: a single one after the first character
  // rules the hint out. With two unlike records in front, the result is kMaxPartySize - 2.
  if (!std::all_of(firstCharacter, party.end(), looksLikeCharacter)) return std::nullopt;
  return static_cast<int>(party.end() - firstCharacter);
}

std::string unlikeRecordsQuestion(int fittingSize) {
  // Expects a size from 1 to kMaxPartySize - 1, as fittingPartySize returns; a full party would
  // leave no records to name.
  const int unlike = kMaxPartySize - fittingSize;
  const std::string records =
      unlike == 1 ? "Record 1 does not look like a character" : "Records 1-" + std::to_string(unlike) + " do not look like characters";
  return records + ": a party of " + std::to_string(fittingSize) + "?";
}

}  // namespace data
