// File services: case-blind names, fields read from a stream, and files that are no
// regular file, may not be written, or fail part-way through a write.
#include "console/files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "console/faulty_file_calls.h"
#include "support/temp_dir.h"

namespace console {
namespace {

namespace fs = std::filesystem;

TEST(Files, NamesAreFoundWhateverTheirCase) {
  const test_support::TempDir temp("files");
  const fs::path dir = temp.path();
  fs::create_directories(dir / "Saves");
  std::ofstream(dir / "Saves" / "camp3.dbs") << "x";
  std::ofstream(dir / "ItemOthr.DB") << "x";
  EXPECT_EQ(findCaseBlind(dir / "SAVES" / "CAMP3.DBS"), dir / "Saves" / "camp3.dbs");
  EXPECT_EQ(findCaseBlind(dir / "itemothr.db"), dir / "ItemOthr.DB");
  EXPECT_EQ(findCaseBlind(dir / "ItemOthr.DB"), dir / "ItemOthr.DB");
  EXPECT_FALSE(findCaseBlind(dir / "NOPE.DBS"));
  EXPECT_EQ(dosPath("SAVES\\GAME1.DBS"), fs::path("SAVES/GAME1.DBS"));
}

TEST(Files, FieldReaderSplitsAtCommasAndLineEnds) {
  std::istringstream text("  \"a, b\" , 12 ,x\r\n-3\n");
  FieldReader reader(text);
  EXPECT_EQ(reader.readText(), "a, b");
  EXPECT_EQ(reader.readNumber(), 12);
  EXPECT_EQ(reader.readNumber(), std::nullopt);
  EXPECT_EQ(reader.readNumber(), -3);
  EXPECT_TRUE(reader.atEnd());
}

// A record may be broken after a comma, a quoted field may hold line ends, and blank
// lines between records are no fields.
TEST(Files, FieldReaderFollowsRecordsAcrossLines) {
  std::istringstream text("\"x\ny\", 1 ,\r\n 2\r\n\r\n\n \"z\" ,3\r\n\x1a");
  FieldReader reader(text);
  EXPECT_FALSE(reader.atEnd());
  EXPECT_EQ(reader.readText(), "x\ny");
  EXPECT_EQ(reader.readNumber(), 1);
  EXPECT_EQ(reader.readNumber(), 2);
  EXPECT_FALSE(reader.atEnd());
  EXPECT_EQ(reader.readText(), "z");
  EXPECT_EQ(reader.readNumber(), 3);
  EXPECT_TRUE(reader.atEnd());
}

// However long a field runs, only its first kLongestField characters are kept; a number
// that long is no number, and the fields after it are read as usual.
TEST(Files, FieldReaderKeepsLongFieldsShort) {
  const std::string huge(1'000'000, '7');
  std::istringstream text("\"" + huge + "\"," + huge + ",0" + huge + ",\"" + huge + "\n5");
  FieldReader reader(text);
  EXPECT_EQ(reader.readText(), huge.substr(0, FieldReader::kLongestField));
  EXPECT_EQ(reader.readNumber(), std::nullopt);
  EXPECT_EQ(reader.readNumber(), std::nullopt) << "leading zeros do not make it short";
  EXPECT_EQ(reader.readText().size(), FieldReader::kLongestField) << "an unclosed quote runs to the end";
  EXPECT_TRUE(reader.atEnd());
}

// Only regular files are read or written: a FIFO would hang the open, a device could
// act on it, a directory holds no data. Each is refused at once, naming it, and a
// missing file is told apart from them.
TEST(Files, OnlyRegularFilesAreOpened) {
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

TEST(Files, AFileThatCannotBeReadIsAnErrorNotAMissingFile) {
  const test_support::TempDir temp("unreadable");
  std::ofstream(temp / "SCENARIO.DBS") << "items";
  test_support::FaultyFileCalls calls;
  calls.refuseReadingWith = EACCES;
  calls.refuseWritingWith = EACCES;
  EXPECT_THROW(readIfPresent(temp / "SCENARIO.DBS", 0, 10, calls), FileError);
  EXPECT_THROW(TextInput::open(temp / "SCENARIO.DBS", calls), FileError);
  EXPECT_THROW(BinaryFile::openExisting(temp / "SCENARIO.DBS", calls), FileError);
}

// A file that may not be written is opened for reading, and says so; writing to it is
// refused without touching it.
TEST(Files, AFileThatMayNotBeWrittenIsOpenedForReading) {
  const test_support::TempDir temp("readonly");
  std::ofstream(temp / "GAME1.DBS") << "abcdef";
  for (const int error : {EACCES, EROFS, EPERM}) {
    SCOPED_TRACE(std::strerror(error));
    test_support::FaultyFileCalls calls;
    calls.refuseWritingWith = error;
    BinaryFile file = BinaryFile::openExisting(temp / "GAME1.DBS", calls);
    EXPECT_TRUE(file.readOnly());
    EXPECT_EQ(file.readAt(2, 3), (std::vector<std::uint8_t>{'c', 'd', 'e'}));
    EXPECT_THROW(file.writeAt(0, {'X'}), FileError);
    EXPECT_EQ(calls.writesSeen, 0);
  }
  EXPECT_FALSE(BinaryFile::openExisting(temp / "GAME1.DBS").readOnly());
}

// A write that meets a limit tells how much of it may have reached the file, so that
// just that much is put back; a failed flush counts every byte as reached.
TEST(Files, AFailedWriteSaysHowFarItGot) {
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
