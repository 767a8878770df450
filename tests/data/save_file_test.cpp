// The records of a saved game: where they lie, what a load refuses, and saves that
// write only the party, also in files of several GiB.
#include "data/save_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>

#include <filesystem>
#include <fstream>
#include <numeric>

#include "console/faulty_file_calls.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace data {
namespace {

namespace fs = std::filesystem;
using test_support::readFileBytes;

class SaveFileTest : public ::testing::Test {
 protected:
  test_support::TempDir temp{"save"};
  const fs::path dir = temp.path();

  // A file of `length` bytes, byte i holding i * 7 + 3 (mod 256), so every record differs.
  fs::path writeFile(std::size_t length) {
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    const fs::path path = dir / "GAME.DBS";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), length);
    original = bytes;
    return path;
  }

  std::vector<std::uint8_t> original;
  PartyRecords records{};
};

TEST_F(SaveFileTest, RecordsAreTheLastBytesOfTheFile) {
  struct Case { std::size_t length; int party; std::int32_t offset; };
  const Case cases[] = {{2336, 4, 0}, {5000, 4, 5000 - 2336}, {5000, 3, 5000 - 1752}, {584, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE("length " + std::to_string(c.length) + " party " + std::to_string(c.party));
    const auto path = writeFile(c.length);
    const SaveFile save = SaveFile::load(path, c.party, records);
    EXPECT_EQ(save.recordsOffset(), c.offset);
    for (int i = 0; i < c.party; ++i) {
      EXPECT_EQ(records[i].bytes[0], original[c.offset + 584 * i]);
      EXPECT_EQ(records[i].bytes[583], original[c.offset + 584 * i + 583]);
    }
  }
}

TEST_F(SaveFileTest, UnchangedSaveLeavesTheFileByteForByte) {
  const auto path = writeFile(4000);
  SaveFile save = SaveFile::load(path, 4, records);
  EXPECT_TRUE(save.saveOverLoadedFile(records).saved);
  EXPECT_EQ(readFileBytes(path), original);
}

TEST_F(SaveFileTest, SaveWritesOnlyTheRecordsOfTheParty) {
  const auto path = writeFile(4000);
  SaveFile save = SaveFile::load(path, 2, records);
  for (auto& record : records) record.bytes.fill(0xEE);  // records 3 and 4 are no party's
  EXPECT_TRUE(save.saveOverLoadedFile(records).saved);
  const auto after = readFileBytes(path);
  ASSERT_EQ(after.size(), original.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    ASSERT_EQ(after[i], i < 4000 - 1168 ? original[i] : 0xEE) << "byte " << i;
  }
}

TEST_F(SaveFileTest, FilesThatCannotHoldThePartyAreRefusedAndRecordsKept) {
  records[0].bytes.fill(0x55);
  writeFile(2335);
  const fs::path cases[] = {dir / "GAME.DBS", dir / "MISSING.DBS", dir};
  for (const auto& path : cases) {
    SCOPED_TRACE(path.string());
    try {
      SaveFile::load(path, 4, records);
      ADD_FAILURE() << "loaded";
    } catch (const console::FileError& error) {
      EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
    }
    EXPECT_EQ(records[0].bytes[0], 0x55);
  }
  EXPECT_THROW(SaveFile::load(dir / "GAME.DBS", 5, records), console::FileError);
  EXPECT_NO_THROW(SaveFile::load(dir / "GAME.DBS", 3, records));
}

TEST_F(SaveFileTest, AFileWhoseLengthChangedIsAChangeOnDisk) {
  const auto path = writeFile(3000);
  SaveFile save = SaveFile::load(path, 4, records);
  std::ofstream(path, std::ios::binary | std::ios::app) << "more";
  EXPECT_EQ(save.changeOnDisk(), DiskChange::kChanged);
  EXPECT_EQ(describeChange(save.changeOnDisk()), "changed on disk since it was loaded");
}

// Writing over what now stands at the name: a file just long enough for the party takes
// it whole, one byte shorter is refused and left alone, and no file is told as removed.
TEST_F(SaveFileTest, SaveOverNeedsAFileAsLongAsTheParty) {
  for (const std::size_t length : {std::size_t{2336}, std::size_t{2335}}) {
    SCOPED_TRACE("length " + std::to_string(length));
    const auto path = writeFile(3000);
    SaveFile save = SaveFile::load(path, 4, records);
    const std::vector<std::uint8_t> other(length, 0x5A);
    test_support::writeFileBytes(dir / "new.tmp", other);
    fs::rename(dir / "new.tmp", path);
    for (auto& record : records) record.bytes.fill(0x11);
    const SaveOutcome outcome = save.saveOverFileNowAtPath(records);
    EXPECT_EQ(outcome.saved, length == 2336) << outcome.problem;
    EXPECT_EQ(readFileBytes(path), length == 2336 ? std::vector<std::uint8_t>(2336, 0x11) : other);
  }
  const auto path = writeFile(3000);
  SaveFile save = SaveFile::load(path, 4, records);
  fs::remove(path);
  const SaveOutcome outcome = save.saveOverFileNowAtPath(records);
  EXPECT_FALSE(outcome.saved);
  EXPECT_NE(outcome.problem.find(describeChange(DiskChange::kRemoved)), std::string::npos) << outcome.problem;
  EXPECT_FALSE(fs::exists(path));
}

// Two saves in a row: the first one's own write is no change on disk to the second.
TEST_F(SaveFileTest, ASaveIsTheNewStateToCompareWith) {
  const auto path = writeFile(3000);
  SaveFile save = SaveFile::load(path, 4, records);
  for (const std::uint8_t fill : {0x11, 0x22}) {
    records[3].bytes.fill(fill);
    ASSERT_EQ(save.changeOnDisk(), DiskChange::kNone);
    ASSERT_TRUE(save.saveOverLoadedFile(records).saved);
    EXPECT_EQ(save.changeOnDisk(), DiskChange::kNone);
    EXPECT_EQ(readFileBytes(path).back(), fill);
  }
}

// Saved games past 2 and 4 GiB (sparse, so they take no room): the records are found
// at the real end and written back there, not at an offset cut to 32 bits.
TEST_F(SaveFileTest, LargeFilesAreReadAndWrittenAtTheirRealOffsets) {
  constexpr std::int64_t kGiB = std::int64_t{1} << 30;
  const std::int64_t lengths[] = {3 * kGiB + 5000, 4 * kGiB + 1000, 5 * kGiB};
  for (const std::int64_t length : lengths) {
    SCOPED_TRACE("length " + std::to_string(length));
    const fs::path path = dir / "BIG.DBS";
    std::ofstream(path, std::ios::binary).close();
    fs::resize_file(path, static_cast<std::uintmax_t>(length));
    const std::int64_t offset = length - 2336;
    {
      std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
      out.seekp(offset);
      for (int i = 0; i < 4; ++i) out << std::string(584, static_cast<char>('A' + i));
    }
    SaveFile save = SaveFile::load(path, 4, records);
    EXPECT_EQ(save.recordsOffset(), offset);
    EXPECT_EQ(records[0].bytes[0], 'A');
    EXPECT_EQ(records[3].bytes[583], 'D');
    records[1].bytes.fill('z');
    ASSERT_EQ(save.changeOnDisk(), DiskChange::kNone);
    ASSERT_TRUE(save.saveOverLoadedFile(records).saved);

    std::ifstream in(path, std::ios::binary);
    in.seekg(offset - 1);
    std::string back(1 + 2336, '?');
    in.read(back.data(), static_cast<std::streamsize>(back.size()));
    EXPECT_EQ(back, std::string(1, '\0') + std::string(584, 'A') + std::string(584, 'z') +
                        std::string(584, 'C') + std::string(584, 'D'));
    EXPECT_EQ(static_cast<std::int64_t>(fs::file_size(path)), length);
    fs::remove(path);
  }
}

TEST_F(SaveFileTest, OnlyARegularFileIsASavedGame) {
  const fs::path fifo = dir / "FIFO.DBS";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  records[0].bytes.fill(0x55);
  EXPECT_THROW(SaveFile::load(fifo, 4, records), console::FileError);
  EXPECT_EQ(records[0].bytes[0], 0x55);
}

}  // namespace
}  // namespace data

namespace data {
namespace {

// Puts the modification time of path back to what before holds.
void putTimeBack(const fs::path& path, const struct stat& before) {
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// Each thing the check compares, changed alone (the time put back where it is not the
// thing changed), is seen, and stops the save; also after a save whose examination of
// the file failed, when only the time cannot be compared.
TEST_F(SaveFileTest, EachChangeOnDiskIsSeenAlone) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> change;
    DiskChange seen;
    DiskChange seenAfterFailedExamination;
  };
  const Case cases[] = {
      {"nothing", [](const fs::path&) {}, DiskChange::kNone, DiskChange::kNone},
      {"length only", [](const fs::path& p) { std::ofstream(p, std::ios::binary | std::ios::app) << std::string(584, 'x'); },
       DiskChange::kChanged, DiskChange::kChanged},
      {"time only",
       [](const fs::path& p) {
         struct stat info {};
         ::stat(p.c_str(), &info);
         info.st_mtim.tv_sec += 2;
         putTimeBack(p, info);
       },
       DiskChange::kChanged, DiskChange::kNone},
      {"records only",
       [](const fs::path& p) {
         std::fstream out(p, std::ios::binary | std::ios::in | std::ios::out);
         out.seekp(-10, std::ios::end);
         out.put('\x7f');
       },
       DiskChange::kChanged, DiskChange::kChanged},
      {"identity only",
       [](const fs::path& p) {
         fs::copy_file(p, p.string() + ".new");
         fs::rename(p.string() + ".new", p);
       },
       DiskChange::kReplaced, DiskChange::kReplaced},
  };
  for (const bool examinationFailed : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (examinationFailed ? ", after a failed examination" : ""));
      const auto path = writeFile(3000);
      test_support::FaultyFileCalls calls;
      SaveFile save = SaveFile::load(path, 4, records, calls);
      if (examinationFailed) {
        calls.failCall(test_support::FaultyFileCalls::Call::kFstat, EIO, "GAME.DBS");
        records[0].bytes.fill(9);
        ASSERT_TRUE(save.saveOverLoadedFile(records).saved);
      }
      struct stat before {};
      ASSERT_EQ(::stat(path.c_str(), &before), 0);
      c.change(path);
      if (std::string(c.name) != "time only") putTimeBack(path, before);
      const DiskChange seen = examinationFailed ? c.seenAfterFailedExamination : c.seen;
      EXPECT_EQ(save.changeOnDisk(), seen);
      // Only a file seen unchanged is written back as it stands.
      if (seen == DiskChange::kNone) {
        records[0].bytes.fill(1);
        EXPECT_TRUE(save.saveOverLoadedFile(records).saved);
        EXPECT_EQ(readFileBytes(path)[3000 - 2336], 1);
      }
    }
  }
}

// The examination after a save fails: that is the editor's own failed call, not a file
// put in the game's place, and the next save goes through once the file can be examined.
TEST_F(SaveFileTest, AFailedExaminationAfterASaveIsNoReplacedFile) {
  const auto path = writeFile(3000);
  test_support::FaultyFileCalls calls;
  SaveFile save = SaveFile::load(path, 4, records, calls);
  calls.failCall(test_support::FaultyFileCalls::Call::kFstat, EIO, "GAME.DBS");
  records[0].bytes.fill(1);
  ASSERT_TRUE(save.saveOverLoadedFile(records).saved);
  EXPECT_EQ(save.changeOnDisk(), DiskChange::kNone);
  records[0].bytes.fill(2);
  EXPECT_TRUE(save.saveOverLoadedFile(records).saved);
  EXPECT_EQ(readFileBytes(path)[3000 - 2336], 2);

  // While the examination keeps failing, the check says so.
  calls.failCall(test_support::FaultyFileCalls::Call::kFstat, EIO, "GAME.DBS");
  calls.failCall(test_support::FaultyFileCalls::Call::kFstat, EIO, "GAME.DBS", 1);
  records[0].bytes.fill(3);
  ASSERT_TRUE(save.saveOverLoadedFile(records).saved);
  try {
    save.changeOnDisk();
    ADD_FAILURE() << "examined";
  } catch (const console::FileError& error) {
    const std::string problem = error.what();
    EXPECT_NE(problem.find("cannot examine"), std::string::npos) << problem;
    EXPECT_EQ(problem.find("replaced"), std::string::npos) << problem;
  }
}

}  // namespace
}  // namespace data
