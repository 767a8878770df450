#include "console/files.h"

#include <gtest/gtest.h>

#include <fstream>

#include "temp_dir.h"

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
  FieldReader reader("  \"a, b\" , 12 ,x\r\n-3\n");
  EXPECT_EQ(reader.readText(), "a, b");
  EXPECT_EQ(reader.readNumber(), 12);
  EXPECT_EQ(reader.readNumber(), std::nullopt);
  EXPECT_EQ(reader.readNumber(), -3);
  EXPECT_TRUE(reader.atEnd());
}

}  // namespace
}  // namespace console
