// JSON edits written into the sample game: the report applied unchanged, one field at a
// time, documents that do not fit, a dry run, and a file changed before the write.
#include "app/party_edits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/party_report.h"
#include "console/faulty_file_calls.h"
#include "data/character_record.h"
#include "data/save_backup.h"
#include "data/save_file.h"
#include "sample_game.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using data::CharacterRecord;
using test_support::Bytes;
using test_support::readFileBytes;
using test_support::writeFileBytes;

// The status starts at -1, which is none of the exit statuses the tests expect, so a run that
// never set it cannot pass for one that did.
struct ApplyRun {
  int status = -1;
  std::string out;
  std::string err;
};

// The tests work on full paths inside dir and leave the current directory alone. Most go through
// apply, which runs the whole command on strings in place of streams, and then compare the bytes
// of the saved game and the presence of a backup with what stood before.
class PartyEditsTest : public ::testing::Test {
 protected:
  void SetUp() override { sample::writeSampleGame(dir.path()); }

  fs::path game(int g) const { return dir / std::string(sample::kGameFiles[g]); }
  // The newest copy of GAME1.DBS, or a name where none stands.
  fs::path backup() const {
    const auto copies = data::backupsOf(game(0));
    // The path of a file that is not there lets one call serve both questions: exists(backup()) is
    // false when no copy was made, and reading backup() gives the copy when one was.
    return copies.empty() ? dir / "V7BACKUP" / "none" : copies.back().path;
  }

  // --apply - with the document on standard input.
  ApplyRun apply(const std::string& document, const fs::path& saveFile, PartyWriteOptions options = {}) {
    // The document name "-" makes the command read from the stream handed in. Left at their
    // defaults, the options read a party of four, make a backup and write.
    std::istringstream in(document);
    std::ostringstream out, err;
    ApplyRun run;
    run.status = applyEditsCommand("-", saveFile.string(), options, in, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
  }

  // The report as the program itself prints it. Feeding this text back through apply is the round
  // trip that must leave the file alone, so reader and printer have to agree on every field.
  std::string jsonReport(const fs::path& saveFile, int partySize) {
    std::ostringstream out;
    printPartyJson(out, readPartyReport(saveFile, partySize));
    return out.str();
  }

  test_support::TempDir dir{"edits"};
};

// Record i (1-4) of a party of four starts this far from the start of the file.
std::size_t recordStart(const Bytes& file, int index) {
  // Counted from the end, so whatever precedes the party does not matter. With records of 584
  // bytes, character 4 starts 584 before the end and character 1 starts 4 * 584 = 2336 before it.
  // An index outside 1 to 4 gives no record of the party.
  return file.size() - static_cast<std::size_t>(data::kRecordSize * (4 - index + 1));
}

// The offsets at which two files of one length differ.
std::set<std::size_t> differingOffsets(const Bytes& a, const Bytes& b) {
  std::set<std::size_t> offsets;
  // Stops at the end of the shorter file: a difference in length is not reported, so this fits
  // files already known to be equally long.
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] != b[i]) offsets.insert(i);
  }
  return offsets;
}

// Each report is printed and applied with the same party size, since a document of another size is
// refused. The last case reads the third game as a party of one, so just its final record takes
// part.
TEST_F(PartyEditsTest, TheUnchangedReportChangesNoByte) {
  struct Case {
    int game;
    int partySize;
  };
  // The sample's names hold control bytes and padding of both kinds, and its slots item
  // numbers outside the table: all of it must read back as what is stored.
  for (const Case c : {Case{0, 4}, Case{1, 4}, Case{2, 4}, Case{2, 1}}) {
    SCOPED_TRACE(std::string(sample::kGameFiles[c.game]) + ", party of " + std::to_string(c.partySize));
    // Read before the command runs, as the comparison below needs the bytes from before any write.
    const Bytes before = readFileBytes(game(c.game));
    // The options are, in order, the party size, whether to keep a backup and whether this is a
    // dry run. A backup is asked for here, and its absence afterwards shows that the command did
    // not get as far as writing.
    const ApplyRun run =
        apply(jsonReport(game(c.game), c.partySize), game(c.game), {c.partySize, true, false});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Nothing to change"), std::string::npos) << run.out;
    EXPECT_EQ(readFileBytes(game(c.game)), before);
    EXPECT_FALSE(fs::exists(backup()));
  }
}

// A slot's bytes as a document gives them: those of the sample's character, with the
// changes at 0-based positions.
std::string slotBytesJson(const CharacterRecord& c, int s, std::vector<std::pair<int, int>> changes) {
  // The bytes become ints because a list of numbers is wanted, and to_string on them gives decimal
  // text. A change at position 11 sets the slot's byte 12.
  std::vector<int> bytes(c.slot(s).begin(), c.slot(s).end());
  for (const auto& [k, value] : changes) bytes[static_cast<std::size_t>(k)] = value;
  std::string list;
  // The separator goes before each number but the first, which is known by the list still being
  // empty: 1, 2, 3 gives "1, 2, 3".
  for (int b : bytes) list += (list.empty() ? "" : ", ") + std::to_string(b);
  return "[" + list + "]";
}

// Each case states the bytes that must change, and everything else in the file must stay. That
// catches both a field written to the wrong offset and a neighbour that was rewritten along with
// it.
TEST_F(PartyEditsTest, OneFieldChangesOnlyItsBytes) {
  struct Case {
    const char* what;
    int index;                                        // the character the entry changes
    std::string character;                            // the one entry of "characters"
    std::vector<std::pair<int, std::uint8_t>> bytes;  // record offsets and their new values
  };
  // Numbers of two bytes are stored low byte first: 300 is 44 + 1 * 256, 1000 is 0xE8 (232) + 3 *
  // 256, and 77 is 77 and 0. Both bytes are listed even where the high one may already be right.
  // Names given beside a number ("not applied") must leave no trace, so they have no bytes in the
  // list.
  const Case cases[] = {
      {"current hit points", 3, R"({"index": 3, "hitPoints": {"current": 77}})", {{24, 77}, {25, 0}}},
      {"maximum hit points", 1, R"({"index": 1, "hitPoints": {"maximum": 300}})", {{26, 44}, {27, 1}}},
      {"an attribute", 2, R"({"index": 2, "attributes": {"Karma": 201}})", {{375, 201}}},
      {"spell points",
       4,
       R"({"index": 4, "spellPoints": {"Cross": {"maximum": 1000}}})",
       {{62, 0xE8}, {63, 3}}},
      {"a skill, by its number",
       1,
       R"({"index": 1, "skills": [{"number": 34, "level": 100}]})",
       {{409, 100}}},
      {"a slot byte",
       2,
       R"({"index": 2, "slots": [{"slot": 20, "bytes": )" +
           slotBytesJson(sample::character(0, 2), 20, {{11, 99}}) + "}]}",
       {{CharacterRecord::slotOffset(20) + 11, 99}}},
      {"a slot's item",
       1,
       R"({"index": 1, "slots": [{"slot": 1, "item": 300, "name": "not applied"}]})",
       {{64, 44}, {65, 1}}},
      {"a whole number with an exponent",
       3,
       R"({"index": 3, "hitPoints": {"current": 7.7e1}})",
       {{24, 77}, {25, 0}}},
      {"one byte by its offset", 2, R"({"index": 2, "bytes": {"28": 255}})", {{28, 255}}},
      {"the first and the last byte", 4, R"({"index": 4, "bytes": {"0": 126, "583": 201}})",
       {{0, 126}, {583, 201}}},
      {"a byte that agrees with a named field",
       3,
       R"({"index": 3, "bytes": {"24": 77}, "hitPoints": {"current": 77}})",
       {{24, 77}, {25, 0}}},
      {"the race number", 3, R"({"index": 3, "race": {"number": 9, "name": "not applied"}})", {{567, 9}}},
      // "Ysolde" is padded with a blank; ë is 0x89 in code page 437.
      {"the name",
       2,
       R"({"index": 2, "name": "Zoë"})",
       {{0, 'Z'}, {1, 'o'}, {2, 0x89}, {3, ' '}, {4, ' '}, {5, ' '}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the untouched sample, and the backups of the case before are removed,
    // so backup() can find none but the copy made by this run.
    sample::writeSampleGame(dir.path());
    fs::remove_all(dir / "V7BACKUP");
    const Bytes before = readFileBytes(game(0));
    const ApplyRun run = apply(R"({"characters": [)" + c.character + "]}", game(0));
    ASSERT_EQ(run.status, 0) << run.err;
    const Bytes after = readFileBytes(game(0));
    // The expected file is built from the old one, not from the result: the listed bytes are laid
    // over it at the start of the character's record.
    Bytes wanted = before;
    for (const auto& [at, value] : c.bytes)
      wanted[recordStart(before, c.index) + static_cast<std::size_t>(at)] = value;
    // Comparing offsets rather than whole files makes a failure name the places that are wrong.
    EXPECT_EQ(differingOffsets(after, wanted), std::set<std::size_t>{});
    // Guards the table itself: a case whose values happen to be those already stored would pass
    // the check above without anything having been written.
    EXPECT_NE(after, before);
    EXPECT_EQ(readFileBytes(backup()), before) << "the copy is the file as loaded";
  }
}

TEST_F(PartyEditsTest, AValueAsStoredIsTakenEvenOutsideItsRange) {
  // A dead character: 0 hit points, which H would refuse.
  Bytes file = readFileBytes(game(0));
  // Offsets 24 and 25 of a record hold the current hit points, 26 and 27 the maximum. Both current
  // bytes are cleared to get a value that a changed field could not take, as the range starts at
  // 1.
  const std::size_t at = recordStart(file, 2);
  file[at + 24] = 0;
  file[at + 25] = 0;
  writeFileBytes(game(0), file);
  // The current 0 equals what is stored and passes, while the maximum is a real change and is held
  // to the range. A report of a party with a dead member can thus be edited and applied.
  const ApplyRun run =
      apply(R"({"characters": [{"index": 2, "hitPoints": {"current": 0, "maximum": 90}}]})", game(0));
  ASSERT_EQ(run.status, 0) << run.err;
  const Bytes after = readFileBytes(game(0));
  // The high byte at offset 27 is not in the set because it is 0 for 31 and for 90 alike.
  EXPECT_EQ(differingOffsets(file, after), std::set<std::size_t>{at + 26});  // 31 was stored
  EXPECT_EQ(after[at + 26], 90);
}

// Refusal is for the whole document: in the first case the fault lies in the second entry, and
// nothing of the file may change for the entries that do fit.
TEST_F(PartyEditsTest, ADocumentThatDoesNotFitChangesNothing) {
  struct Case {
    const char* what;
    std::string document;
    const char* message;  // the error line, its JSON path first
  };
  // A path counts entries from 0 by their place in the document, while "index" is the character's
  // number from 1: the entry for character 3 given second is characters[1]. The clash cases rest
  // on stored bytes. 12345 is 0x3039, so byte 25 gets 0x30 = 48; slot 1 starts at offset 64 and a
  // slot has 12 bytes, so byte 12 of slot 2 is at 64 + 12 + 11 = 87; 45 + 1 * 256 = 301
  // contradicts item 300.
  const Case cases[] = {
      {"hit points out of range",
       R"({"characters": [{"index": 1}, {"index": 3, "hitPoints": {"current": 40000}}]})",
       "characters[1].hitPoints.current: 40000 is outside 1 to 32767"},
      {"an attribute of 0", R"({"characters": [{"index": 1, "attributes": {"Speed": 0}}]})",
       "characters[0].attributes.Speed: 0 is outside 1 to 255"},
      {"a skill above 100", R"({"characters": [{"index": 1, "skills": [{"number": 3, "level": 101}]}]})",
       "characters[0].skills[0].level: 101 is outside 0 to 100"},
      {"a slot byte of 256",
       R"({"characters": [{"index": 1, "slots": [{"slot": 2, "bytes": [1,2,3,4,5,6,7,8,9,10,11,256]}]}]})",
       "characters[0].slots[0].bytes[11]: 256 is outside 0 to 255"},
      {"a text for a number", R"({"characters": [{"index": 1, "hitPoints": {"maximum": "50"}}]})",
       "characters[0].hitPoints.maximum: must be a whole number, not \"50\""},
      {"a fraction, quoted as written", R"({"characters": [{"index": 1, "spellPoints": {"Air": {"current": 2.50}}}]})",
       "characters[0].spellPoints.Air.current: must be a whole number, not 2.50"},
      {"a number for an object", R"({"characters": [{"index": 1, "hitPoints": 5}]})",
       "characters[0].hitPoints: must be an object, not 5"},
      {"an unknown character index", R"({"characters": [{"index": 5, "name": "Bo"}]})",
       "characters[0].index: 5 is outside 1 to 4"},
      {"a character without index", R"({"characters": [{"name": "Bo"}]})",
       "characters[0]: needs the \"index\" of its character, 1 to 4"},
      {"a name that does not map", R"({"characters": [{"index": 2, "name": "Bo☃"}]})",
       "characters[0].name: \"Bo☃\": code page 437 has no ☃"},
      {"a name too long", R"({"characters": [{"index": 2, "name": "Bartholomew"}]})",
       "characters[0].name: \"Bartholomew\" is 11 characters long, the field holds 7"},
      {"a misspelt field", R"({"characters": [{"index": 2, "hitpoints": {"current": 5}}]})",
       "characters[0].hitpoints: is no field of the report"},
      {"a slot of eleven bytes",
       R"({"characters": [{"index": 1, "slots": [{"slot": 2, "bytes": [1,2,3]}]}]})",
       "characters[0].slots[0].bytes: has 3 entries, a slot has 12"},
      {"an item that its bytes contradict",
       R"({"characters": [{"index": 1, "slots": [{"slot": 1, "item": 300, "bytes": )" +
           slotBytesJson(sample::character(0, 1), 1, {{0, 45}, {1, 1}}) + "}]}]}",
       "characters[0].slots[0].item: 300 disagrees with its bytes 1 and 2, which the document changes to "
       "301"},
      {"a byte of 256", R"({"characters": [{"index": 1, "bytes": {"28": 256}}]})",
       "characters[0].bytes.28: 256 is outside 0 to 255"},
      {"a byte of -1", R"({"characters": [{"index": 1, "bytes": {"28": -1}}]})",
       "characters[0].bytes.28: -1 is outside 0 to 255"},
      {"a byte that is no number", R"({"characters": [{"index": 1, "bytes": {"28": "ff"}}]})",
       "characters[0].bytes.28: must be a whole number, not \"ff\""},
      {"an offset past the record", R"({"characters": [{"index": 1, "bytes": {"584": 0}}]})",
       "characters[0].bytes.584: is no offset of the record, 0 to 583"},
      {"an offset with a leading zero", R"({"characters": [{"index": 1, "bytes": {"028": 0}}]})",
       "characters[0].bytes.028: is no offset of the record, 0 to 583"},
      {"an offset that is no number", R"({"characters": [{"index": 1, "bytes": {"-1": 0}}]})",
       "characters[0].bytes.-1: is no offset of the record, 0 to 583"},
      {"bytes as a list", R"({"characters": [{"index": 1, "bytes": [1, 2]}]})",
       "characters[0].bytes: must be an object of record offsets and byte values (\"28\": 255), not [1,2]"},
      {"a byte that a changed field sets otherwise, given first",
       R"({"characters": [{"index": 3, "bytes": {"24": 5}, "hitPoints": {"current": 77}}]})",
       "characters[0].bytes.24: 5 clashes with characters[0].hitPoints.current, which sets byte 24 to 77"},
      {"a byte that an unchanged field sets otherwise (12345 is 0x3039)",
       R"({"characters": [{"index": 3, "hitPoints": {"current": 12345}, "bytes": {"25": 0}}]})",
       "characters[0].bytes.25: 0 clashes with characters[0].hitPoints.current, which sets byte 25 to 48"},
      {"a byte that a slot's item sets otherwise (300 is 0x12C)",
       R"({"characters": [{"index": 1, "slots": [{"slot": 1, "item": 300}], "bytes": {"64": 1}}]})",
       "characters[0].bytes.64: 1 clashes with characters[0].slots[0].item, which sets byte 64 to 44"},
      {"a byte that a slot's bytes set otherwise",
       R"({"characters": [{"index": 1, "slots": [{"slot": 2, "bytes": )" +
           slotBytesJson(sample::character(0, 1), 2, {{11, 99}}) + R"(}], "bytes": {"87": 98}}]})",
       "characters[0].bytes.87: 98 clashes with characters[0].slots[0].bytes, which sets byte 87 to 99"},
      {"a byte that the name sets otherwise (ë is 0x89)",
       R"({"characters": [{"index": 2, "name": "Zoë", "bytes": {"2": 65}}]})",
       "characters[0].bytes.2: 65 clashes with characters[0].name, which sets byte 2 to 137"},
      {"a byte that an attribute sets otherwise",
       R"({"characters": [{"index": 2, "attributes": {"Karma": 201}, "bytes": {"375": 200}}]})",
       "characters[0].bytes.375: 200 clashes with characters[0].attributes.Karma, which sets byte 375 to 201"},
      {"a report of another party size", R"({"partySize": 2, "characters": []})",
       "partySize: the document is of a party of 2, the saved game is read as 4"},
      {"not JSON", R"({"characters": [)", "not a JSON document: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes before = readFileBytes(game(0));
    const ApplyRun run = apply(c.document, game(0));
    // Status 2 is for a document that is refused; a file that cannot be read or written gives 1.
    EXPECT_EQ(run.status, 2);
    // Searched for, not compared whole, because more text may follow: the range's explanation, or
    // the JSON parser's own words after "not a JSON document: ".
    EXPECT_NE(run.err.find("v7edit: " + std::string(c.message)), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("nothing was written"), std::string::npos) << run.err;
    EXPECT_EQ(readFileBytes(game(0)), before);
    EXPECT_FALSE(fs::exists(backup()));
  }
}

// A backup is asked for as well, to show that the dry run overrides it: there must be no copy of a
// file that was not written.
TEST_F(PartyEditsTest, ADryRunPrintsTheDifferenceAndWritesNothing) {
  const Bytes before = readFileBytes(game(0));
  const CharacterRecord stored = sample::character(0, 3);
  const ApplyRun run =
      apply(R"({"characters": [{"index": 3, "hitPoints": {"current": 77}}]})", game(0), {4, true, true});
  EXPECT_EQ(run.status, 0) << run.err;
  // One line per difference, the old pair against the new. The maximum is not in the document, so
  // it stands unchanged on both sides.
  EXPECT_EQ(run.out, "Character 3: Hit points: " + std::to_string(stored.hitPoints()) + "/" +
                         std::to_string(stored.maxHitPoints()) + " -> 77/" +
                         std::to_string(stored.maxHitPoints()) + "\n");
  EXPECT_EQ(readFileBytes(game(0)), before);
  EXPECT_FALSE(fs::exists(backup()));
}

// A dry run that would change nothing says it as the write says it, and writes nothing.
TEST_F(PartyEditsTest, ADryRunWithNothingToChangeSaysSo) {
  const Bytes before = readFileBytes(game(0));
  // The stored value is put into the document, so the entry names a field and yet changes nothing.
  // That differs from a document with no entries at all.
  const std::string same = "{\"characters\": [{\"index\": 3, \"hitPoints\": {\"current\": " +
                           std::to_string(sample::character(0, 3).hitPoints()) + "}}]}";
  const ApplyRun dry = apply(same, game(0), {4, true, true});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(dry.out, "Nothing to change in \"" + game(0).string() + "\"\n");
  // The same document without the dry run must give the very same text, so the two ways of saying
  // it cannot drift apart.
  EXPECT_EQ(apply(same, game(0)).out, dry.out) << "as the write says it";
  EXPECT_EQ(readFileBytes(game(0)), before);
  EXPECT_FALSE(fs::exists(backup()));
}

// The file a document names is compared with the target by name, in any case: another
// game's document is applied with a warning, the game's own without a word.
TEST_F(PartyEditsTest, ADocumentOfAnotherGameIsAppliedWithAWarning) {
  struct Case {
    const char* file;  // the document's "file"; nullptr for none
    bool warns;
  };
  // The second case has a suffix after the game's name and so counts as another file. In the path
  // case four backslashes in the source are two in the JSON text and one in the value; the folder
  // before it is left out of the comparison.
  const Case cases[] = {
      {"QUEST2.DBS", true},
      {"GAME1.DBS.20261221-003015", true},
      {"GAME1.DBS", false},
      {"game1.dbs", false},
      {"saves\\\\GAME1.DBS", false},  // a DOS path, written as JSON writes a backslash
      {nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "no file");
    // The fragment brings its own comma and blank, so it can stand before "characters" or be
    // empty. A null pointer is kept away from std::string here, and in the warning below by the
    // fact that the case without a file does not warn.
    const std::string file = c.file ? std::string("\"file\": \"") + c.file + "\", " : "";
    const ApplyRun run =
        apply("{" + file + R"("characters": [{"index": 2, "hitPoints": {"current": 9}}]})", game(0), {4, false, false});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string warning = c.warns ? "v7edit: the document was printed from \"" + std::string(c.file) +
                                              "\"; applying it to \"" + game(0).string() + "\" all the same\n"
                                        : "";
    // The whole error output is compared, so a case without a warning must be silent.
    EXPECT_EQ(run.err, warning);
    // The party is read back from the disk; its records count from 0, so character 2 is at [1].
    EXPECT_EQ(data::readParty(game(0), 4)[1].hitPoints(), 9) << "applied all the same";
  }
  // Only a text names a file.
  EXPECT_EQ(apply(R"({"file": 7, "characters": []})", game(0)).err.find("printed from"), std::string::npos);
}

TEST_F(PartyEditsTest, NoBackupWritesWithoutACopy) {
  const ApplyRun run =
      apply(R"({"characters": [{"index": 1, "attributes": {"Piety": 18}}]})", game(0), {4, false, false});
  EXPECT_EQ(run.status, 0) << run.err;
  // The whole output is this one line, so a mention of a backup would fail here.
  EXPECT_EQ(run.out, "Saved \"" + game(0).string() + "\"\n");
  EXPECT_FALSE(fs::exists(backup()));
}

// Someone else (the game, another editor) writes the saved game after it was read: the
// edits must not go over that, and there is no one to ask.
TEST_F(PartyEditsTest, AFileChangedBetweenReadAndWriteIsNotWritten) {
  EditorState state;
  const PartyWriteOptions options;
  // The command's three steps are called one by one, load, edit and write, to leave room for a
  // change to the file between them.
  loadForWrite(state, game(0).string(), options);
  // A copy takes the edits while the state keeps the records as loaded, so the write has both the
  // old party and the new one. The list that applyPartyEdits returns holds the errors, and an
  // empty one means that the document fitted.
  data::PartyRecords edited = state.party.records;
  ASSERT_TRUE(
      applyPartyEdits(R"({"characters": [{"index": 1, "hitPoints": {"current": 9}}]})", edited, 4).empty());

  Bytes meanwhile = readFileBytes(game(0));
  // The other writer touches character 4 and the edit character 1: even a change that does not
  // overlap must stop the write. Flipping all the bits makes sure that the byte differs, whatever
  // it was.
  meanwhile[recordStart(meanwhile, 4) + 368] ^= 0xFF;
  writeFileBytes(game(0), meanwhile);

  std::ostringstream out, err;
  // The result is 1 and not 2, as the document is good and the file is what stands in the way.
  EXPECT_EQ(writeEditedParty(state, edited, options, out, err), 1);
  EXPECT_NE(err.str().find("v7edit: not saved: "), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("nothing was written"), std::string::npos) << err.str();
  EXPECT_EQ(readFileBytes(game(0)), meanwhile);
  EXPECT_FALSE(fs::exists(backup()));
}

// Documents a script can hand over by mistake, or a hostile one: each is refused with
// a message and the exit status of its kind, and none takes the program down.
TEST_F(PartyEditsTest, NoDocumentCrashesTheImport) {
  constexpr std::size_t kMiB = 1024 * 1024;
  // Brackets opened and closed to the given depth: nested(2) is "[[]]". It is valid JSON, so what
  // is refused is the depth and not the syntax.
  const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  std::string manyBad = R"({"characters": [)";
  for (int i = 0; i < 400000; ++i) manyBad += i == 0 ? R"({"index": 0})" : R"(, {"index": 0})";
  manyBad += "]}";
  std::string wide = R"({"characters": [{"index": 1, "hitPoints": [)";
  for (int i = 0; i < 1000000; ++i) wide += i == 0 ? "1" : ",1";
  wide += "]}]}";
  // Two characters of document and blanks up to exactly 16 MiB. Blanks after a JSON value are
  // allowed, so size is the one thing tested; one more byte, below, is too many.
  const std::string exactlyAtTheLimit = "{}" + std::string(16 * kMiB - 2, ' ');
  writeFileBytes(dir / "large.json", Bytes(16 * kMiB + 1, ' '));
  fs::create_directory(dir / "folder.json");
  writeFileBytes(dir / "ok.json", Bytes{'{', '}'});

  struct Case {
    const char* what;
    std::string document;  // on standard input, unless file names one
    fs::path file;
    int status;
    std::string message;  // in the error output
  };
  // The outermost value counts as the first level, so the 17th array is found after sixteen steps
  // of [0]. Under "characters" the object and its key have used one level, which leaves fifteen.
  // 18446744073709551615 is 2^64 - 1, too large for a signed 64-bit number, and must not come out
  // as -1. /dev/zero has no end, so reading must stop at the limit and not wait for the end of the
  // file.
  const Case cases[] = {
      {"1e999 for a field", R"({"characters": [{"index": 1, "hitPoints": {"current": 1e999}}]})", {}, 2,
       "characters[0].hitPoints.current: 1e999 is outside every field's range"},
      {"1e400 in an array", R"({"characters": [{"index": 1, "slots": [1e400]}]})", {}, 2,
       "characters[0].slots[0]: 1e400 is outside every field's range"},
      {"1e309 at the top", R"({"a": 1e309})", {}, 2, "a: 1e309 is outside every field's range"},
      {"100000 arrays in one another", nested(100000), {}, 2,
       "[0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]: arrays and objects nested more than 16 deep"},
      {"70000 levels inside characters", R"({"characters": )" + nested(70000) + "}", {}, 2,
       "characters[0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]: arrays and objects nested more than 16 deep"},
      {"a bad value of a million entries, quoted in part", wide, {}, 2,
       "characters[0].hitPoints: must be an object, not [1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,...\n"},
      {"a key given twice", R"({"characters": [{"index": 1, "index": 2}]})", {}, 2,
       "characters[0]: the key \"index\" is given twice"},
      {"a key given twice at the top", R"({"characters": [], "characters": []})", {}, 2,
       "the document: the key \"characters\" is given twice"},
      {"the largest 64-bit number", R"({"characters": [{"index": 18446744073709551615}]})", {}, 2,
       "characters[0].index: 18446744073709551615 is outside 1 to 4"},
      {"a whole number beyond 64 bits",
       R"({"characters": [{"index": 1, "hitPoints": {"current": 99999999999999999999}}]})", {}, 2,
       "characters[0].hitPoints.current: 99999999999999999999 is outside 1 to 32767"},
      {"400,000 bad entries: the first 20", manyBad, {}, 2,
       "characters[19].index: 0 is outside 1 to 4 (the party's characters)\nv7edit: and 399980 more\n"},
      {"nothing at all", "", {}, 2, "v7edit: not a JSON document: parse error at line 1, column 1: syntax error"},
      {"standard input of 16 MiB and a byte", exactlyAtTheLimit + " ", {}, 2,
       "standard input is larger than 16 MiB"},
      {"a file of 16 MiB and a byte", "", dir / "large.json", 2, "is larger than 16 MiB"},
      {"/dev/zero", "", "/dev/zero", 2, "\"/dev/zero\" is larger than 16 MiB"},
      {"a directory", "", dir / "folder.json", 1, "cannot read \"" + (dir / "folder.json").string() + "\": "},
      {"a read that fails", "", dir / "ok.json", 1, "ok.json\": Input/output error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes before = readFileBytes(game(0));
    // Reading fails for ok.json alone, so the other cases pass through these calls undisturbed.
    // EIO is what becomes "Input/output error" in the message.
    test_support::FaultyFileCalls calls;
    calls.failCall(test_support::FaultyFileCalls::Call::kRead, EIO, "ok.json");
    std::istringstream in(c.document);
    std::ostringstream out, err;
    // A case without a file goes through standard input, where its text already waits.
    const std::string document = c.file.empty() ? "-" : c.file.string();
    EXPECT_EQ(applyEditsCommand(document, game(0).string(), {}, in, out, err, calls), c.status);
    // The output is cut in the failure message, so that a very long one does not flood the test
    // log.
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str().substr(0, 2000);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(readFileBytes(game(0)), before);
    EXPECT_FALSE(fs::exists(backup()));
  }
  // The first 20 of the 400,000 and one line for the rest; a document at the limit is
  // read.
  std::istringstream in(manyBad);
  std::ostringstream out, err;
  EXPECT_EQ(applyEditsCommand("-", game(0).string(), {}, in, out, err), 2);
  const std::string lines = err.str();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 22) << lines;
  // "{}" asks for no change, so success here means that a document of the full size was read and
  // parsed.
  EXPECT_EQ(apply(exactlyAtTheLimit, game(0)).status, 0);
}

// Both sides are tried: first a missing document for a good game, then a good document for a
// missing game. Either way it is a file that fails and not the document's content, hence 1.
TEST_F(PartyEditsTest, FilesThatCannotBeReadExitWithOne) {
  std::istringstream none;
  std::ostringstream out, err;
  EXPECT_EQ(applyEditsCommand((dir / "missing.json").string(), game(0).string(), {}, none, out, err), 1);
  EXPECT_NE(err.str().find("missing.json"), std::string::npos) << err.str();
  EXPECT_EQ(apply("{}", dir / "MISSING.DBS").status, 1);
}

}  // namespace
}  // namespace app
