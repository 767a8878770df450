// The save-file list on real directories: which files qualify in each mode, under which
// names, in which order, and which directory is searched.
#include "chooser/save_file_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "support/temp_dir.h"

namespace chooser {
namespace {

namespace fs = std::filesystem;

void touch(const fs::path& file) { std::ofstream(file) << "x"; }

std::vector<std::string> listedNames(const SaveFileNames& names) {
  std::vector<std::string> listed;
  for (const auto& name : names) listed.push_back(name.listedName);
  return listed;
}

class SaveFileListTest : public ::testing::Test {
 protected:
  // The names are joined to whatever dir holds at the time, so a test that points dir at another
  // directory must do so before calling this.
  void make(std::initializer_list<const char*> names) {
    for (const char* name : names) touch(dir / name);
  }
  std::vector<std::string> listed(std::string_view mask) { return listedNames(listSaveFiles(dir, mask)); }

  test_support::TempDir temp{"savelist"};
  // Members are initialised in declaration order, so temp must stay above dir. The listing helpers
  // read dir and not temp, which lets a test switch directories between cases.
  fs::path dir = temp.path();
};

TEST_F(SaveFileListTest, TheGameFilesAreLeftOutInEitherCase) {
  struct Case {
    const char* what;
    // An initializer_list does not own its strings' array. The array lives as long as cases
    // because each Case is brace-initialised in place; a list copied out of it would not keep the
    // array alive.
    std::initializer_list<const char*> files;
  };
  const Case cases[] = {
      {"upper case", {"GAME1.DBS", "SCENARIO.DBS", "MSG.DBS", "PCFILE.DBS", "ORIG.DBS", "NEWGAME.DBS"}},
      {"lower case", {"GAME1.DBS", "scenario.dbs", "msg.dbs", "pcfile.dbs", "orig.dbs", "newgame.dbs"}},
      {"mixed case", {"game1.dbs", "Scenario.Dbs", "MSG.dbs", "PcFile.DBS", "orig.DBS", "NewGame.dbs"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own directory, since files left from the previous spelling would add rows
    // to both listings.
    const test_support::TempDir caseDir("savelist");
    dir = caseDir.path();
    make(c.files);
    EXPECT_EQ(listed("*.dbs"), std::vector<std::string>{"GAME1.DBS"});
    EXPECT_EQ(listed("*.*"), (std::vector<std::string>{"GAME1.DBS", "MSG.DBS", "NEWGAME.DBS", "ORIG.DBS",
                                                       "PCFILE.DBS", "SCENARIO.DBS"}));
  }
}

TEST_F(SaveFileListTest, EveryFileIsListedInAllFilesMode) {
  make({"README", "GAME1.DBS", "notes.txt", "ItemOthr.DB", "TRAILING."});
  EXPECT_EQ(listed("*.*"),
            (std::vector<std::string>{"GAME1.DBS", "ITEMOTHR.DB", "NOTES.TXT", "README", "TRAILING."}));
  // ItemOthr.DB stays out here because its extension is one letter short of the mask's.
  EXPECT_EQ(listed("*.dbs"), std::vector<std::string>{"GAME1.DBS"});
}

TEST_F(SaveFileListTest, NamesSortByCharacterCodes) {
  // The point (46) is below the digits (48-57), the digits below the letters, "_" (95)
  // above the capitals; a name that begins a longer one sorts first.
  make({"GAME10.DBS", "_LAST.DBS", "BA.DBS", "GAME1.DBS", "b.dbs", "9LIVES.DBS", "GAME2.DBS"});
  // Sorting goes by the capitalised name: "b.dbs" counts as B (66) and so precedes "_" (95), while
  // its own "b" (98) would follow it. GAME10 comes before GAME2 because "1" is compared with "2"
  // and the length plays no part.
  EXPECT_EQ(listed("*.dbs"), (std::vector<std::string>{"9LIVES.DBS", "B.DBS", "BA.DBS", "GAME1.DBS",
                                                       "GAME10.DBS", "GAME2.DBS", "_LAST.DBS"}));
}

TEST_F(SaveFileListTest, ListedInUpperCaseAndOpenedByTheRealName) {
  // These must be two separate files, so the test needs a file system that tells case apart.
  make({"camp3.dbs", "CAMP3.DBS"});
  const SaveFileNames names = listSaveFiles(dir, "*.dbs");
  ASSERT_EQ(names.size(), 2u);
  // The pair holds the listed name first and the real name second. The file already spelled in
  // capitals keeps its name although the other was created first.
  EXPECT_EQ(names[0], (console::FoundFile{"CAMP3.DBS", "CAMP3.DBS"}));
  EXPECT_EQ(names[1], (console::FoundFile{"CAMP3~1.DBS", "camp3.dbs"})) << "the look-alike is numbered";
}

// Every row of the chooser names one file, as DOS listed long names: look-alikes get
// numbered short forms in list order, a name DOS could show as it is keeps it.
TEST_F(SaveFileListTest, NamesThatWouldShowAlikeGetNumberedShortForms) {
  using Listed = std::vector<console::FoundFile>;
  struct Case {
    const char* what;
    std::initializer_list<const char*> files;
    Listed listed;
  };
  // A short form is the first six characters without blanks, then "~" and a number: "my long save
  // game" gives MYLONG~1. A number whose short form is already a real file's name is passed over,
  // so beside CAMPAI~1.DBS the long names start at ~2. Rows keep the order of the full names,
  // which is why CAMPAI~1.DBS comes last there: "G" (71) in CAMPAIGN_ALPHA is below "~" (126).
  // Names that look equal in capitals are ordered by their real bytes, "GAME1", "Game1", "game1".
  const Case cases[] = {
      {"two long names", {"campaign_beta.dbs", "campaign_alpha.dbs"},
       {{"CAMPAI~1.DBS", "campaign_alpha.dbs"}, {"CAMPAI~2.DBS", "campaign_beta.dbs"}}},
      {"names that differ in case", {"game1.dbs", "GAME1.DBS"},
       {{"GAME1.DBS", "GAME1.DBS"}, {"GAME1~1.DBS", "game1.dbs"}}},
      {"three spellings of one name", {"game1.DBS", "Game1.dbs", "GAME1.DBS"},
       {{"GAME1.DBS", "GAME1.DBS"}, {"GAME1~1.DBS", "Game1.dbs"}, {"GAME1~2.DBS", "game1.DBS"}}},
      {"an 8.3 name beside a long one", {"campaign_alpha.dbs", "CAMPAIGN.DBS"},
       {{"CAMPAIGN.DBS", "CAMPAIGN.DBS"}, {"CAMPAI~1.DBS", "campaign_alpha.dbs"}}},
      {"a short form another file has", {"CAMPAI~1.DBS", "campaign_alpha.dbs", "campaign_beta.dbs"},
       {{"CAMPAI~2.DBS", "campaign_alpha.dbs"}, {"CAMPAI~3.DBS", "campaign_beta.dbs"}, {"CAMPAI~1.DBS", "CAMPAI~1.DBS"}}},
      {"names with blanks", {"my long save name.dbs", "my long save game.dbs"},
       {{"MYLONG~1.DBS", "my long save game.dbs"}, {"MYLONG~2.DBS", "my long save name.dbs"}}},
      {"names shown as ?", {"\xFF.dbs", "\xFE.dbs"}, {{"?~1.DBS", "\xFE.dbs"}, {"?~2.DBS", "\xFF.dbs"}}},
      {"a long name alone keeps its name", {"campaign_alpha.dbs", "GAME1.DBS"},
       {{"CAMPAIGN_ALPHA.DBS", "campaign_alpha.dbs"}, {"GAME1.DBS", "GAME1.DBS"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const test_support::TempDir caseDir("savelist");
    dir = caseDir.path();
    make(c.files);
    // The whole vectors are compared, so a row in the wrong place fails as well as a wrong name.
    EXPECT_EQ(listSaveFiles(dir, "*.dbs"), c.listed);
  }
}

TEST_F(SaveFileListTest, TenLookAlikesAndMoreStillFitEightCharacters) {
  // Starting at 100 keeps every number at three digits, so text order equals creation order and
  // row i is file 100 + i.
  for (int i = 0; i < 12; ++i) touch(dir / ("longname" + std::to_string(100 + i) + ".dbs"));
  const SaveFileNames names = listSaveFiles(dir, "*.dbs");
  ASSERT_EQ(names.size(), 12u);
  EXPECT_EQ(names[0].listedName, "LONGNA~1.DBS");
  EXPECT_EQ(names[8].listedName, "LONGNA~9.DBS");
  // Six letters, "~" and one digit fill the eight characters. The tenth number needs two digits,
  // so the stem gives up a letter and becomes LONGN.
  EXPECT_EQ(names[9].listedName, "LONGN~10.DBS");
  EXPECT_EQ(names[11], (console::FoundFile{"LONGN~12.DBS", "longname111.dbs"}));
}

TEST_F(SaveFileListTest, HiddenFilesAndDirectoriesAreSkippedReadOnlyFilesListed) {
  make({".HIDDEN.DBS", ".profile", "LOCKED.DBS", "GAME1.DBS"});
  fs::permissions(dir / "LOCKED.DBS", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The directory's name fits "*.dbs", so only its being a directory can keep it out; PLAIN does
  // the same for "*.*".
  fs::create_directory(dir / "SUBDIR.DBS");
  fs::create_directory(dir / "PLAIN");
  EXPECT_EQ(listed("*.dbs"), (std::vector<std::string>{"GAME1.DBS", "LOCKED.DBS"}));
  EXPECT_EQ(listed("*.*"), (std::vector<std::string>{"GAME1.DBS", "LOCKED.DBS"}));
}

TEST_F(SaveFileListTest, NothingQualifyingGivesAnEmptyList) {
  EXPECT_TRUE(listed("*.dbs").empty()) << "an empty directory";
  make({"SCENARIO.DBS", "MSG.DBS", "notes.txt"});
  EXPECT_TRUE(listed("*.dbs").empty()) << "only excluded files and others";
  // The same three files do appear under "*.*", which shows that the empty result above came from
  // the mask and the exclusions.
  EXPECT_EQ(listed("*.*").size(), 3u);
}

// The 500 names of the DOS program were its memory's limit: every name is listed.
TEST_F(SaveFileListTest, PastFiveHundredEveryNameIsListed) {
  // The zero-padded number makes text order equal numeric order, so row 500 must be G500. Each
  // name takes nine bytes with its terminator.
  for (int i = 0; i < 520; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "G%03d.DBS", 519 - i);  // created in reverse order
    touch(dir / name);
  }
  const std::vector<std::string> names = listed("*.dbs");
  ASSERT_EQ(names.size(), 520u);
  EXPECT_EQ(names.front(), "G000.DBS");
  EXPECT_EQ(names[500], "G500.DBS");
  EXPECT_EQ(names.back(), "G519.DBS");
}

// The save path is a directory within the current one, found whatever its case; no way
// out, by ".." or by a link, lists or opens anything outside.
class SaveDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The working directory belongs to the whole process, so it is saved before being changed. The
    // relative paths further down work only after the switch to cwd.
    previous = fs::current_path();
    fs::create_directories(temp / "cwd");
    fs::create_directories(temp / "elsewhere");
    touch(temp / "OUT.DBS");
    touch(temp / "elsewhere" / "AWAY.DBS");
    fs::current_path(temp / "cwd");
    fs::create_directories("Saves/Old");
    touch("Saves/GAME1.DBS");
    touch("Saves/Old/GAME9.DBS");
    touch("HERE.DBS");
    touch("afile");
    // A link's relative target is resolved from the directory holding the link, so this one leads
    // to the sibling of cwd, and inlink to a directory inside it.
    fs::create_directory_symlink("../elsewhere", "outlink");
    fs::create_directory_symlink("Saves", "inlink");
  }
  // This runs before the fixture's members are destroyed, so the process has left the temporary
  // directory by the time temp goes. Without it, later tests would start from there.
  void TearDown() override { fs::current_path(previous); }

  test_support::TempDir temp{"savedir"};
  fs::path previous;
};

TEST_F(SaveDirectoryTest, TheSavePathNamesADirectoryWithinTheCurrentOne) {
  struct Case {
    const char* savePath;
    std::vector<std::string> listed;
  };
  // The directories outside hold OUT.DBS and AWAY.DBS, so a path wrongly followed there would show
  // a name instead of an empty list. Climbing is judged by where it ends: "Saves\.." comes back to
  // the current directory and is allowed, one more ".." is not.
  const Case cases[] = {
      {"", {"HERE.DBS"}},
      {"Saves", {"GAME1.DBS"}},
      {"SAVES", {"GAME1.DBS"}},
      {"saves\\old", {"GAME9.DBS"}},
      {"SAVES\\OLD\\", {"GAME9.DBS"}},
      {"missing", {}},
      {"afile", {}},
      {"C:\\SAVES", {}},
      {"\\SAVES", {}},
      {"/tmp", {}},
      {"..", {}},
      {"Saves\\..\\..", {}},
      {"sub/../..", {}},
      {"../../../../etc", {}},
      {"..\\elsewhere", {}},
      {"outlink", {}},
      {"Saves\\..", {"HERE.DBS"}},
      {"Saves/Old/../..", {"HERE.DBS"}},
      {"inlink", {"GAME1.DBS"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("savePath \"") + c.savePath + "\"");
    app::EditorState state;
    state.savedGame.savePath = c.savePath;
    EXPECT_EQ(listedNames(buildSaveFileList(state)), c.listed);
  }
  app::EditorState full;
  // A full path is accepted when it leads into the current directory, unlike "/tmp" above.
  full.savedGame.savePath = (fs::current_path() / "Saves").string();
  EXPECT_EQ(listedNames(buildSaveFileList(full)), std::vector<std::string>{"GAME1.DBS"})
      << "a full path to a directory within";
}

// The load after N, by # or F, opens nothing outside either: not even a file whose name
// the user typed.
TEST_F(SaveDirectoryTest, TheLoadPathKeepsToTheCurrentDirectory) {
  struct Case {
    const char* savePath;
    const char* file;
  };
  // Each row leads to a file that SetUp created, so the refusal cannot come from a missing file.
  // In the last row the save path is fine and the typed name does the climbing.
  const Case outside[] = {
      {"..", "OUT.DBS"}, {"Saves\\..\\..", "OUT.DBS"}, {"..\\elsewhere", "AWAY.DBS"},
      {"outlink", "AWAY.DBS"}, {"Saves", "..\\..\\OUT.DBS"},
  };
  for (const Case& c : outside) {
    SCOPED_TRACE(std::string(c.savePath) + " + " + c.file);
    app::EditorState state;
    state.savedGame.savePath = c.savePath;
    app::setSaveFileName(state, c.file);
    EXPECT_THROW(state.savedGame.namedPath(), console::FileError);
    EXPECT_THROW(app::loadCharacters(state), console::FileError);
    // A refused load must leave no save file open in the state.
    EXPECT_FALSE(state.savedGame.saveFile);
  }
  app::EditorState inside;
  inside.savedGame.savePath = "inlink";
  app::setSaveFileName(inside, "game1.dbs");
  // The typed name is replaced by the file's real spelling, while the link stays in the path as
  // given.
  EXPECT_EQ(inside.savedGame.namedPath(), fs::path("inlink/GAME1.DBS"));
}

}  // namespace
}  // namespace chooser
