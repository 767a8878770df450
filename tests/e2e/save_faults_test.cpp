// Saves that cannot go as asked, from the terminal: a file-size limit set by the shell,
// the saved game deleted or replaced while the editor has it. The editor never says
// "Saved" then, X does not end it, and a replaced file is written only when the user
// says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "support/editor_run.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kQuestion = "Write over it (Y), load it and drop your edits (L), or keep editing (N)?";

class SaveFaultsInTheTerminal : public testing::Test {
 protected:
  void SetUp() override {
    file_ = game_.gameFile(0);
    original_ = readFileBytes(file_);
  }
  std::vector<unsigned char> withTheEdit(std::vector<unsigned char> bytes) {
    const std::size_t record1 = recordOffset(bytes.size(), 1);
    for (std::size_t at : {record1 + 24, record1 + 26}) {
      bytes[at] = 123;
      bytes[at + 1] = 0;
    }
    return bytes;
  }

  SampleGame game_;
  fs::path file_;
  std::vector<unsigned char> original_;
};

// A limit below the records' offset: without the signal ignored, the write would kill
// the editor (status 153) with the terminal left raw.
TEST_F(SaveFaultsInTheTerminal, AFileSizeLimitIsAFailedSaveNotAKill) {
  SessionOptions options = editorOptions(game_.dir(), {});
  // The limit would stop the backup's copy first (see backup_test.cpp); here it meets
  // the save's own write.
  options.argv = {"/bin/sh", "-c", "ulimit -f 2 && exec \"$0\" \"$@\"", V7EDIT_BINARY, "--no-backup", "GAME1.DBS"};
  TerminalSession session(options);
  editAndOpenTheMenu(session);
  session.send("X");
  ASSERT_TRUE(session.waitForText("Hit a key")) << session.dump();
  EXPECT_TRUE(session.screenContains("Not saved: cannot write")) << session.dump();
  EXPECT_TRUE(session.screenContains("File too large")) << session.dump();
  EXPECT_FALSE(session.screenContains("Saved,")) << session.dump();
  EXPECT_EQ(readFileBytes(file_), original_);
  session.send(" ");
  EXPECT_TRUE(waitForSheet(session, 1)) << session.dump();
  EXPECT_TRUE(session.running());
  EXPECT_EQ(session.rowText(3, 25, 51), "[H]it Points:    123/   123") << "the edit is still there";
}

TEST_F(SaveFaultsInTheTerminal, ADeletedFileIsNotSavedAndExitDoesNotEnd) {
  TerminalSession session(editorOptions(game_.dir(), {"GAME1.DBS"}));
  editAndOpenTheMenu(session);
  fs::remove(file_);
  session.send("x");
  ASSERT_TRUE(session.waitForText("Hit a key")) << session.dump();
  EXPECT_TRUE(session.screenContains("was removed or renamed since it was loaded")) << session.dump();
  EXPECT_FALSE(session.screenContains(kQuestion)) << session.dump();
  EXPECT_FALSE(fs::exists(file_));
  session.send(" ");
  EXPECT_TRUE(waitForSheet(session, 1)) << session.dump();
  EXPECT_TRUE(session.running());
}

// The question stands on the bottom rows; Y writes the records over the new file's end.
TEST_F(SaveFaultsInTheTerminal, AReplacedFileIsWrittenOverOnlyWhenTheUserSaysSo) {
  TerminalSession session(editorOptions(game_.dir(), {"GAME1.DBS"}));
  editAndOpenTheMenu(session);
  const std::vector<unsigned char> other(4000, 0x5A);
  writeFileBytes(game_.dir() / "new.tmp", other);
  fs::rename(game_.dir() / "new.tmp", file_);

  session.send("S");
  ASSERT_TRUE(session.waitForRow(24, kQuestion)) << session.dump();
  EXPECT_NE(session.trimmedRow(23).find("was replaced by another file since it was loaded"), std::string::npos)
      << session.dump();
  session.send("N");
  ASSERT_TRUE(session.waitForText("Hit a key")) << session.dump();
  EXPECT_NE(session.trimmedRow(5).find("Not saved: \"GAME1.DBS\" was replaced"), std::string::npos)
      << session.dump();
  EXPECT_TRUE(session.screenContains("Nothing was written; your edits are still here.")) << session.dump();
  EXPECT_EQ(readFileBytes(file_), other);
  session.send(" ");
  ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();

  session.send("\x1b");
  ASSERT_TRUE(session.waitForRow(1, std::string(kSaveMenu[0]))) << session.dump();
  session.send("X");
  ASSERT_TRUE(session.waitForRow(24, kQuestion)) << session.dump();
  session.send("Y");
  const auto status = session.waitForExit();
  ASSERT_TRUE(status.has_value()) << session.dump();
  EXPECT_EQ(status->code, 0);
  EXPECT_TRUE(session.screenContains("Saved, Now Exiting")) << session.dump();

  // The other file's leading bytes, then the party's records.
  std::vector<unsigned char> expected(other.begin(), other.end() - kPartySize * kRecordSize);
  expected.insert(expected.end(), original_.end() - kPartySize * kRecordSize, original_.end());
  EXPECT_EQ(readFileBytes(file_), withTheEdit(expected));
}

}  // namespace
}  // namespace e2e
