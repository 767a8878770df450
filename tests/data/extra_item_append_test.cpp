// Record lines written to ItemOthr.DB: the exact bytes of a line, the file they go to,
// and that the loader reads each one back as the slot it came from.
#include "data/extra_item_append.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "console/file_error.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace data {
namespace {

std::string fileText(const std::filesystem::path& file) {
  const auto bytes = test_support::readFileBytes(file);
  return {bytes.begin(), bytes.end()};
}

const SlotImage kWorkedSlot = {12, 0, 30, 0, 1, 3, 1, 128, 0, 0, 0, 2};
const std::string kWorkedName = "ABC" + std::string(17, ' ');

TEST(ExtraRecordLine, TheWorkedExampleByteForByte) {
  const std::string line = extraRecordLine(kWorkedSlot, kWorkedName);
  const std::string expected =
      "\"ABC                 \""
      ", 12 , 12 , 0 , 30 , 0 , 1 , 3 , 1 , 128 , 0 , 0 , 0 , 2 "
      "\r\n";
  EXPECT_EQ(line, expected);
  EXPECT_EQ(line.size(), 79u + 2u) << "79 characters before the line end";
}

TEST(ExtraRecordLine, TheItemNumberIsBytes1And2AsASignedWord) {
  struct Case { const char* name; std::uint8_t low, high; const char* number; };
  const Case cases[] = {
      {"empty slot", 0, 0, ", 0 , 0 , 0 ,"},
      {"item 570", 58, 2, ", 570 , 58 , 2 ,"},
      {"item 600", 88, 2, ", 600 , 88 , 2 ,"},
      {"-1", 255, 255, ",-1 , 255 , 255 ,"},
      {"-32768", 0, 128, ",-32768 , 0 , 128 ,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SlotImage slot{};
    slot[0] = c.low;
    slot[1] = c.high;
    const std::string line = extraRecordLine(slot, std::string(20, 'x'));
    EXPECT_EQ(line.substr(22, std::string(c.number).size()), c.number);
  }
}

class AppendExtraRecord : public ::testing::Test {
 protected:
  const test_support::TempDir dir{"append"};
  const std::filesystem::path file = dir / "ItemOthr.DB";
};

TEST_F(AppendExtraRecord, CreatesTheFileThenAppendsBehindWhatItHolds) {
  appendExtraRecord(file, kWorkedSlot, kWorkedName);
  const SlotImage other = {13, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  appendExtraRecord(file, other, "Mooncalf Charm      ");
  EXPECT_EQ(fileText(file), extraRecordLine(kWorkedSlot, kWorkedName) + extraRecordLine(other, "Mooncalf Charm      "));

  ExtraItemDatabase db;
  ASSERT_TRUE(db.load(file));
  EXPECT_EQ(db.entry(12), kWorkedSlot);
  EXPECT_EQ(db.entry(13), other);
}

TEST_F(AppendExtraRecord, AppendsToTheFileWhateverTheCaseOfItsName) {
  const auto lower = dir / "itemothr.db";
  test_support::writeFileBytes(lower, {});
  appendExtraRecord(file, kWorkedSlot, kWorkedName);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(fileText(lower), extraRecordLine(kWorkedSlot, kWorkedName));
}

TEST_F(AppendExtraRecord, ALastLineWithoutItsLineEndIsEndedFirst) {
  // Edited by hand, the file's last record lacks its CR LF; the new record must not run
  // into that record's last field.
  const std::string handEdited = "\"Brass Key\", 9 , 9 , 0 , 1 , 0 , 14 , 35 , 1 , 192 , 0 , 0 , 0 , 0";
  test_support::writeFileBytes(file, {handEdited.begin(), handEdited.end()});
  appendExtraRecord(file, kWorkedSlot, kWorkedName);
  EXPECT_EQ(fileText(file), handEdited + "\r\n" + extraRecordLine(kWorkedSlot, kWorkedName));

  ExtraItemDatabase db;
  ASSERT_TRUE(db.load(file));
  EXPECT_EQ(db.entry(9), (SlotImage{9, 0, 1, 0, 14, 35, 1, 192, 0, 0, 0, 0}));
  EXPECT_EQ(db.entry(12), kWorkedSlot);
}

TEST_F(AppendExtraRecord, AFileThatCannotBeWrittenIsAnErrorNamingIt) {
  const auto inMissingDir = dir / "gone" / "ItemOthr.DB";
  try {
    appendExtraRecord(inMissingDir, kWorkedSlot, kWorkedName);
    FAIL() << "no error";
  } catch (const console::FileError& error) {
    EXPECT_NE(std::string(error.what()).find("ItemOthr.DB"), std::string::npos) << error.what();
  }
  std::filesystem::create_directory(dir / "ItemOthr.DB");  // a directory in its place
  EXPECT_THROW(appendExtraRecord(file, kWorkedSlot, kWorkedName), console::FileError);
}

// In a child process with a file-size limit a little above the file, so the record line
// is cut short part way, as on a full disk; the parent then looks at the file.
TEST_F(AppendExtraRecord, ARecordWrittenOnlyInPartIsTakenOutAgain) {
  const std::string before = extraRecordLine({9, 0, 1, 0, 14, 35, 1, 192, 0, 0, 0, 0}, "Brass Gate Key      ");
  test_support::writeFileBytes(file, {before.begin(), before.end()});
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{before.size() + 20, before.size() + 20};
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
      appendExtraRecord(file, kWorkedSlot, kWorkedName);
    } catch (const console::FileError&) {
      _exit(0);
    }
    _exit(1);  // the cut-short write went unreported
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed append is reported";
  EXPECT_EQ(fileText(file), before) << "no part of the new record stays behind";

  // And the next append, with room again, is read back whole.
  appendExtraRecord(file, kWorkedSlot, kWorkedName);
  ExtraItemDatabase db;
  ASSERT_TRUE(db.load(file));
  EXPECT_EQ(db.entry(12), kWorkedSlot);
  EXPECT_TRUE(db.entry(9));
}

}  // namespace
}  // namespace data
