// Text files: a read that fails part-way ends the text and says why, and an append
// that does not go through in full leaves the file as it was, or not there at all.
#include "console/text_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include "console/faulty_file_calls.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace console {
namespace {

namespace fs = std::filesystem;
using Call = test_support::FaultyFileCalls::Call;

std::string textOf(const fs::path& path) {
  const test_support::Bytes bytes = test_support::readFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

std::string allOf(TextInput& input) {
  std::string text;
  for (int ch = input.peek(); ch != TextInput::kEnd; ch = input.advance()) text += static_cast<char>(ch);
  return text;
}

// The input takes the file a block at a time: what the blocks before a failed read
// held is read, nothing after it.
TEST(TextFile, AReadThatFailsEndsTheStreamAndSaysWhy) {
  const test_support::TempDir temp("text");
  const fs::path path = temp / "ItemOthr.DB";
  const std::string text(40'000, 'x');  // more than two blocks of 16 KiB
  test_support::writeFileBytes(path, test_support::Bytes(text.begin(), text.end()));

  test_support::FaultyFileCalls calls;
  std::optional<TextInput> whole = TextInput::open(path, calls);
  ASSERT_TRUE(whole);
  EXPECT_EQ(allOf(*whole), text);
  EXPECT_EQ(whole->failure(), "");

  calls.failCall(Call::kRead, EIO, "ItemOthr.DB", 1);
  std::optional<TextInput> cut = TextInput::open(path, calls);
  ASSERT_TRUE(cut);
  EXPECT_EQ(allOf(*cut), text.substr(0, 16 * 1024));
  EXPECT_EQ(cut->failure(), "cannot read \"" + path.string() + "\": Input/output error");
  EXPECT_EQ(cut->peek(), TextInput::kEnd)
      << "it stays ended, though a read would work again";
}

TEST(TextFile, AnAppendThatFailsLeavesTheFileAsItWas) {
  struct Case {
    const char* what;
    bool fileThere;
    Call call;
    int error;  // 0: a write that takes nothing
    const char* says;
    int nth = 0;  // which call of that kind fails
    bool emptyFile = false;
  };
  const Case cases[] = {
      {"write fails", true, Call::kWrite, EIO, "cannot write"},
      {"write takes nothing", true, Call::kWrite, 0, "cannot write"},
      {"flush fails", true, Call::kFsync, EIO, "cannot flush"},
      {"close fails", true, Call::kClose, EIO, "cannot close"},
      {"length cannot be taken", true, Call::kFstat, EIO, "cannot examine", 1},  // the open's own comes first
      {"write to a new file fails", false, Call::kWrite, ENOSPC, "cannot write"},
      {"close of a new file fails", false, Call::kClose, EIO, "cannot close"},
      {"a later write fails", true, Call::kWrite, EIO, "cannot write", 2},
      {"a later write to an empty file fails", true, Call::kWrite, EIO, "cannot write", 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const test_support::TempDir temp("append");
    const fs::path path = temp / "ItemOthr.DB";
    const std::string before = c.emptyFile ? "" : "abc";
    if (c.fileThere) test_support::writeFileBytes(path, test_support::Bytes(before.begin(), before.end()));
    test_support::FaultyFileCalls calls;
    calls.writeAtMost = 4;  // the record goes in over three writes
    calls.failCall(c.call, c.error, "ItemOthr.DB", c.nth);
    try {
      appendToFile(path, "\"NEW\",1\r\n", calls);
      ADD_FAILURE() << "appended";
    } catch (const FileError& error) {
      const std::string message = error.what();
      EXPECT_EQ(message.find(std::string(c.says) + " \"" + path.string() + "\""), 0u) << message;
    }
    if (c.fileThere) {
      EXPECT_EQ(textOf(path), before);
    } else {
      EXPECT_FALSE(fs::exists(path));
    }
  }
}

// Writes that take less than they are given are followed by more until all is in, down
// to one byte at a time.
TEST(TextFile, AnAppendGoesAfterWhatIsThereOrMakesTheFile) {
  const test_support::TempDir temp("append");
  const fs::path path = temp / "ItemOthr.DB";
  appendToFile(path, "one,");
  appendToFile(path, "two");
  EXPECT_EQ(textOf(path), "one,two");
  for (const std::size_t atMost : {1u, 3u}) {
    test_support::FaultyFileCalls calls;
    calls.writeAtMost = atMost;
    appendToFile(path, ",\"THREE\"", calls);
  }
  EXPECT_EQ(textOf(path), "one,two,\"THREE\",\"THREE\"");
}

}  // namespace
}  // namespace console
