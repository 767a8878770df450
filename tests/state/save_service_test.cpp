// The save and load service: what the check answers, a save that does not examine the
// file a second time, a load that changes nothing when it fails, and unsaved edits.
#include "state/save_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>
#include <string>

#include "console/faulty_file_calls.h"
#include "data/save_backup.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using test_support::Bytes;
using test_support::patternedBytes;
using test_support::readFileBytes;
using test_support::writeFileBytes;

constexpr std::size_t kLeadingBytes = 3000;
constexpr std::size_t kPartyBytes = 4 * 584;

// A saved game of 3000 bytes before a party of four, loaded from its directory; copies
// are kept in V7BACKUP only when asked for.
struct LoadedGame {
  explicit LoadedGame(bool keepCopies = false) {
    fs::current_path(temp.path());  // a save path lies within the current directory
    writeFileBytes(game, original);
    state.fileCalls = &calls;
    state.savedGame.backupBeforeFirstSave = keepCopies;
    state.savedGame.savePath = temp.path().string();
    loadGame(state, "GAME1.DBS", 4);
  }

  ~LoadedGame() { fs::current_path(previous); }

  const fs::path previous = fs::current_path();
  test_support::TempDir temp{"service"};
  const fs::path game = temp.path() / "GAME1.DBS";
  const Bytes original = patternedBytes(kLeadingBytes + kPartyBytes, 3);
  test_support::FaultyFileCalls calls;
  EditorState state;
};

TEST(SaveService, TheCheckAnswersFromWhatStandsAtTheName) {
  struct Case {
    const char* name;
    std::function<void(LoadedGame&)> meanwhile;
    SaveCheck::Answer answer;
    const char* says;
  };
  const Case cases[] = {
      {"unchanged", [](LoadedGame&) {}, SaveCheck::Answer::kReady, ""},
      {"records changed", [](LoadedGame& t) { writeFileBytes(t.game, patternedBytes(kLeadingBytes + kPartyBytes, 9)); },
       SaveCheck::Answer::kNeedsConsent, "GAME1.DBS\" changed on disk since it was loaded."},
      {"grown", [](LoadedGame& t) { std::ofstream(t.game, std::ios::binary | std::ios::app) << "more"; },
       SaveCheck::Answer::kNeedsConsent, "GAME1.DBS\" changed on disk since it was loaded."},
      {"removed", [](LoadedGame& t) { fs::remove(t.game); }, SaveCheck::Answer::kRefused,
       "GAME1.DBS\" was removed or renamed since it was loaded; there is no file at that name to write over."},
      {"cannot be examined",
       [](LoadedGame& t) { t.calls.failCall(test_support::FaultyFileCalls::Call::kStat, EIO, "GAME1.DBS"); },
       SaveCheck::Answer::kRefused, "Input/output error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedGame t;
    c.meanwhile(t);
    const SaveCheck check = checkSave(t.state);
    EXPECT_EQ(check.answer, c.answer);
    EXPECT_NE(check.text.find(c.says), std::string::npos) << check.text;
  }
}

// The check examined the file and read its records; the save given its answer does
// neither again, so a fault on a second examination or read cannot reach it.
TEST(SaveService, ASaveGivenTheCheckDoesNotExamineTheFileAgain) {
  LoadedGame g;
  EditorState& state = g.state;
  state.party.records[0].setWord(data::offset::kHitPoints, 321);
  const SaveCheck check = checkSave(state);
  ASSERT_EQ(check.answer, SaveCheck::Answer::kReady);
  g.calls.failCall(test_support::FaultyFileCalls::Call::kStat, EIO, "GAME1.DBS");
  g.calls.failCall(test_support::FaultyFileCalls::Call::kPread, EIO, "GAME1.DBS");
  const data::SaveOutcome outcome = saveAsChecked(state, check);
  EXPECT_TRUE(outcome.saved) << outcome.problem;
  EXPECT_NE(readFileBytes(g.game), g.original);
}

// A game open for reading only is refused as such before any change on disk is looked
// at, so the user is never asked to agree to a write that cannot be made.
TEST(SaveService, AReadOnlyGameIsRefusedBeforeAnyChangeIsLookedAt) {
  LoadedGame g;
  g.calls.refuseWritingWith = EACCES;
  g.calls.refusedName = "GAME1.DBS";
  loadGame(g.state, "GAME1.DBS", 4);
  const Bytes other = patternedBytes(kLeadingBytes + kPartyBytes, 9);
  writeFileBytes(g.game, other);
  const SaveCheck check = checkSave(g.state);
  EXPECT_EQ(check.answer, SaveCheck::Answer::kRefused);
  EXPECT_NE(check.text.find("GAME1.DBS\" is read-only"), std::string::npos) << check.text;
  EXPECT_FALSE(saveAsChecked(g.state, check, true).saved);
  EXPECT_EQ(readFileBytes(g.game), other);
}

// Before any load there is nothing to save to and no copy of it; a check made then,
// carried to the write by whatever path, writes nothing.
TEST(SaveService, WithoutASavedGameNothingIsSaved) {
  EditorState state;
  const SaveCheck check = checkSave(state);
  EXPECT_EQ(check.answer, SaveCheck::Answer::kRefused);
  EXPECT_EQ(check.text, "no saved game is open");
  EXPECT_FALSE(backupOfOpenSavedGame(state));
  for (const SaveCheck::Answer answer : {SaveCheck::Answer::kReady, SaveCheck::Answer::kNeedsConsent}) {
    SCOPED_TRACE(static_cast<int>(answer));
    const data::SaveOutcome outcome = saveAsChecked(state, SaveCheck{answer, "changed."}, true);
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(outcome.problem, "no saved game is open");
    EXPECT_EQ(outcome.file, data::FileState::kUntouched);
  }
}

// Notices read in the order they arose: one from before the load comes first, the
// load's own after it, one blank between.
TEST(SaveService, ALoadsNoticeFollowsTheNoticesBeforeIt) {
  LoadedGame g;
  fs::copy_file(g.game, g.temp.path() / "PCFILE.DBS");
  const std::string readOnly =
      "\"" + (g.temp.path() / "PCFILE.DBS").string() + "\" is a data file, not a saved game: read-only.";
  g.state.notice.clear();
  loadGame(g.state, "PCFILE.DBS", 4);
  EXPECT_EQ(g.state.notice, readOnly) << "alone, with no blank before it";
  g.state.notice.clear();
  addNotice(g.state, "No SCENARIO.DBS here.");
  loadGame(g.state, "PCFILE.DBS", 4);
  EXPECT_EQ(g.state.notice, "No SCENARIO.DBS here. " + readOnly);
}

TEST(SaveService, WithoutConsentNothingIsWrittenOverAChangedFile) {
  LoadedGame g;
  EditorState& state = g.state;
  const Bytes other = patternedBytes(kLeadingBytes + kPartyBytes, 9);
  writeFileBytes(g.game, other);
  const SaveCheck check = checkSave(state);
  ASSERT_EQ(check.answer, SaveCheck::Answer::kNeedsConsent);
  const data::SaveOutcome declined = saveAsChecked(state, check, false);
  EXPECT_FALSE(declined.saved);
  EXPECT_NE(declined.problem.find("changed on disk since it was loaded; it was not written over."), std::string::npos)
      << declined.problem;
  EXPECT_EQ(readFileBytes(g.game), other);
  EXPECT_TRUE(saveAsChecked(state, check, true).saved);
}

// The first save copies the file as loaded; a later one over a file that changed on
// disk, with the user's consent, copies first what it is about to write over.
TEST(SaveService, ASecondSaveOverAChangedFileCopiesItAsItStandsFirst) {
  LoadedGame g(true);
  EditorState& state = g.state;
  state.party.records[0].setWord(data::offset::kHitPoints, 321);
  const SaveCheck first = checkSave(state);
  ASSERT_EQ(first.answer, SaveCheck::Answer::kReady);
  ASSERT_TRUE(saveAsChecked(state, first).saved);
  ASSERT_EQ(data::backupsOf(g.game).size(), 1u);

  const Bytes other = patternedBytes(kLeadingBytes + kPartyBytes, 9);
  writeFileBytes(g.game, other);
  state.party.records[1].setWord(data::offset::kHitPoints, 17);
  const SaveCheck second = checkSave(state);
  ASSERT_EQ(second.answer, SaveCheck::Answer::kNeedsConsent);
  const data::SaveOutcome outcome = saveAsChecked(state, second, true);
  ASSERT_TRUE(outcome.saved) << outcome.problem;
  std::vector<Bytes> copied;
  for (const data::BackupCopy& copy : data::backupsOf(g.game)) copied.push_back(readFileBytes(copy.path));
  const auto holds = [&copied](const Bytes& bytes) { return std::ranges::find(copied, bytes) != copied.end(); };
  EXPECT_EQ(copied.size(), 2u);
  EXPECT_TRUE(holds(g.original)) << "the file as loaded";
  EXPECT_TRUE(holds(other)) << "the file as the second save found it";
  ASSERT_FALSE(outcome.backup.empty()) << "the save names the copy it made";
  EXPECT_EQ(readFileBytes(outcome.backup), other);
}

TEST(SaveService, ALoadThatFailsChangesNothing) {
  LoadedGame g;
  EditorState& state = g.state;
  writeFileBytes(g.temp.path() / "SHORT.DBS", patternedBytes(1000, 1));
  state.party.records[1].setWord(data::offset::kHitPoints, 77);
  state.party.currentIndex = 3;
  const data::PartyRecords before = state.party.records;
  struct Case {
    const char* name;
    const char* file;
    int partySize;
  };
  const Case cases[] = {{"missing", "NONE.DBS", 4}, {"too short", "SHORT.DBS", 2}, {"party too large", "GAME1.DBS", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(loadGame(state, c.file, c.partySize), console::FileError);
    EXPECT_EQ(state.savedGame.saveFileName, "GAME1.DBS");
    EXPECT_EQ(state.party.partySize, 4);
    EXPECT_EQ(state.party.currentIndex, 3);
    EXPECT_EQ(state.party.records, before);
    EXPECT_EQ(state.savedGame.saveFile->path(), g.game);
  }
  writeFileBytes(g.temp.path() / "two.dbs", patternedBytes(1168, 5));
  loadGame(state, "two.dbs", 2);
  EXPECT_EQ(state.savedGame.saveFileName, "TWO.DBS");
  EXPECT_EQ(state.party.partySize, 2);
  EXPECT_EQ(state.party.currentIndex, 1);
  EXPECT_EQ(state.savedGame.saveFile->path(), g.temp.path() / "two.dbs");
}

TEST(SaveService, UnsavedChangesAreTheRecordsThatDifferFromThoseLoadedOrSaved) {
  LoadedGame g;
  EditorState& state = g.state;
  EXPECT_FALSE(hasUnsavedChanges(state));
  state.party.records[3].setWord(data::offset::kHitPoints, 5);
  EXPECT_TRUE(hasUnsavedChanges(state));
  ASSERT_TRUE(saveAsChecked(state, checkSave(state)).saved);
  EXPECT_FALSE(hasUnsavedChanges(state));
  state.party.records[3].setWord(data::offset::kHitPoints, 6);
  loadGame(state, "GAME1.DBS", 4);
  EXPECT_FALSE(hasUnsavedChanges(state)) << "a load takes the file's records";
  loadGame(state, "GAME1.DBS", 2);
  state.party.records[2].setWord(data::offset::kHitPoints, 6);
  EXPECT_FALSE(hasUnsavedChanges(state)) << "a record outside the party is nobody's edit";
}

}  // namespace
}  // namespace app
