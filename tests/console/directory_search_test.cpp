// Directory search: the DOS wildcard rule and which directory entries a search finds,
// under which names.
#include "console/directory_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "support/temp_dir.h"

namespace console {
namespace {

namespace fs = std::filesystem;

TEST(DirectorySearch, WildcardsFollowTheDosRule) {
  struct Case {
    const char* name;
    const char* mask;
    bool match;
  };
  const Case cases[] = {
      // "*.*" is every name, with or without an extension.
      {"README", "*.*", true},
      {"GAME1.DBS", "*.*", true},
      {"GAME.", "*.*", true},
      {"a.b.c", "*.*", true},
      // "*.dbs" is the extension DBS in any case, and nothing else.
      {"GAME1.DBS", "*.dbs", true},
      {"camp3.dbs", "*.dbs", true},
      {"Camp3.Dbs", "*.DBS", true},
      {"game.dbsx", "*.dbs", false},
      {"dbs", "*.dbs", false},
      {"GAME1.DBS.BAK", "*.dbs", false},
      {"old.save.dbs", "*.dbs", true},
      // "?" is exactly one character; a mask without a point is the whole name.
      {"A.DB", "?.DB", true},
      {"AB.DB", "?.DB", false},
      {"GAME1.DBS", "GAME?.DBS", true},
      {"GAME10.DBS", "GAME?.DBS", false},
      {"x", "*", true},
      {"README", "read*", true},
      {"README", "*.DBS", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " ~ " + c.mask);
    EXPECT_EQ(matchesWildcard(c.name, c.mask), c.match);
  }
}

std::vector<FoundFile> sorted(std::vector<FoundFile> found) {
  std::sort(found.begin(), found.end(),
            [](const FoundFile& a, const FoundFile& b) { return a.diskName < b.diskName; });
  return found;
}

TEST(DirectorySearch, FindsFilesUnderTheirListedAndRealNames) {
  const test_support::TempDir temp("dirsearch");
  const fs::path dir = temp.path();
  std::ofstream(dir / "GAME1.DBS") << "x";
  std::ofstream(dir / "camp3.dbs") << "x";
  std::ofstream(dir / "Locked.Dbs") << "x";
  fs::permissions(dir / "Locked.Dbs", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  std::ofstream(dir / "notes.txt") << "x";
  fs::create_directory(dir / "FOLDER.DBS");
  fs::create_symlink(dir / "GAME1.DBS", dir / "link.dbs");
  fs::create_directory_symlink(dir / "FOLDER.DBS", dir / "DIRLINK.DBS");
  fs::create_symlink(dir / "gone", dir / "DANGLING.DBS");
  fs::create_symlink(dir / "LOOP.DBS", dir / "LOOP.DBS");  // round in a loop: no file

  const std::vector<FoundFile> expected = {
      {"GAME1.DBS", "GAME1.DBS"},
      {"LOCKED.DBS", "Locked.Dbs"},
      {"CAMP3.DBS", "camp3.dbs"},
      {"LINK.DBS", "link.dbs"},
  };
  EXPECT_EQ(sorted(findFiles(dir, "*.dbs")), expected);
  EXPECT_EQ(findFiles(dir, "*.*").size(), expected.size() + 1);  // notes.txt as well
}

TEST(DirectorySearch, AMissingDirectoryFindsNothing) {
  const test_support::TempDir temp("dirsearch");
  EXPECT_TRUE(findFiles(temp.path() / "nowhere", "*.*").empty());
  std::ofstream(temp.path() / "plain") << "x";
  EXPECT_TRUE(findFiles(temp.path() / "plain", "*.*").empty());  // a file, not a directory
}

}  // namespace
}  // namespace console
