// The save directory failing to list in each way it is listed: from the sheet, by Tab in
// the chooser, at start-up. Never a shorter list, never "No files", never the edits lost.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "chooser/file_chooser.h"
#include "console/faulty_file_calls.h"
#include "console/scripted_backend.h"
#include "sample_game.h"
#include "sheet/sheet_loop.h"
#include "state/program_end.h"
#include "support/file_bytes.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"

namespace chooser {
namespace {

namespace fs = std::filesystem;
using test_support::says;
using Call = test_support::FaultyFileCalls::Call;

// A fault on the listing that comes after `listingsBefore` whole listings of a
// directory of `entries` names.
using Fault = std::function<void(test_support::FaultyFileCalls&, int listingsBefore, int entries)>;

struct FaultCase {
  const char* name;
  Fault fault;
  std::vector<std::string> says;
};

const std::vector<FaultCase>& faultCases() {
  // "." and "..", then the names, then the end: the reads of one listing.
  static const auto readsOf = [](int entries) { return entries + 3; };
  static const std::vector<FaultCase> cases = {
      {"the directory may not be opened",
       [](auto& c, int before, int) { c.failCall(Call::kOpendir, EACCES, ".", before); },
       {"cannot list the directory \".\": Permission denied"}},
      {"the directory cannot be opened",
       [](auto& c, int before, int) { c.failCall(Call::kOpendir, EIO, ".", before); },
       {"cannot list the directory \".\": Input/output error"}},
      {"its first read fails",
       [](auto& c, int before, int entries) { c.failCall(Call::kReaddir, EIO, ".", before * readsOf(entries)); },
       {"cannot list the directory \".\": Input/output error"}},
      {"a read half-way fails",
       [](auto& c, int before, int entries) {
         c.failCall(Call::kReaddir, EIO, ".", before * readsOf(entries) + 4);
       },
       {"cannot list the directory \".\": Input/output error"}},
      {"a saved game in it cannot be examined",
       [](auto& c, int before, int) { c.failCall(Call::kStat, EIO, "GAME1.DBS", before); },
       {"cannot examine \"", "GAME1.DBS\": Input/output error"}},
  };
  return cases;
}

// The sample game in a directory of its own, the current one, with GAME1.DBS loaded
// and edited.
class DirectoryFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = fs::current_path();
    fs::current_path(temp.path());
    sample::writeSampleGame(".");
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(".")) ++entries;
    game = test_support::readFileBytes("GAME1.DBS");
    state.fileCalls = &calls;
    state.savedGame.saveFileName = "GAME1.DBS";
    app::loadCharacters(state);
    state.party.currentIndex = 3;
    state.party.records[2].bytes[0] ^= 0xFF;  // an unsaved edit
    edited = state.party.records;
  }
  void TearDown() override { fs::current_path(previous); }

  void expectNothingLost() {
    EXPECT_EQ(state.savedGame.saveFileName, "GAME1.DBS");
    EXPECT_EQ(state.chooserView.fileMask, "*.dbs");
    EXPECT_EQ(state.party.records, edited);
    EXPECT_EQ(state.party.currentIndex, 3);
    EXPECT_EQ(test_support::readFileBytes("GAME1.DBS"), game);
  }

  test_support::TempDir temp{"dirflt"};
  fs::path previous;
  int entries = 0;
  test_support::Bytes game;
  // Outlives the state, whose open file goes on calling it.
  test_support::FaultyFileCalls calls;
  app::EditorState state;
  data::PartyRecords edited{};
  console::ScriptedBackend keys;
  console::Console con{keys};
};

// From the sheet, the failure is told on the sheet and the chooser goes away.
TEST_F(DirectoryFaults, FromTheSheetKeepTheGameAndSayWhy) {
  struct Way {
    const char* name;
    int listingsBefore;
    std::vector<console::Keystroke> keys;
  };
  const Way ways[] = {
      {"F", 0, {}},
      {"Tab in the chooser after F", 1, {console::ordinaryKey(9)}},
  };
  for (const Way& way : ways) {
    for (const FaultCase& c : faultCases()) {
      SCOPED_TRACE(std::string(way.name) + ": " + c.name);
      calls = test_support::FaultyFileCalls{};
      c.fault(calls, way.listingsBefore, entries);
      for (const auto& key : way.keys) keys.press(key);
      sheet::SheetContext context{con, state};
      EXPECT_NO_THROW(console::dispatch(sheet::sheetCommands(), console::KeyCode{'F'}, context));
      EXPECT_TRUE(keys.exhausted());
      EXPECT_TRUE(state.notice.starts_with("Not listed: ")) << state.notice;
      EXPECT_TRUE(says(state.notice, c.says)) << state.notice;
      expectNothingLost();
      state.notice.clear();
    }
  }
}

// At start-up nothing is edited yet: the program ends, saying why, with a status that
// is not success.
TEST_F(DirectoryFaults, AtStartUpEndTheProgramSayingWhy) {
  struct Way {
    const char* name;
    int listingsBefore;
    std::vector<console::Keystroke> keys;
  };
  const Way ways[] = {
      {"the first list", 0, {}},
      {"Tab in the chooser", 1, {console::ordinaryKey(9)}},
  };
  for (const Way& way : ways) {
    for (const FaultCase& c : faultCases()) {
      SCOPED_TRACE(std::string(way.name) + ": " + c.name);
      calls = test_support::FaultyFileCalls{};
      c.fault(calls, way.listingsBefore, entries);
      for (const auto& key : way.keys) keys.press(key);
      try {
        chooseAtStartUp(con, state);
        ADD_FAILURE() << "the program did not end";
      } catch (const app::ProgramEnd& end) {
        EXPECT_EQ(end.exitCode, 1);
        EXPECT_TRUE(says(end.message, c.says)) << end.message;
        EXPECT_NE(end.message, "No files");
      }
      EXPECT_TRUE(keys.exhausted());
      expectNothingLost();
    }
  }
}

}  // namespace
}  // namespace chooser
