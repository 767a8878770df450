// The sample game holds what other tests lean on: its files in their formats, the party at
// the end of each saved game, the promised odd values, and the same bytes on every write.
#include "sample_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using test_support::Bytes;
using test_support::readFileBytes;

// The files on disk by name, read back from a written sample game.
std::map<std::string, Bytes> filesIn(const fs::path& dir) {
  std::map<std::string, Bytes> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    files[entry.path().filename().string()] = readFileBytes(entry.path());
  }
  return files;
}

// The 7 name bytes of record i (1-4) of the party at the end of a saved game.
std::string nameInParty(const Bytes& file, int index) {
  // Record 1 starts 4 * 584 = 2336 bytes before the end and record 4 starts 584 before it. A
  // shorter file would put start ahead of the first byte, so the size has to be checked before the
  // call.
  const auto start = file.end() - 4 * 584 + (index - 1) * 584;
  return std::string(start, start + 7);
}

class SampleGameTest : public ::testing::Test {
 protected:
  const test_support::TempDir root_{"sample"};
};

TEST_F(SampleGameTest, WritesEveryFileInItsFormat) {
  sample::writeSampleGame(root_ / "game");
  const auto files = filesIn(root_ / "game");
  std::vector<std::string> names;
  for (const auto& [name, bytes] : files) names.push_back(name);
  // The map hands out names in byte order, capitals before small letters, which puts camp3.dbs
  // last. Comparing whole lists also catches a file that should not be there.
  EXPECT_EQ(names, (std::vector<std::string>{"GAME1.DBS", "ItemOthr.DB", "MSG.DBS", "NEWGAME.DBS", "ORIG.DBS",
                                             "PCFILE.DBS", "QUEST2.DBS", "SCENARIO.DBS", "camp3.dbs"}));

  // A header, the item table from byte 896 on, and a trailer.
  EXPECT_EQ(files.at("SCENARIO.DBS").size(), std::size_t{896 + 571 * 72 + sample::kScenarioTrailerSize});

  // Each saved game ends with a party of four 584-byte records; camp3.dbs is nothing else.
  struct Party {
    const char* file;
    std::array<std::string_view, 4> names;
  };
  // The names include their padding. Zz is given with its length because a string_view made from
  // the bare literal would end at the first zero byte.
  const Party parties[] = {
      {"GAME1.DBS", {"Brannoc", "Ysolde ", "Tumb   ", "Kesk   "}},
      {"QUEST2.DBS", {"Orvanel", "Grisk  ", "Mirelle", std::string_view("Zz\0\0\0\0\0", 7)}},
      {"camp3.dbs", {"Rawk   ", "Seffra ", "Pim    ", "Ulla   "}},
  };
  for (const Party& party : parties) {
    SCOPED_TRACE(party.file);
    const Bytes& file = files.at(party.file);
    // An assertion, not an expectation: nameInParty must not run on a shorter file.
    ASSERT_GE(file.size(), 4u * 584u);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(nameInParty(file, i), party.names[static_cast<std::size_t>(i - 1)]);
  }
  EXPECT_EQ(files.at("camp3.dbs").size(), 4u * 584u);
  EXPECT_GT(files.at("GAME1.DBS").size(), 4u * 584u);

  // The game's other data files are at least one party long, so loading one works.
  for (const char* name : {"MSG.DBS", "ORIG.DBS", "NEWGAME.DBS", "PCFILE.DBS"}) {
    SCOPED_TRACE(name);
    EXPECT_GE(files.at(name).size(), 2336u);
  }
}

TEST_F(SampleGameTest, WritingAgainGivesTheSameBytes) {
  sample::writeSampleGame(root_ / "a");
  sample::writeSampleGame(root_ / "b");
  sample::writeSampleGame(root_ / "b");  // over an earlier sample, as a rebuild does
  // b has been written twice and a once, so old content left behind by the second write would show
  // up here too.
  EXPECT_EQ(filesIn(root_ / "a"), filesIn(root_ / "b"));
}

TEST(SampleGame, FirstCharacterOfFirstGameIsOrdinary) {
  const auto c = sample::character(0, 1);
  EXPECT_EQ(c.name(), "Brannoc");
  EXPECT_LE(c.race(), 10);
  EXPECT_LE(c.sex(), 1);
  EXPECT_LE(c.characterClass(), 13);
  EXPECT_GT(c.hitPoints(), 0);
  EXPECT_LE(c.hitPoints(), c.maxHitPoints());
}

// Slots holding a game item look like the ones the editor builds from that item's record.
TEST(SampleGame, FilledSlotsCopyTheirItemRecord) {
  for (std::size_t g = 0; g < sample::kGameFiles.size(); ++g) {
    for (int i = 1; i <= 4; ++i) {
      const auto c = sample::character(static_cast<int>(g), i);
      for (int s = 1; s <= 20; ++s) {
        const auto slot = c.slot(s);
        // The number is stored low byte first: 570 is 0x3A then 0x02, and 0x3A | 0x02 << 8 gives
        // 570 back.
        const int item = slot[0] | slot[1] << 8;
        // Empty slots and numbers past the table have no record to compare with.
        if (item < 1 || item > 570) continue;
        SCOPED_TRACE(std::string(sample::kGameFiles[g]) + " character " + std::to_string(i) + " slot " +
                     std::to_string(s));
        const auto r = sample::itemRecord(item);
        // Item number, quantity and status come from the slot itself, so bytes 0, 1, 6 and 7 match
        // by construction. What is tested is the bytes taken from the record and the zeros at 9
        // and 10. The status does not follow from the record alone, as a character's plan may
        // override it.
        const std::array<std::uint8_t, 12> copied = {slot[0], slot[1], r[36], r[37], r[56], r[57],
                                                     slot[6], slot[7], r[40], 0, 0, r[64]};
        EXPECT_TRUE(std::equal(copied.begin(), copied.end(), slot.begin()));
      }
    }
  }
}

bool anyCharacter(const std::function<bool(const data::CharacterRecord&)>& test) {
  for (std::size_t g = 0; g < sample::kGameFiles.size(); ++g) {
    for (int i = 1; i <= 4; ++i) {
      if (test(sample::character(static_cast<int>(g), i))) return true;
    }
  }
  return false;
}

// Starts at 1, so record 0 cannot satisfy a search.
bool anyItem(const std::function<bool(const std::array<std::uint8_t, 72>&)>& test) {
  for (int n = 1; n <= 570; ++n) {
    if (test(sample::itemRecord(n))) return true;
  }
  return false;
}

TEST(SampleGame, HoldsThePromisedOddValues) {
  using data::CharacterRecord;
  const auto anySpell = [](const CharacterRecord& c, auto predicate) {
    for (int r = 0; r < data::kRealmCount; ++r) {
      const auto realm = static_cast<data::Realm>(r);
      if (predicate(c.currentSpellPoints(realm)) || predicate(c.maxSpellPoints(realm))) return true;
    }
    return false;
  };
  // Gives the length of the name, or 20 when the field has no zero byte. The search ends with the
  // field, so a zero in a later one is not taken for the name's end.
  const auto nameEnd = [](const auto& record) {
    return std::find(record.begin(), record.begin() + 20, 0) - record.begin();
  };
  // The searches run while the table is built. The loop below reports by label and goes on after a
  // failure, so one run shows every value that is lacking.
  const struct {
    const char* what;
    bool found;
  } cases[] = {
      {"hit points of 10000 or more", anyCharacter([](const CharacterRecord& c) { return c.hitPoints() >= 10000; })},
      {"current hit points above maximum",
       anyCharacter([](const CharacterRecord& c) { return c.hitPoints() > c.maxHitPoints(); })},
      {"spell points of 10000 or more",
       anyCharacter([&](const CharacterRecord& c) { return anySpell(c, [](int v) { return v >= 10000; }); })},
      {"a slot past the last item",
       anyCharacter([](const CharacterRecord& c) {
         for (int s = 1; s <= 20; ++s) {
           if ((c.slot(s)[0] | c.slot(s)[1] << 8) > 570) return true;
         }
         return false;
       })},
      {"a sex byte of 2", anyCharacter([](const CharacterRecord& c) { return c.sex() == 2; })},
      {"a name of 7 letters", anyCharacter([](const CharacterRecord& c) {
         return std::ranges::none_of(c.name(), [](char ch) { return ch == ' ' || ch == 0; });
       })},
      {"a name of 20 bytes", anyItem([&](const auto& r) { return nameEnd(r) == 20; })},
      {"a blank name", anyItem([](const auto& r) { return r[0] == 0; })},
      {"junk after a name's zero byte", anyItem([&](const auto& r) {
         // The length test comes first, as a 20-byte name leaves no room for junk. For Pale Ring
         // the end is 9, and bytes 9 to 19 hold ghost.
         return nameEnd(r) < 20 && std::any_of(r.begin() + nameEnd(r), r.begin() + 20, [](int b) { return b != 0; });
       })},
      {"Human and Mook only", anyItem([](const auto& r) { return (r[52] | r[53] << 8) == 0x0401; })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(c.found);
  }
}

TEST(SampleGame, ItemNamesStopAtTheFirstZeroByte) {
  // This name fills all 20 bytes, so no zero byte ends it and the field size has to.
  EXPECT_EQ(sample::itemName(sample::item::kGreatblade), "Thornwick Greatblade");
  EXPECT_EQ(sample::itemName(sample::item::kGarbageAfterZero), "Rusted Lantern");
  EXPECT_EQ(sample::itemName(sample::item::kBlankName), "");
  EXPECT_EQ(sample::itemName(sample::item::kBlankWithGarbage), "");
}

TEST(SampleGame, ExtraDatabaseHasFourRecordsOfFourteenFields) {
  const std::string text = sample::extraDbText();
  EXPECT_EQ(text.substr(0, text.find("\r\n") + 2),
            "\"Mooncalf Charm      \", 12 , 12 , 0 , 3 , 0 , 14 , 49 , 1 , 192 , 0 , 0 , 0 , 0 \r\n");

  std::vector<std::string> fields;
  std::string field;
  // A comma and a line end both close a field, so a record broken over two lines still yields 14
  // fields.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ',' || text.compare(i, 2, "\r\n") == 0) {
      fields.push_back(field);
      field.clear();
      if (text[i] == '\r') ++i;
    } else {
      ASSERT_NE(text[i], '\n') << "bare line feed at " << i;
      field += text[i];
    }
  }
  EXPECT_TRUE(field.empty()) << "text after the last line end";
  // Must hold before the loop below indexes up to field 3 * 14 + 1 = 43.
  ASSERT_EQ(fields.size(), 4u * 14u);
  std::vector<int> items;
  // Field 1 of each record is the item number. stoi skips the leading blank and stops at the
  // trailing one, so " 12 " reads as 12.
  for (std::size_t r = 0; r < 4; ++r) items.push_back(std::stoi(fields[r * 14 + 1]));
  EXPECT_EQ(items, (std::vector<int>{12, 9, 12, 25}));
}

}  // namespace
