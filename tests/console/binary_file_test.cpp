// Binary files: one that may not be written is opened for reading and refuses writes,
// and a write that fails part-way says how far it got.
#include "console/binary_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/faulty_file_calls.h"
#include "support/temp_dir.h"

namespace console {
namespace {

namespace fs = std::filesystem;

// A file that may not be written is opened for reading, and says so; writing to it is
// refused without touching it.
TEST(BinaryFile, AFileThatMayNotBeWrittenIsOpenedForReading) {
  const test_support::TempDir temp("readonly");
  std::ofstream(temp / "GAME1.DBS") << "abcdef";
  for (const int error : {EACCES, EROFS, EPERM}) {
    SCOPED_TRACE(std::strerror(error));
    test_support::FaultyFileCalls calls;
    calls.refuseWritingWith = error;
    BinaryFile file = BinaryFile::openExisting(temp / "GAME1.DBS", calls);
    EXPECT_TRUE(file.readOnly());
    EXPECT_EQ(file.writeRefusal(), "\"" + (temp / "GAME1.DBS").string() + "\" is read-only");
    EXPECT_EQ(file.readAt(2, 3), (std::vector<std::uint8_t>{'c', 'd', 'e'}));
    EXPECT_THROW(file.writeAt(0, {'X'}), FileError);
    EXPECT_EQ(calls.writesSeen, 0);
  }
  const BinaryFile writable = BinaryFile::openExisting(temp / "GAME1.DBS");
  EXPECT_FALSE(writable.readOnly());
  EXPECT_EQ(writable.writeRefusal(), "");
}

// A write that meets a limit tells how much of it may have reached the file, so that
// just that much is put back; a failed flush counts every byte as reached.
TEST(BinaryFile, AFailedWriteSaysHowFarItGot) {
  const test_support::TempDir temp("write");
  std::ofstream(temp / "GAME1.DBS") << std::string(100, 'a');
  struct Case {
    const char* what;
    test_support::FaultyFileCalls::WriteFault write;
    int fsyncError;
    std::size_t reached;
    const char* says;
  };
  const Case cases[] = {
      {"fails at once", {0, ENOSPC}, 0, 0, "No space left on device"},
      {"comes up short", {4, 0}, 0, 4, "only 4 of 10 bytes"},
      {"cannot be flushed", {10, 0}, EIO, 10, "Input/output error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::FaultyFileCalls calls;
    calls.writeFaults = {c.write};
    calls.fsyncErrors = {c.fsyncError};
    BinaryFile file = BinaryFile::openExisting(temp / "GAME1.DBS", calls);
    try {
      file.writeAt(20, std::vector<std::uint8_t>(10, 'b'));
      ADD_FAILURE() << "written";
    } catch (const WriteError& error) {
      EXPECT_EQ(error.reached(), c.reached);
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find("GAME1.DBS"), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace console
