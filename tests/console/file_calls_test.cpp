// Every file service opens through the one rule: only a regular file, never waiting, and
// a file that cannot be read told apart from a missing one.
#include "console/file_calls.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "console/binary_file.h"
#include "console/faulty_file_calls.h"
#include "console/text_file.h"
#include "support/temp_dir.h"

namespace console {
namespace {

namespace fs = std::filesystem;

// Only regular files are read or written: a FIFO would hang the open, a device could
// act on it, a directory holds no data. Each is refused at once, naming it, and a
// missing file is told apart from them.
TEST(RegularFiles, OnlyRegularFilesAreOpened) {
  const test_support::TempDir temp("regular");
  const fs::path fifo = temp / "SCENARIO.DBS";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(temp / "FOLDER.DBS");
  struct Case {
    const char* what;
    fs::path path;
  };
  const Case cases[] = {{"a FIFO", fifo}, {"a directory", temp / "FOLDER.DBS"}, {"a device", "/dev/null"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto refused = [&](const std::function<void()>& open) {
      try {
        open();
        ADD_FAILURE() << "opened";
      } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find(c.path.string()), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("not a regular file"), std::string::npos) << error.what();
      }
    };
    refused([&] { readIfPresent(c.path, 0, 10); });
    refused([&] { TextInput::open(c.path); });
    refused([&] { BinaryFile::openExisting(c.path); });
    refused([&] { appendToFile(c.path, "x"); });
  }
  EXPECT_EQ(readIfPresent(temp / "NONE.DBS", 0, 10), std::nullopt);
  EXPECT_FALSE(TextInput::open(temp / "NONE.DBS"));
  EXPECT_THROW(BinaryFile::openExisting(temp / "NONE.DBS"), FileError);
}

TEST(RegularFiles, AFileThatCannotBeReadIsAnErrorNotAMissingFile) {
  const test_support::TempDir temp("unreadable");
  std::ofstream(temp / "SCENARIO.DBS") << "items";
  test_support::FaultyFileCalls calls;
  calls.refuseReadingWith = EACCES;
  calls.refuseWritingWith = EACCES;
  EXPECT_THROW(readIfPresent(temp / "SCENARIO.DBS", 0, 10, calls), FileError);
  EXPECT_THROW(TextInput::open(temp / "SCENARIO.DBS", calls), FileError);
  EXPECT_THROW(BinaryFile::openExisting(temp / "SCENARIO.DBS", calls), FileError);
}

}  // namespace
}  // namespace console
