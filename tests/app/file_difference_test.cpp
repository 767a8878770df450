// The bytes two saved games differ by outside their party: files written by hand, each
// count worked out from how the file was made.
#include "app/file_difference.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "console/file_error.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace app {
namespace {

using test_support::Bytes;

// The size of one character record in bytes; a party of 4 fills the last 2336 bytes of a file.
constexpr std::size_t kRecord = 584;

// `leading` bytes of 7, with the bytes at `changed` made 8, then a party of `party`
// records of `fill`.
Bytes savedGame(std::size_t leading, std::initializer_list<std::size_t> changed, int party = 4,
                std::uint8_t fill = 0) {
  Bytes bytes(leading, 7);
  // Done before the party is added, so at() throws for an offset outside the leading bytes and a
  // case cannot change the party by mistake.
  for (std::size_t at : changed) bytes.at(at) = 8;
  bytes.insert(bytes.end(), kRecord * static_cast<std::size_t>(party), fill);
  return bytes;
}

TEST(FileDifference, CountsTheBytesBeforeThePartiesThatDiffer) {
  // The last two cases put differences at offsets 65535, 65536 and 65545, so a comparison that
  // works in blocks of this size must neither skip nor repeat a byte where one ends.
  constexpr std::size_t kBlock = 64 * 1024;
  struct Case {
    const char* what;
    Bytes a;
    Bytes b;
    int partySize;
    std::int64_t differing;
  };
  // Bytes that only the longer file has count as differing: 102 leading bytes against 100, with
  // byte 50 changed, gives 2 + 1 = 3. With a party of 3, the first of the four records falls
  // outside it, and its 584 bytes differ. Files of 100 and 200 bytes are shorter than a party, so
  // nothing lies outside it and the count is 0.
  const Case cases[] = {
      {"the same", savedGame(100, {}), savedGame(100, {}), 4, 0},
      {"the parties differ only", savedGame(100, {}), savedGame(100, {}, 4, 1), 4, 0},
      {"the first and the last byte before the party", savedGame(100, {0, 99}), savedGame(100, {}), 4, 2},
      {"the same byte changed in both", savedGame(100, {5}), savedGame(100, {5}), 4, 0},
      {"one file three bytes longer", savedGame(100, {}), savedGame(103, {}), 4, 3},
      {"longer, and a byte of the common part", savedGame(100, {}), savedGame(102, {50}), 4, 3},
      {"the longer one first", savedGame(102, {}), savedGame(100, {}), 4, 2},
      {"nothing before either party", savedGame(0, {}), savedGame(0, {}), 4, 0},
      {"nothing before one party", savedGame(0, {}), savedGame(5, {}), 4, 5},
      // A smaller party leaves its first records outside it.
      {"the first record outside a party of 3", savedGame(10, {}) , savedGame(10, {}, 4, 1), 3, kRecord},
      {"files too short for the party", Bytes(100, 1), Bytes(200, 2), 4, 0},
      {"either side of a block's end",
       savedGame(kBlock + 10, {kBlock - 1, kBlock, kBlock + 9}), savedGame(kBlock + 10, {}), 4, 3},
      {"a whole block and one byte more, the last differing", savedGame(kBlock + 1, {kBlock}),
       savedGame(kBlock + 1, {}), 4, 1},
  };
  const test_support::TempDir dir{"difference"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::writeFileBytes(dir / "A.DBS", c.a);
    test_support::writeFileBytes(dir / "B.DBS", c.b);
    EXPECT_EQ(bytesDifferingOutsideParty(dir / "A.DBS", dir / "B.DBS", c.partySize), c.differing);
    // The count may not depend on which file is named first, which matters most where the lengths
    // differ.
    EXPECT_EQ(bytesDifferingOutsideParty(dir / "B.DBS", dir / "A.DBS", c.partySize), c.differing) << "either way";
  }
}

TEST(FileDifference, AFileThatCannotBeReadIsAFileError) {
  const test_support::TempDir dir{"difference"};
  test_support::writeFileBytes(dir / "A.DBS", savedGame(10, {}));
  // The missing file is tried in both places, so that neither is taken for an empty file.
  EXPECT_THROW(bytesDifferingOutsideParty(dir / "A.DBS", dir / "NONE.DBS", 4), console::FileError);
  EXPECT_THROW(bytesDifferingOutsideParty(dir / "NONE.DBS", dir / "A.DBS", 4), console::FileError);
}

TEST(FileDifference, SaysTheCountInWords) {
  // For 1 both the noun and the verb are singular; larger counts are written without a separator.
  EXPECT_EQ(otherBytesDiffer(1), "1 other byte differs");
  EXPECT_EQ(otherBytesDiffer(2), "2 other bytes differ");
  EXPECT_EQ(otherBytesDiffer(5336), "5336 other bytes differ");
}

}  // namespace
}  // namespace app
