// DOS names on Linux: found whatever their case, "\" read as the separator.
#include "console/dos_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace console {
namespace {

namespace fs = std::filesystem;

TEST(DosNames, NamesAreFoundWhateverTheirCase) {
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

}  // namespace
}  // namespace console
