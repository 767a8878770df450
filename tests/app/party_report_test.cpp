// The party report, its JSON form and the difference of two parties, on the sample game.
#include "app/party_report.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "console/code_page_437.h"
#include "console/faulty_file_calls.h"
#include "console/file_error.h"
#include "sample_game.h"
#include "state/tables.h"
#include "support/temp_dir.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using data::Attribute;
using data::CharacterRecord;
using data::Realm;

// GoogleTest builds a new fixture for each test, so every test starts from a freshly written
// sample game and may overwrite its files without affecting the others.
class PartyReportTest : public ::testing::Test {
 protected:
  void SetUp() override { sample::writeSampleGame(dir.path()); }

  // g counts from 0, unlike the character index passed to editRecord, which counts from 1.
  fs::path game(int g) const { return dir / std::string(sample::kGameFiles[g]); }

  // The saved game g with one record changed in place.
  void editRecord(int g, int index, const std::function<void(CharacterRecord&)>& edit) {
    // Both the file image and the record come from the pristine sample, not from disk, so a second
    // call for the same game discards the first edit. Make all changes to a game in one call.
    auto bytes = sample::saveGameBytes(g);
    CharacterRecord record = sample::character(g, index);
    edit(record);
    // The party's records are the last ones in the file, so the offset is counted back from the
    // end. In a party of four with 584-byte records, character 2 starts 3 * 584 = 1752 bytes
    // before the end.
    const std::size_t at = bytes.size() - data::kRecordSize * (sample::kPartySize - index + 1);
    std::copy(record.bytes.begin(), record.bytes.end(), bytes.begin() + static_cast<long>(at));
    // The temporary stream closes at the end of this statement, so the bytes are on disk before a
    // report reads them.
    std::ofstream(game(g), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  test_support::TempDir dir{"report"};
};

// Text without a newline comes back whole, because npos + 1 wraps to 0.
std::string withoutFirstLine(const std::string& text) { return text.substr(text.find('\n') + 1); }

TEST_F(PartyReportTest, TextOfTheLastCharacterMatchesTheCheckedInReport) {
  std::ostringstream out;
  // Records are counted from the end of the file, so a party size of 1 picks the last character.
  printPartyText(out, readPartyReport(game(2), 1));
  std::ifstream expectedFile(fs::path(__FILE__).parent_path() / "expected" / "camp3_last_character.txt");
  std::stringstream expected;
  expected << expectedFile.rdbuf();
  // A missing or empty expected file stops the test here instead of appearing as a mismatch of the
  // whole report.
  ASSERT_FALSE(expected.str().empty());
  // The first line names the file by the path it was given, which is the test's own.
  EXPECT_EQ(withoutFirstLine(out.str()), expected.str());
}

TEST_F(PartyReportTest, JsonReadsBackAsTheRecords) {
  std::ostringstream out;
  printPartyJson(out, readPartyReport(game(0), 4));
  const auto doc = nlohmann::json::parse(out.str());
  ASSERT_EQ(doc["partySize"], 4);
  // Sizes are asserted before anything is indexed, because reading past the end of a const JSON
  // array is undefined.
  ASSERT_EQ(doc["characters"].size(), 4u);
  data::ItemDatabase items;
  items.load(dir / "SCENARIO.DBS");
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE("character " + std::to_string(i));
    const CharacterRecord c = sample::character(0, i);
    const auto& j = doc["characters"][i - 1];
    EXPECT_EQ(j["index"], i);
    EXPECT_EQ(j["race"]["number"], c.race());
    EXPECT_EQ(j["sex"]["number"], c.sex());
    EXPECT_EQ(j["class"]["number"], c.characterClass());
    EXPECT_EQ(j["hitPoints"]["current"], c.hitPoints());
    EXPECT_EQ(j["hitPoints"]["maximum"], c.maxHitPoints());
    EXPECT_EQ(j["attributes"]["Strength"], c.attribute(Attribute::kStrength));
    EXPECT_EQ(j["attributes"]["Karma"], c.attribute(Attribute::kKarma));
    EXPECT_EQ(j["spellPoints"]["Fire"]["maximum"], c.maxSpellPoints(Realm::kFire));
    EXPECT_EQ(j["spellPoints"]["Cross"]["current"], c.currentSpellPoints(Realm::kCross));
    ASSERT_EQ(j["skills"].size(), 34u);
    for (int n = 1; n <= 34; ++n) {
      EXPECT_EQ(j["skills"][n - 1]["level"], c.skill(n)) << "skill " << n;
      EXPECT_EQ(j["skills"][n - 1]["name"], std::string(SkillTable::skillName(n)));
    }
    // The whole record, two hex digits a byte.
    const std::string hex = j["bytes"];
    // 584 bytes at two digits each make 1168.
    ASSERT_EQ(hex.size(), 1168u);
    for (std::size_t at = 0; at < 584; ++at) {
      EXPECT_EQ(std::stoi(hex.substr(2 * at, 2), nullptr, 16), c.bytes[at]) << "byte " << at;
    }
    // std::stoi also accepts capitals, a sign or leading blanks, so the check above would let them
    // through; this one pins the digits to lower-case hex.
    EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos);
    ASSERT_EQ(j["slots"].size(), 20u);
    for (int s = 1; s <= 20; ++s) {
      const auto slot = c.slot(s);
      EXPECT_EQ(j["slots"][s - 1]["bytes"], std::vector<int>(slot.begin(), slot.end())) << "slot " << s;
      // The item number is stored low byte first: 0x58 0x02 is 88 + 2 * 256 = 600.
      const int item = slot[0] | (slot[1] << 8);
      EXPECT_EQ(j["slots"][s - 1]["item"], item);
      const std::string shown = j["slots"][s - 1]["name"];
      EXPECT_EQ(shown.find_first_of("\x01\x05\x1b\x7f"), std::string::npos) << shown;
      // Only numbers 1 to 570 are looked up for a name; an empty slot or a number beyond them gets
      // no name check.
      if (item > 0 && item <= 570) {
        std::string name(items.itemName(item));
        // Database names are padded with blanks. An all-blank name becomes empty, since npos + 1
        // is 0.
        name = name.substr(0, name.find_last_not_of(' ') + 1);
        // A control byte in a name must appear as the four visible characters \x05, so this name
        // can't be compared with the plain conversion used for the rest.
        if (name == "Lucky \x05 Token") {
          EXPECT_EQ(shown, "Lucky \\x05 Token");
        } else {
          EXPECT_EQ(shown, cp437::toUtf8(name));
        }
      }
    }
  }
}

TEST_F(PartyReportTest, DiffListsExactlyTheEditedFields) {
  const fs::path before = dir / "BEFORE.DBS";
  // The copy has to be taken before editRecord overwrites the game, or both sides would hold the
  // edit.
  fs::copy_file(game(0), before);
  editRecord(0, 2, [](CharacterRecord& c) {
    c.setByte(CharacterRecord::attributeOffset(Attribute::kStrength), 99);
    c.setByte(CharacterRecord::slotOffset(3) + 6, 42);
  });
  const auto changes = diffParties(readPartyReport(before, 4), readPartyReport(game(0), 4));
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].character, 2);
  EXPECT_EQ(changes[0].field, "Strength");
  EXPECT_EQ(changes[0].before,
            std::to_string(sample::character(0, 2).attribute(Attribute::kStrength)));
  EXPECT_EQ(changes[0].after, "99");
  EXPECT_EQ(changes[1].field, "Slot 3");
  // The blanks on both sides make this match a whole decimal byte value, not part of 142 or 420.
  EXPECT_NE(changes[1].after.find(" 42 "), std::string::npos) << changes[1].after;

  std::ostringstream out;
  printChanges(out, changes);
  EXPECT_EQ(out.str().substr(0, out.str().find('\n')),
            "Character 2: Strength: " + changes[0].before + " -> 99");
  EXPECT_TRUE(diffParties(readPartyReport(before, 4), readPartyReport(before, 4)).empty());
}

TEST_F(PartyReportTest, SlotsAreComparedByTheirBytesNotTheItemNames) {
  // The same party seen from a directory without SCENARIO.DBS has blank item names.
  const fs::path elsewhere = dir / "elsewhere";
  fs::create_directory(elsewhere);
  fs::copy_file(game(0), elsewhere / "GAME1.DBS");
  EXPECT_TRUE(diffParties(readPartyReport(game(0), 4), readPartyReport(elsewhere / "GAME1.DBS", 4)).empty());
}

TEST_F(PartyReportTest, NamesAreReadableAndControlBytesEscaped) {
  editRecord(0, 1, [](CharacterRecord& c) {
    // Printed raw, 0x1B followed by [2J would clear a terminal. 0x82 is é in code page 437, and
    // the 0 ends the name.
    const std::uint8_t name[7] = {'A', 0x1B, '[', '2', 'J', 0x82, 0};
    for (int i = 0; i < 7; ++i) c.setByte(i, name[i]);
    c.setWord(CharacterRecord::slotOffset(1), 600);   // no such item
    // As a 16-bit word this is 0xFFFD, and the report must show it signed, not as 65533.
    c.setWord(CharacterRecord::slotOffset(2), -3);
  });
  std::ostringstream out;
  printPartyText(out, readPartyReport(game(0), 4));
  const std::string text = out.str();
  EXPECT_NE(text.find("Name: A\\x1B[2Jé\n"), std::string::npos) << text.substr(0, 200);
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  EXPECT_NE(text.find("Slot 1: 600 ■ Wierd Item D00D! ■ ["), std::string::npos);
  EXPECT_NE(text.find("Slot 2: -3 ■ Wierd Item D00D! ■ ["), std::string::npos);
}

TEST_F(PartyReportTest, UnreadablePartiesAreErrorsNamingTheFile) {
  struct Case {
    const char* what;
    fs::path file;
    int partySize;
  };
  // One byte short of a 584-byte record, so even a party of one does not fit.
  std::ofstream(dir / "SHORT.DBS") << std::string(583, 'x');
  fs::create_directory(dir / "DIR.DBS");
  const Case cases[] = {
      {"missing", dir / "NONE.DBS", 4},
      {"a directory", dir / "DIR.DBS", 4},
      {"shorter than one record", dir / "SHORT.DBS", 1},
      {"party of 0", game(0), 0},
      {"party of 5", game(0), 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      readPartyReport(c.file, c.partySize);
      ADD_FAILURE() << "no error";
    } catch (const console::FileError& error) {
      // For party sizes outside 1 to 4 only the error type is checked, not that the message names
      // the file.
      if (c.partySize >= 1 && c.partySize <= 4) {
        EXPECT_NE(std::string(error.what()).find(c.file.filename().string()), std::string::npos)
            << error.what();
      }
    }
  }
}

// --print reads the records through the file calls, so a disk that fails under it is
// the error the user sees, naming the file, and no report of whatever was read.
TEST_F(PartyReportTest, AFailingReadOfTheRecordsIsTheError) {
  using Call = test_support::FaultyFileCalls::Call;
  struct Case {
    const char* what;
    Call call;
    // An errno value, or 0 where the read meets the end of the file instead of failing.
    int error;
    const char* message;
  };
  const Case cases[] = {
      {"the read fails", Call::kPread, EIO, "cannot read"},
      {"the file ends under the read", Call::kPread, 0, "unexpected end of"},
      {"the open file cannot be examined", Call::kFstat, EIO, "cannot examine"},
      {"the open is refused", Call::kOpen, EACCES, "cannot open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new object for each case, so one case's fault does not carry over to the next.
    test_support::FaultyFileCalls calls;
    calls.failCall(c.call, c.error, "GAME1.DBS");
    try {
      readPartyReport(game(0), 4, calls);
      ADD_FAILURE() << "no error";
    } catch (const console::FileError& error) {
      const std::string text = error.what();
      // rfind limited to position 0 can match only at the very start, so the message must begin
      // with this text.
      EXPECT_EQ(text.rfind(c.message, 0), 0u) << text;
      EXPECT_NE(text.find("GAME1.DBS"), std::string::npos) << text;
    }
  }
}

}  // namespace
}  // namespace app
