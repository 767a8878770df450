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
#include <vector>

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

// The file opened is looked at again: a name that changed hands between the look and the
// open is refused all the same, for what was opened.
TEST(RegularFiles, WhatIsOpenedIsLookedAtAgain) {
  // Every look at a name sees a regular file, as though one stood there until the open.
  struct RegularAtEveryLook : FileCalls {
    int stat(const char* path, struct stat* info) override {
      const int result = FileCalls::stat(path, info);
      info->st_mode = (info->st_mode & ~S_IFMT) | S_IFREG;
      return result;
    }
  };
  const test_support::TempDir temp("swapped");
  const fs::path fifo = temp / "SCENARIO.DBS";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(temp / "FOLDER.DBS");
  RegularAtEveryLook calls;
  for (const fs::path& path : {fifo, temp / "FOLDER.DBS", fs::path("/dev/null")}) {
    SCOPED_TRACE(path.string());
    const std::string refusal = "\"" + path.string() + "\" is not a regular file";
    for (const std::function<void()>& open : std::vector<std::function<void()>>{
             [&] { readIfPresent(path, 0, 10, calls); }, [&] { TextInput::open(path, calls); }}) {
      try {
        open();
        ADD_FAILURE() << "opened";
      } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()), refusal);
      }
    }
  }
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
