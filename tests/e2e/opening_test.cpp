// Opening what the user names, from the shell: a party size on the command line, the
// item databases beside a saved game in another directory, and the game's own files,
// which open to be looked at but are never written.
#include <vterm.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/editor_run.h"
#include "sample_game.h"

namespace e2e {
namespace {

TEST(Opening, APartySizeOnTheCommandLineOpensASmallerParty) {
  for (const std::vector<std::string>& option : {std::vector<std::string>{"--party", "2"},
                                                 std::vector<std::string>{"--party=2"}}) {
    SCOPED_TRACE(option.front());
    SampleGame game;
    const auto party = readFileBytes(game.gameFile(2));
    writeFileBytes(game.dir() / "TWO.DBS", std::vector<unsigned char>(party.end() - 2 * kRecordSize, party.end()));
    std::vector<std::string> args = option;
    args.push_back("TWO.DBS");
    TerminalSession session(editorOptions(game.dir(), args));
    ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();
    EXPECT_TRUE(session.rowText(1).starts_with("[1/2] " + sample::character(2, 3).name())) << session.dump();
    session.send("++");
    ASSERT_TRUE(waitForSheet(session, 2)) << session.dump();
    EXPECT_TRUE(session.rowText(1).starts_with("[2/2] " + sample::character(2, 4).name())) << session.dump();
    EXPECT_TRUE(quitWithoutSaving(session));
  }
}

// Started from a directory without the game's databases, the editor reads them from
// beside the saved game and says where they came from.
TEST(Opening, FromAnotherDirectoryTheItemsAreNamed) {
  SampleGame game;
  TempDir elsewhere{"here"};
  TerminalSession session(editorOptions(elsewhere.path(), {game.gameFile(0).string()}));
  ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();
  EXPECT_TRUE(session.trimmedRow(25).starts_with("No SCENARIO.DBS here: the item databases come from \"" +
                                                 game.dir().string().substr(0, 20)))
      << session.dump();
  session.send("\t");
  ASSERT_TRUE(session.waitFor([&] { return session.rowText(2).starts_with("∩«Primary"); })) << session.dump();
  EXPECT_NE(session.rowText(3).find(sample::itemName(sample::item::kGreatblade)), std::string::npos)
      << session.dump();
  session.send("\t");
  ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();
  quitWithoutSaving(session);
}

// SCENARIO.DBS taken for a saved game, named or picked in the "*.*" list: its bytes
// are shown as a party, and neither S nor X writes an edit into it.
TEST(Opening, TheGamesItemDatabaseIsNeverWrittenAsASavedGame) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* pick;  // keys on the sheet that open it, after the first sheet
  };
  const Case cases[] = {
      {"named", {"SCENARIO.DBS"}, ""},
      {"picked after F", {"GAME1.DBS"}, "F"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SampleGame game;
    const std::filesystem::path scenario = game.dir() / "SCENARIO.DBS";
    const auto original = readFileBytes(scenario);
    TerminalSession session(editorOptions(game.dir(), c.args));
    ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();
    if (*c.pick != '\0') {
      session.send(c.pick);
      ASSERT_TRUE(session.waitForText("GAME1   .DBS")) << session.dump();
      session.send("\t");
      ASSERT_TRUE(session.waitForText("SCENARIO.DBS")) << session.dump();
      session.pressKey(VTERM_KEY_END);
      session.send("\r");
      ASSERT_TRUE(session.waitFor([&] { return session.rowText(1).find("Saved Game:SCENARIO.DBS") != std::string::npos; }))
          << session.dump();
    }
    EXPECT_NE(session.trimmedRow(25).find("\"SCENARIO.DBS\" is a data file, not a saved game: read-only."),
              std::string::npos)
        << session.dump();
    ASSERT_TRUE(typeHitPoints(session, 123));
    for (const char* key : {"S", "X"}) {
      SCOPED_TRACE(key);
      session.send("\x1b");
      ASSERT_TRUE(session.waitFor([&] { return saveMenuShown(session); })) << session.dump();
      session.send(key);
      ASSERT_TRUE(session.waitForText("is read-only")) << session.dump();
      EXPECT_TRUE(session.running());
      session.send(" ");
      ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();
    }
    EXPECT_EQ(readFileBytes(scenario), original);
    EXPECT_EQ(session.rowText(1, 15, 47), "read-only Saved Game:SCENARIO.DBS") << "said for as long as it is open";
    EXPECT_TRUE(quitWithoutSaving(session));
    EXPECT_EQ(readFileBytes(scenario), original);
  }
}

// A file picked at start-up that cannot be loaded says why, and the list is there for
// another pick.
TEST(Opening, APickAtStartUpThatCannotBeLoadedLeadsBackToTheList) {
  SampleGame game;
  writeFileBytes(game.dir() / "AAA.DBS", std::vector<unsigned char>(100, 7));
  TerminalSession session(editorOptions(game.dir(), {}));
  ASSERT_TRUE(session.waitForText("AAA     .DBS")) << session.dump();
  session.send("\r");
  ASSERT_TRUE(session.waitFor([&] { return session.rowText(23).starts_with("Not loaded: \"AAA.DBS\" is too short"); }))
      << session.dump();
  EXPECT_TRUE(session.running());
  session.pressKey(VTERM_KEY_DOWN);  // CAMP3.DBS
  session.send("\r");
  ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();
  EXPECT_EQ(session.rowText(1, 25, 44), "Saved Game:CAMP3.DBS");
  EXPECT_TRUE(quitWithoutSaving(session));
}

}  // namespace
}  // namespace e2e
