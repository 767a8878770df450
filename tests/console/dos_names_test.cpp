// DOS names on Linux: found whatever their case, "\" read as the separator, and the
// names that differ from another only in case.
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

// A name with a twin that differs only in case is shown as it is spelt on disk; the
// file itself and names of another length or letter are no twins.
TEST(DosNames, CaseTwinsAreNamesThatDifferOnlyInCase) {
  const test_support::TempDir temp("twins");
  const fs::path dir = temp.path();
  for (const char* name : {"GAME1.DBS", "game1.dbs", "CAMP3.DBS", "CAMP3.DBS.BAK", "CAMP4.DBS"}) {
    std::ofstream(dir / name) << "x";
  }
  struct Case {
    const char* name;
    bool twin;
  };
  const Case cases[] = {{"GAME1.DBS", true}, {"game1.dbs", true}, {"CAMP3.DBS", false}, {"CAMP4.DBS", false}};
  for (const Case& c : cases) EXPECT_EQ(hasCaseTwin(dir / c.name), c.twin) << c.name;
  EXPECT_FALSE(hasCaseTwin(dir / "missing" / "GAME1.DBS"));
}

}  // namespace
}  // namespace console
