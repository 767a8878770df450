// Writing the sample game where one may already be: the build does it on every run, so
// files that are there, edited by the user or not, must come through untouched.
#include "sample_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using test_support::Bytes;
using test_support::readFileBytes;
using test_support::writeFileBytes;

// Maps the name of each regular file directly in dir to its bytes, so a test can compare two
// directories in one step. is_regular_file follows links, hence the second check: a link to a file
// would otherwise count as a file of its own.
std::map<std::string, Bytes> regularFilesIn(const fs::path& dir) {
  std::map<std::string, Bytes> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.is_regular_file() && !entry.is_symlink()) {
      files[entry.path().filename().string()] = readFileBytes(entry.path());
    }
  }
  return files;
}

TEST(MissingSampleFiles, IntoANewDirectoryWritesTheWholeSampleGame) {
  test_support::TempDir root("sample");
  sample::writeSampleGame(root / "full");
  // Neither new nor sample exists yet, so the call has to create both levels before it can write.
  const std::vector<std::string> written = sample::writeMissingSampleFiles(root / "new" / "sample");
  const auto expected = regularFilesIn(root / "full");
  EXPECT_EQ(regularFilesIn(root / "new" / "sample"), expected);
  EXPECT_EQ(written.size(), expected.size());
}

TEST(MissingSampleFiles, KeepEverythingAlreadyThere) {
  test_support::TempDir root("sample");
  sample::writeSampleGame(root / "full");
  const fs::path dir = root / "mine";
  fs::create_directories(dir);
  const Bytes edited = {'e', 'd', 'i', 't', 'e', 'd'};
  writeFileBytes(dir / "GAME1.DBS", edited);
  fs::create_directory(dir / "SCENARIO.DBS");
  // The target does not exist, so a check that follows the link would call the name free, and a
  // plain open for writing could create the target.
  fs::create_symlink(root / "nowhere", dir / "ItemOthr.DB");

  std::vector<std::string> written = sample::writeMissingSampleFiles(dir);
  std::sort(written.begin(), written.end());
  const std::vector<std::string> kept = {"GAME1.DBS", "ItemOthr.DB", "SCENARIO.DBS"};
  for (const std::string& name : kept) {
    SCOPED_TRACE(name);
    EXPECT_EQ(std::count(written.begin(), written.end(), name), 0);
  }
  EXPECT_EQ(readFileBytes(dir / "GAME1.DBS"), edited);
  EXPECT_TRUE(fs::is_directory(dir / "SCENARIO.DBS"));
  EXPECT_TRUE(fs::is_symlink(dir / "ItemOthr.DB"));
  EXPECT_FALSE(fs::exists(root / "nowhere")) << "written through the dangling link";
  // A taken name must not stop the rest: this file was missing and has to arrive complete.
  EXPECT_EQ(readFileBytes(dir / "QUEST2.DBS"), readFileBytes(root / "full" / "QUEST2.DBS"));

  // Run again, as the next build does: nothing more to write, nothing changed.
  const auto before = regularFilesIn(dir);
  EXPECT_TRUE(sample::writeMissingSampleFiles(dir).empty());
  EXPECT_EQ(regularFilesIn(dir), before);
}

}  // namespace
