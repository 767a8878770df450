// A kept copy put back over its saved game: the game then holds the copy's bytes with
// its own permissions, the game as it stood is kept first, and a fault at any step up
// to the rename leaves the game as it was and no temporary behind.
#include "data/copy_put_back.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "console/faulty_file_calls.h"
#include "data/save_backup.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace data {
namespace {

namespace fs = std::filesystem;
using test_support::Bytes;
using test_support::patternedBytes;
using test_support::readFileBytes;
using test_support::writeFileBytes;
using Call = test_support::FaultyFileCalls::Call;

// 2026-12-21 00:30:15 UTC.
constexpr std::time_t kTime = 1797813015;

// A saved game and, in V7BACKUP, an older copy of it that differs from it and is
// shorter: a put-back that kept the game's tail or length would show.
class PutBackTest : public ::testing::Test {
 protected:
  PutBackTest() {
    writeFileBytes(game, gameBytes);
    fs::permissions(game, fs::perms(0640));
    fs::create_directory(temp / "V7BACKUP");
    writeFileBytes(copy, copyBytes);
    fs::permissions(copy, fs::perms(0600));
  }

  // The names in the game's folder and in V7BACKUP, hidden ones too.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(temp.path())) {
      found.push_back(fs::relative(entry.path(), temp.path()).string());
    }
    std::sort(found.begin(), found.end());
    return found;
  }
  std::vector<std::string> namesWith(const std::string& kept) const {
    std::vector<std::string> found = {"GAME1.DBS", "V7BACKUP", "V7BACKUP/GAME1.DBS.20261220-120000"};
    if (!kept.empty()) found.push_back("V7BACKUP/" + kept);
    std::sort(found.begin(), found.end());
    return found;
  }
  fs::perms modeOf(const fs::path& path) const { return fs::status(path).permissions(); }

  test_support::TempDir temp{"rst"};
  const fs::path game = temp / "GAME1.DBS";
  const fs::path copy = temp / "V7BACKUP/GAME1.DBS.20261220-120000";
  const Bytes gameBytes = patternedBytes(5336, 1);
  const Bytes copyBytes = patternedBytes(4000, 9);
  const std::string keptName = backupNameFor("GAME1.DBS", backupStampOf(kTime), 1);
  test_support::FaultyFileCalls calls;
};

TEST_F(PutBackTest, TheGameHoldsTheCopysBytesWithItsOwnPermissionsAndWasKeptFirst) {
  const PutBack result = putBackCopy(game, copy, kTime, calls);
  EXPECT_TRUE(result.written);
  EXPECT_EQ(result.problem, "");
  EXPECT_EQ(readFileBytes(game), copyBytes);
  EXPECT_EQ(modeOf(game), fs::perms(0640));
  EXPECT_EQ(result.kept, temp / "V7BACKUP" / keptName);
  EXPECT_EQ(readFileBytes(result.kept), gameBytes);
  EXPECT_EQ(readFileBytes(copy), copyBytes);  // the copy stays
  EXPECT_EQ(names(), namesWith(keptName));    // and no temporary
}

TEST_F(PutBackTest, AGameAlreadyHoldingTheCopyIsNotWrittenNorKept) {
  writeFileBytes(game, copyBytes);
  const auto before = fs::last_write_time(game);
  const PutBack result = putBackCopy(game, copy, kTime, calls);
  EXPECT_FALSE(result.written);
  EXPECT_TRUE(result.kept.empty());
  EXPECT_EQ(fs::last_write_time(game), before);
  EXPECT_EQ(names(), namesWith(""));
}

TEST_F(PutBackTest, AMissingGameComesBackWithTheCopysPermissions) {
  fs::remove(game);
  const PutBack result = putBackCopy(game, copy, kTime, calls);
  EXPECT_TRUE(result.written);
  EXPECT_TRUE(result.kept.empty());
  EXPECT_EQ(readFileBytes(game), copyBytes);
  EXPECT_EQ(modeOf(game), fs::perms(0600));
}

TEST_F(PutBackTest, ALinkNamingTheGameStaysALinkToTheFileThatNowHoldsTheCopy) {
  fs::create_directory(temp / "real");
  const fs::path real = temp / "real/GAME1.DBS";
  fs::rename(game, real);
  fs::create_symlink(real, game);
  putBackCopy(game, copy, kTime, calls);
  EXPECT_TRUE(fs::is_symlink(game));
  EXPECT_EQ(readFileBytes(real), copyBytes);
  EXPECT_EQ(readFileBytes(temp / "V7BACKUP" / keptName), gameBytes);
}

TEST_F(PutBackTest, AFaultAtAnyStepBeforeTheRenameLeavesTheGameAsItWas) {
  struct Case {
    const char* name;
    std::function<void(test_support::FaultyFileCalls&)> fault;
    bool kept;  // the game's copy was made before the fault
  };
  const Case cases[] = {
      {"the copy cannot be read", [](auto& c) { c.failCall(Call::kPread, EIO, "GAME1.DBS.20261220-120000"); }, true},
      {"the game cannot be kept", [](auto& c) { c.failCall(Call::kOpen, ENOSPC, ".tmp"); }, false},
      {"the temporary cannot be made", [](auto& c) { c.failCall(Call::kOpen, EACCES, ".restore"); }, true},
      {"its length cannot be set", [](auto& c) { c.failCall(Call::kFtruncate, EFBIG, ".restore"); }, true},
      {"a write fails", [](auto& c) { c.failCall(Call::kPwrite, EIO, ".restore"); }, true},
      {"a write takes nothing", [](auto& c) { c.failCall(Call::kPwrite, 0, ".restore"); }, true},
      {"the permissions cannot be set", [](auto& c) { c.failCall(Call::kFchmod, EPERM, ".restore"); }, true},
      {"the flush fails", [](auto& c) { c.failCall(Call::kFsync, EIO, ".restore"); }, true},
      {"the close fails", [](auto& c) { c.failCall(Call::kClose, EIO, ".restore"); }, true},
      // The first rename is the game's copy taking its name.
      {"the rename fails", [](auto& c) { c.renameErrors = {0, EXDEV}; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(temp / "V7BACKUP");
    fs::create_directory(temp / "V7BACKUP");
    writeFileBytes(copy, copyBytes);
    writeFileBytes(game, gameBytes);
    test_support::FaultyFileCalls faulty;
    c.fault(faulty);
    EXPECT_THROW(putBackCopy(game, copy, kTime, faulty), console::FileError);
    EXPECT_EQ(readFileBytes(game), gameBytes);
    EXPECT_EQ(modeOf(game), fs::perms(0640));
    EXPECT_EQ(names(), namesWith(c.kept ? keptName : ""));
  }
}

// Writes a byte into the game while its first copy is being flushed, as the game
// saving once at that moment would.
class GameWrittenWhileKept : public console::FileCalls {
 public:
  explicit GameWrittenWhileKept(fs::path game) : game_(std::move(game)) {}
  int open(const char* path, int flags, mode_t mode) override {
    const int fd = FileCalls::open(path, flags, mode);
    if (fd >= 0) paths_[fd] = path;
    return fd;
  }
  int fsync(int fd) override {
    if (paths_[fd].ends_with(".tmp") && !written_) {
      written_ = true;
      Bytes bytes = readFileBytes(game_);
      bytes[10] ^= 0xFF;
      writeFileBytes(game_, bytes);
    }
    return FileCalls::fsync(fd);
  }

 private:
  fs::path game_;
  std::map<int, std::string> paths_;
  bool written_ = false;
};

TEST_F(PutBackTest, AGameWrittenWhileItWasKeptIsNotReplaced) {
  GameWrittenWhileKept writing(game);
  EXPECT_THROW(putBackCopy(game, copy, kTime, writing), console::FileError);
  Bytes written = gameBytes;
  written[10] ^= 0xFF;
  EXPECT_EQ(readFileBytes(game), written);
  EXPECT_EQ(names(), namesWith(keptName));
  // The copy made across the write was made again: it holds the game as it now stands.
  EXPECT_EQ(readFileBytes(temp / "V7BACKUP" / keptName), written);
}

TEST_F(PutBackTest, AFolderThatCannotBeFlushedAfterTheRenameIsSaidWithTheGameReplaced) {
  calls.failCall(Call::kFsync, EIO, temp.path().filename().string());
  const PutBack result = putBackCopy(game, copy, kTime, calls);
  EXPECT_TRUE(result.written);
  EXPECT_NE(result.problem.find("cannot flush the directory"), std::string::npos) << result.problem;
  EXPECT_EQ(readFileBytes(game), copyBytes);
}

TEST(SameFileBytes, TellsEqualFilesFromOnesDifferingInLengthOrInOneByte) {
  test_support::TempDir temp{"same"};
  const Bytes bytes = patternedBytes(70000, 3);  // more than one piece
  Bytes oneByte = bytes;
  oneByte[69999] ^= 1;
  const Bytes shorter(bytes.begin(), bytes.end() - 1);
  writeFileBytes(temp / "a", bytes);
  writeFileBytes(temp / "same", bytes);
  writeFileBytes(temp / "byte", oneByte);
  writeFileBytes(temp / "short", shorter);
  EXPECT_TRUE(sameFileBytes(temp / "a", temp / "same"));
  EXPECT_FALSE(sameFileBytes(temp / "a", temp / "byte"));
  EXPECT_FALSE(sameFileBytes(temp / "a", temp / "short"));
  EXPECT_THROW(sameFileBytes(temp / "a", temp / "missing"), console::FileError);
}

}  // namespace
}  // namespace data
