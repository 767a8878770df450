// The party size that fits a full party whose first records do not look like
// characters: a race, sex or class the game does not give, or control bytes in the name.
#include "data/party_size_hint.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "sample_game.h"

namespace data {
namespace {

// What makes record i of the party unlike a character, or nothing.
enum class Unlike { kNo, kRace, kSex, kClass, kControlInName, kDelInName, kControlBeforePadding, kControlAlone, kBlankInName };

CharacterRecord made(int index, Unlike unlike) {
  CharacterRecord record = sample::character(0, index);
  switch (unlike) {
    case Unlike::kNo: break;
    case Unlike::kRace: record.setByte(567, 11); break;
    case Unlike::kSex: record.setByte(568, 2); break;
    case Unlike::kClass: record.setByte(569, 14); break;
    case Unlike::kControlInName: record.setByte(2, 0x1B); break;
    case Unlike::kDelInName: record.setByte(0, 0x7F); break;
    case Unlike::kControlBeforePadding:  // the last byte the padding leaves is looked at too
      record.setByte(3, 0x01);
      for (int at = 4; at < 7; ++at) record.setByte(at, 0);
      break;
    case Unlike::kControlAlone:  // a name of one byte
      record.setByte(0, 0x01);
      for (int at = 1; at < 7; ++at) record.setByte(at, 0);
      break;
    case Unlike::kBlankInName: record.setByte(3, ' '); break;  // "Sir Bob" is a name
  }
  return record;
}

TEST(PartySizeHint, TheSizeOfTheRecordsAtTheEndThatLookLikeCharacters) {
  using enum Unlike;
  struct Case {
    const char* name;
    std::vector<Unlike> party;
    std::optional<int> fits;
  };
  const Case cases[] = {
      {"every record a character", {kNo, kNo, kNo, kNo}, std::nullopt},
      {"record 1 of race 11", {kRace, kNo, kNo, kNo}, 3},
      {"records 1-2 of sex 2", {kSex, kSex, kNo, kNo}, 2},
      {"records 1-3 of class 14", {kClass, kRace, kSex, kNo}, 1},
      {"an Esc in the name", {kControlInName, kNo, kNo, kNo}, 3},
      {"a DEL in the name", {kDelInName, kNo, kNo, kNo}, 3},
      {"a control byte right before the padding", {kControlBeforePadding, kNo, kNo, kNo}, 3},
      {"a name that is one control byte", {kControlAlone, kNo, kNo, kNo}, 3},
      {"a blank inside a name", {kBlankInName, kNo, kNo, kNo}, std::nullopt},
      {"no record a character", {kRace, kSex, kClass, kRace}, std::nullopt},
      {"the last record unlike", {kNo, kNo, kNo, kRace}, std::nullopt},
      {"one unlike record between characters", {kRace, kNo, kSex, kNo}, std::nullopt},
      {"a party of 3", {kRace, kNo, kNo}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CharacterRecord> party;
    for (std::size_t i = 0; i < c.party.size(); ++i) party.push_back(made(static_cast<int>(i) + 1, c.party[i]));
    EXPECT_EQ(fittingPartySize(party), c.fits);
  }
}

// The highest race, sex and class the game gives, and a name padded with zero bytes, are
// a character's.
TEST(PartySizeHint, TheHighestNumbersAndAPaddedNameLookLikeACharacter) {
  CharacterRecord record = sample::character(0, 1);
  record.setByte(567, 10);
  record.setByte(568, 1);
  record.setByte(569, 13);
  for (int at = 3; at < 7; ++at) record.setByte(at, 0);
  EXPECT_TRUE(looksLikeCharacter(record));
}

TEST(PartySizeHint, TheQuestionCountsTheRecordsThatDoNotFit) {
  EXPECT_EQ(unlikeRecordsQuestion(3), "Record 1 does not look like a character: a party of 3?");
  EXPECT_EQ(unlikeRecordsQuestion(2), "Records 1-2 do not look like characters: a party of 2?");
  EXPECT_EQ(unlikeRecordsQuestion(1), "Records 1-3 do not look like characters: a party of 1?");
}

}  // namespace
}  // namespace data
