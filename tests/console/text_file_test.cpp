// Text files: a read that fails part-way ends the stream and says why, and an append
// that does not go through in full leaves the file as it was, or not there at all.
#include "console/text_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <iterator>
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
  return std::string(std::istreambuf_iterator<char>(input.stream()), std::istreambuf_iterator<char>());
}

// The stream takes the file a block at a time: what the blocks before a failed read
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
}

TEST(TextFile, AnAppendThatFailsLeavesTheFileAsItWas) {
  struct Case {
    const char* what;
    bool fileThere;
    Call call;
    int error;  // 0: a write that takes nothing
    const char* says;
    int nth = 0;  // which call of that kind fails
  };
  const Case cases[] = {
      {"write fails", true, Call::kWrite, EIO, "cannot write"},
      {"write takes nothing", true, Call::kWrite, 0, "cannot write"},
      {"flush fails", true, Call::kFsync, EIO, "cannot flush"},
      {"close fails", true, Call::kClose, EIO, "cannot close"},
      {"length cannot be taken", true, Call::kFstat, EIO, "cannot examine", 1},  // the open's own comes first
      {"write to a new file fails", false, Call::kWrite, ENOSPC, "cannot write"},
      {"close of a new file fails", false, Call::kClose, EIO, "cannot close"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const test_support::TempDir temp("append");
    const fs::path path = temp / "ItemOthr.DB";
    if (c.fileThere) test_support::writeFileBytes(path, {'a', 'b', 'c'});
    test_support::FaultyFileCalls calls;
    calls.failCall(c.call, c.error, "ItemOthr.DB", c.nth);
    try {
      appendToFile(path, "\"NEW\",1\r\n", calls);
      ADD_FAILURE() << "appended";
    } catch (const FileError& error) {
      const std::string message = error.what();
      EXPECT_EQ(message.find(std::string(c.says) + " \"" + path.string() + "\""), 0u) << message;
    }
    if (c.fileThere) {
      EXPECT_EQ(textOf(path), "abc");
    } else {
      EXPECT_FALSE(fs::exists(path));
    }
  }
}

TEST(TextFile, AnAppendGoesAfterWhatIsThereOrMakesTheFile) {
  const test_support::TempDir temp("append");
  const fs::path path = temp / "ItemOthr.DB";
  appendToFile(path, "one,");
  appendToFile(path, "two");
  EXPECT_EQ(textOf(path), "one,two");
}

}  // namespace
}  // namespace console
