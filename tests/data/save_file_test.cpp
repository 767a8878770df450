#include "data/save_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>

#include "temp_dir.h"

namespace data {
namespace {

namespace fs = std::filesystem;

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
  std::vector<std::uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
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
  save.save(records);
  EXPECT_EQ(readFile(path), original);
}

TEST_F(SaveFileTest, SaveWritesOnlyTheRecordsOfTheParty) {
  const auto path = writeFile(4000);
  SaveFile save = SaveFile::load(path, 2, records);
  for (auto& record : records) record.bytes.fill(0xEE);  // records 3 and 4 are no party's
  save.save(records);
  const auto after = readFile(path);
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

TEST_F(SaveFileTest, SaveRefusesAFileWhoseLengthChanged) {
  const auto path = writeFile(3000);
  SaveFile save = SaveFile::load(path, 4, records);
  std::ofstream(path, std::ios::binary | std::ios::app) << "more";
  const auto before = readFile(path);
  records[0].bytes.fill(1);
  EXPECT_THROW(save.save(records), console::FileError);
  EXPECT_EQ(readFile(path), before);
}

}  // namespace
}  // namespace data
