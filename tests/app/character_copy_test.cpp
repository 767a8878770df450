// A character carried from one sample game into another: the record's bytes and nothing
// else in the target, the source only read, the target's copy, and what is refused.
#include "app/character_copy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

#include "console/faulty_file_calls.h"
#include "data/character_record.h"
#include "data/save_backup.h"
#include "sample_game.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using test_support::Bytes;
using test_support::readFileBytes;
using test_support::writeFileBytes;

// In these tests game(1), QUEST2.DBS, is the source and game(0), GAME1.DBS, the target, apart from
// the cases that put a short or missing file in their place. The messages of the last copy() stay
// in err for the test to look at.
class CharacterCopyTest : public ::testing::Test {
 protected:
  void SetUp() override { sample::writeSampleGame(dir.path()); }

  fs::path game(int g) const { return dir / std::string(sample::kGameFiles[g]); }

  // The character numbers are passed as text, as the command takes them, so a test can also give
  // one that is not a number. err is emptied first, so that it holds this run's messages alone;
  // the ordinary output is dropped.
  int copy(const fs::path& source, const std::string& n, const fs::path& target, const std::string& m,
           PartyWriteOptions options = {}) {
    std::ostringstream out;
    err.str("");
    return copyCharacterCommand(source.string(), n, target.string(), m, options, out, err);
  }

  test_support::TempDir dir{"copy"};
  std::ostringstream err;
};

// The bytes of record i of a party of partySize at the end of a file.
Bytes recordOf(const Bytes& file, int partySize, int index) {
  // Counted back from the end, with index starting at 1: record 2 of a party of 4 starts three
  // records before the end, and record 4 starts one before it.
  const auto start = file.end() - data::kRecordSize * (partySize - index + 1);
  return {start, start + data::kRecordSize};
}

TEST_F(CharacterCopyTest, TheRecordGoesOverTheTargetsAndNothingElseChanges) {
  struct Case {
    int partySize;
    int n;
    int m;
  };
  // The party of 2 is the last two records of the file, so its record 1 is the one a party of 4
  // calls record 3. A copy that ignored the party size would hit the wrong record.
  for (const Case c : {Case{4, 2, 3}, Case{4, 4, 1}, Case{2, 1, 2}}) {
    SCOPED_TRACE("party of " + std::to_string(c.partySize) + ": " + std::to_string(c.n) + " over " +
                 std::to_string(c.m));
    // Each case starts from fresh games and no backup folder, so that exactly one backup can be
    // expected below.
    sample::writeSampleGame(dir.path());
    fs::remove_all(dir / "V7BACKUP");
    const Bytes source = readFileBytes(game(1));
    const Bytes target = readFileBytes(game(0));
    ASSERT_EQ(copy(game(1), std::to_string(c.n), game(0), std::to_string(c.m), {c.partySize, true, false}), 0)
        << err.str();
    const Bytes after = readFileBytes(game(0));
    // The comparisons below walk the target by the length of the new file, so unequal sizes must
    // stop the test here.
    ASSERT_EQ(after.size(), target.size());
    EXPECT_EQ(recordOf(after, c.partySize, c.m), recordOf(source, c.partySize, c.n));
    // Everything before the record and every other record as it was.
    const std::size_t start =
        after.size() - static_cast<std::size_t>(data::kRecordSize * (c.partySize - c.m + 1));
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + static_cast<long>(start), target.begin()));
    // When the last record was replaced, as in the party of 2, this range is empty and the check
    // holds by itself.
    EXPECT_TRUE(std::equal(after.begin() + static_cast<long>(start + data::kRecordSize), after.end(),
                           target.begin() + static_cast<long>(start + data::kRecordSize)));
    EXPECT_EQ(readFileBytes(game(1)), source);
    // The one backup must hold the target as it stood before the copy; the size is checked first
    // because the next line takes element 0.
    ASSERT_EQ(data::backupsOf(game(0)).size(), 1u);
    EXPECT_EQ(readFileBytes(data::backupsOf(game(0))[0].path), target);
  }
}

TEST_F(CharacterCopyTest, RefusesWithoutWriting) {
  // One byte less than four records, the longest file that still cannot hold a party of 4.
  writeFileBytes(dir / "SHORT.DBS", Bytes(data::kRecordSize * 4 - 1, 7));
  struct Case {
    const char* what;
    fs::path source;
    std::string n;
    fs::path target;
    std::string m;
    int partySize;
    int status;
    const char* message;
  };
  // Status 2 is for a character number that cannot be used, status 1 for a file that is too short
  // or missing. The upper limit follows the party size: 3 is refused in a party of 2.
  const Case cases[] = {
      {"N of 0", game(1), "0", game(0), "1", 4, 2, "character numbers from 1 to 4, not 0"},
      {"N past the party", game(1), "5", game(0), "1", 4, 2, "not 5"},
      {"M past a party of 2", game(1), "1", game(0), "3", 2, 2, "from 1 to 2, not 3"},
      {"M not a number", game(1), "1", game(0), "two", 4, 2, "not two"},
      {"a short source", dir / "SHORT.DBS", "1", game(0), "1", 4, 1, "too short"},
      {"a short target", game(1), "1", dir / "SHORT.DBS", "1", 4, 1, "SHORT.DBS"},
      {"a missing source", dir / "NONE.DBS", "1", game(0), "1", 4, 1, "NONE.DBS"},
  };
  const Bytes target = readFileBytes(game(0));
  const Bytes shortFile = readFileBytes(dir / "SHORT.DBS");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(copy(c.source, c.n, c.target, c.m, {c.partySize, true, false}), c.status);
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    EXPECT_EQ(readFileBytes(game(0)), target);
    EXPECT_EQ(readFileBytes(dir / "SHORT.DBS"), shortFile);
    // No folder at all means that the refusal came before any backup was made, not only before the
    // target was written.
    EXPECT_FALSE(fs::exists(dir / "V7BACKUP"));
  }
}

TEST_F(CharacterCopyTest, ADryRunNamesTheFieldsAndWritesNothing) {
  const Bytes target = readFileBytes(game(0));
  std::ostringstream out;
  EXPECT_EQ(copyCharacterCommand(game(1).string(), "1", game(0).string(), "1", {4, true, true}, out, err), 0);
  // rfind() with position 0 matches only at the very start, so this is a prefix test; the new name
  // and further fields may follow.
  EXPECT_EQ(out.str().rfind("Character 1: Name: Brannoc -> ", 0), 0u) << out.str();
  EXPECT_EQ(readFileBytes(game(0)), target);
  EXPECT_FALSE(fs::exists(dir / "V7BACKUP"));
}

// Both games are read through the file calls: a read of either party that fails stops
// the copy with the reason, and the target is left as it was, with no copy made of it.
TEST_F(CharacterCopyTest, AFailingReadOfEitherPartyWritesNothing) {
  using Call = test_support::FaultyFileCalls::Call;
  const Bytes target = readFileBytes(game(0));
  for (const std::string name : {"QUEST2.DBS", "GAME1.DBS"}) {
    SCOPED_TRACE(name);
    // New calls for each round, so that one file fails at a time: first the source, then the
    // target.
    test_support::FaultyFileCalls calls;
    calls.failCall(Call::kPread, EIO, name);
    std::ostringstream out;
    // This test calls the command directly, not through copy(), so it has to empty err itself.
    err.str("");
    EXPECT_EQ(copyCharacterCommand(game(1).string(), "1", game(0).string(), "2", {}, out, err, calls), 1);
    EXPECT_NE(err.str().find("cannot read"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find(name), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(readFileBytes(game(0)), target);
    EXPECT_FALSE(fs::exists(dir / "V7BACKUP"));
  }
}

}  // namespace
}  // namespace app
