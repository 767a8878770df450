// The report and difference commands of the real binary: no terminal needed, output on
// stdout, and the exit status scripts read (0 equal, 1 different, 2 trouble, like cmp).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "data/item_database.h"
#include "sample_game.h"
#include "support/editor_run.h"

namespace e2e {
namespace {

TEST(PartyReportCommand, PrintsWithoutATerminal) {
  SampleGame game;
  const CommandRun text = runCommandLine(game.dir(), "--print game1.dbs");
  EXPECT_EQ(text.status, 0);
  EXPECT_EQ(text.out.rfind("Saved game: game1.dbs\nParty size: 4\n", 0), 0u) << text.out.substr(0, 80);
  EXPECT_NE(text.out.find("Character 4 of 4"), std::string::npos);

  const CommandRun json = runCommandLine(game.dir(), "--print --json --party 2 QUEST2.DBS");
  EXPECT_EQ(json.status, 0);
  EXPECT_NE(json.out.find("\"partySize\": 2"), std::string::npos) << json.out.substr(0, 200);
}

// A party of 2 read as 4: the two records before it are no characters, and standard
// error says which size fits, with the report still printed; at that size it says nothing.
TEST(PartyReportCommand, SuggestsThePartySizeThatFits) {
  SampleGame game;
  auto bytes = readFileBytes(game.gameFile(0));
  bytes[recordOffset(bytes.size(), 1) + 567] = 40;  // race
  bytes[recordOffset(bytes.size(), 2) + 569] = 99;  // class
  writeFileBytes(game.gameFile(0), bytes);
  const CommandRun four = runCommandLine(game.dir(), "--print GAME1.DBS");
  EXPECT_EQ(four.status, 0);
  EXPECT_EQ(four.err, "v7edit: Records 1-2 do not look like characters: a party of 2? Try --party 2\n");
  EXPECT_NE(four.out.find("Character 4 of 4"), std::string::npos);
  const CommandRun json = runCommandLine(game.dir(), "--print --json GAME1.DBS");
  EXPECT_EQ(json.err, four.err);
  EXPECT_EQ(json.out.front(), '{') << "standard output stays one document";
  const CommandRun two = runCommandLine(game.dir(), "--print --party 2 GAME1.DBS");
  EXPECT_EQ(two.status, 0);
  EXPECT_EQ(two.err, "");
}

TEST(PartyReportCommand, DiffExitsLikeCmp) {
  SampleGame game;
  std::filesystem::copy_file(game.gameFile(0), game.dir() / "BEFORE.DBS");
  EXPECT_EQ(runCommandLine(game.dir(), "--diff BEFORE.DBS GAME1.DBS").status, 0);

  auto bytes = readFileBytes(game.gameFile(0));
  bytes[recordOffset(bytes.size(), 3) + 24] = 77;  // hit points of character 3
  bytes[recordOffset(bytes.size(), 3) + 25] = 0;
  writeFileBytes(game.gameFile(0), bytes);
  const CommandRun changed = runCommandLine(game.dir(), "--diff BEFORE.DBS GAME1.DBS");
  EXPECT_EQ(changed.status, 1);
  EXPECT_NE(changed.out.find("Character 3: Hit points: "), std::string::npos) << changed.out;
  EXPECT_NE(changed.out.find(" -> 77/"), std::string::npos) << changed.out;
  EXPECT_EQ(std::count(changed.out.begin(), changed.out.end(), '\n'), 1) << changed.out;

  EXPECT_EQ(changed.err, "");
  EXPECT_EQ(runCommandLine(game.dir(), "--diff BEFORE.DBS MISSING.DBS").status, 2);
  EXPECT_EQ(runCommandLine(game.dir(), "--diff BEFORE.DBS").status, 2);
  EXPECT_EQ(runCommandLine(game.dir(), "--print --party 5 GAME1.DBS").status, 2);
  EXPECT_EQ(runCommandLine(game.dir(), "--print MISSING.DBS").status, 1);
}

// The parties decide the status; bytes that differ before them are told on stderr, each
// byte one file has and the other lacks counting as one.
TEST(PartyReportCommand, DiffTellsOfBytesThatDifferOutsideTheParty) {
  using test_support::Bytes;
  SampleGame game;
  const auto original = readFileBytes(game.gameFile(0));
  const Bytes party(original.end() - 4 * 584, original.end());
  const auto gameWith = [&](const std::string& name, Bytes leading) {
    leading.insert(leading.end(), party.begin(), party.end());
    writeFileBytes(game.dir() / name, leading);
  };
  gameWith("A.DBS", Bytes(10, 0));
  gameWith("B.DBS", {0, 0, 0, 5, 0, 0, 0, 0, 0, 9});
  gameWith("C.DBS", Bytes(12, 0));
  gameWith("D.DBS", Bytes(11, 0));
  struct Case {
    const char* args;
    const char* err;
  };
  const Case cases[] = {
      {"--diff A.DBS A.DBS", ""},
      {"--diff A.DBS B.DBS", "v7edit: outside the party, 2 other bytes differ\n"},
      {"--diff A.DBS C.DBS", "v7edit: outside the party, 2 other bytes differ\n"},
      {"--diff D.DBS A.DBS", "v7edit: outside the party, 1 other byte differs\n"},
      {"--diff --party 2 A.DBS A.DBS", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const CommandRun run = runCommandLine(game.dir(), c.args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
  // With a party of 3 the first character is outside it: its one changed byte is told.
  auto edited = readFileBytes(game.dir() / "A.DBS");
  edited[10 + 24] ^= 0x40;  // character 1's hit points
  writeFileBytes(game.dir() / "E.DBS", edited);
  const CommandRun three = runCommandLine(game.dir(), "--diff --party 3 A.DBS E.DBS");
  EXPECT_EQ(three.status, 0);
  EXPECT_EQ(three.err, "v7edit: outside the party, 1 other byte differs\n");
  const CommandRun four = runCommandLine(game.dir(), "--diff A.DBS E.DBS");
  EXPECT_EQ(four.status, 1);
  EXPECT_EQ(four.err, "");
}

// "--party=N" is "--party N" for each command; an option that takes no value refuses one.
TEST(PartyReportCommand, TakesThePartySizeJoinedByAnEqualsSign) {
  SampleGame game;
  std::filesystem::copy_file(game.gameFile(0), game.dir() / "BEFORE.DBS");
  auto bytes = readFileBytes(game.gameFile(0));
  bytes[recordOffset(bytes.size(), 1) + 24] = 77;  // hit points of character 1, outside a party of 3
  writeFileBytes(game.gameFile(0), bytes);
  struct Case {
    const char* args;
    int status;
    const char* shown;  // at the start of stdout
  };
  const Case cases[] = {
      {"--print --party=2 GAME1.DBS", 0, "Saved game: GAME1.DBS\nParty size: 2\n"},
      {"--party=1 --print --json GAME1.DBS", 0, "{"},
      {"--diff --party=3 BEFORE.DBS GAME1.DBS", 0, ""},
      {"--diff --party=4 BEFORE.DBS GAME1.DBS", 1, "Character 1: Hit points: "},
      {"--print --party= GAME1.DBS", 2, ""},
      {"--print --party=5 GAME1.DBS", 2, ""},
      {"--print=yes GAME1.DBS", 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const CommandRun run = runCommandLine(game.dir(), c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out.rfind(c.shown, 0), 0u) << run.out.substr(0, 80);
  }
  EXPECT_NE(runCommandLine(game.dir(), "--party=1 --print --json GAME1.DBS").out.find("\"partySize\": 1"),
            std::string::npos);
}

// The item names are those the full screen would show: SCENARIO.DBS of the current
// directory, else the one beside the saved game.
TEST(PartyReportCommand, ReadsTheItemNamesWhereTheEditorDoes) {
  namespace fs = std::filesystem;
  SampleGame game;
  const fs::path top = game.dir() / "top";
  const fs::path elsewhere = top / "elsewhere";
  fs::create_directories(elsewhere);
  fs::copy_file(game.gameFile(0), elsewhere / "GAME1.DBS");
  auto scenario = readFileBytes(game.dir() / "SCENARIO.DBS");
  const std::string otherName = "Other Blade         ";
  std::copy(otherName.begin(), otherName.end(),
            scenario.begin() + data::kItemTableOffset + sample::item::kGreatblade * data::kItemRecordSize);
  writeFileBytes(elsewhere / "SCENARIO.DBS", scenario);

  const std::string sampleName = sample::itemName(sample::item::kGreatblade);
  const CommandRun fromTheGames = runCommandLine(game.dir(), "--print top/elsewhere/GAME1.DBS");
  EXPECT_EQ(fromTheGames.status, 0);
  EXPECT_NE(fromTheGames.out.find(sampleName), std::string::npos);
  EXPECT_EQ(fromTheGames.out.find("Other Blade"), std::string::npos);

  const CommandRun besideTheGame = runCommandLine(top, "--print elsewhere/GAME1.DBS");
  EXPECT_EQ(besideTheGame.status, 0);
  EXPECT_NE(besideTheGame.out.find("Other Blade"), std::string::npos);
}

}  // namespace
}  // namespace e2e
