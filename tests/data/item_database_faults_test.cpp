// Each file operation on SCENARIO.DBS and ItemOthr.DB failing in turn: the loads keep the
// tables as they were, the append leaves the file as it was, and every message names it.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/faulty_file_calls.h"
#include "console/file_error.h"
#include "data/extra_item_append.h"
#include "data/extra_item_database.h"
#include "data/item_database.h"
#include "support/file_bytes.h"
#include "support/scenario_file.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"

namespace data {
namespace {

namespace fs = std::filesystem;
using test_support::says;
using test_support::Bytes;
using test_support::readFileBytes;
using test_support::writeFileBytes;
using Call = test_support::FaultyFileCalls::Call;
using Fault = std::function<void(test_support::FaultyFileCalls&)>;

// An item table whose item n is called ITEMn.
Bytes scenarioBytes() {
  test_support::ScenarioFile scenario;
  for (int n = 1; n < kItemRecordCount; ++n) scenario.setName(n, "ITEM" + std::to_string(n));
  return scenario.bytes();
}

// Each case loads the file once without a fault, then again with one operation failing. Both loads
// are of the same file, so the checks at the end catch a table that was emptied or partly
// overwritten, not one refilled with equal names.
TEST(ItemDatabaseLoadFaults, KeepTheNamesLoadedBefore) {
  struct Case {
    const char* name;
    Fault fault;
    std::vector<std::string> says;  // empty: the load goes through
  };
  // The two pieces of a message leave out the directory that stands between them. A name that
  // cannot be examined is reported as a failed open; "cannot examine" is for the file once it is
  // open.
  const Case cases[] = {
      {"the name cannot be examined", [](auto& c) { c.failCall(Call::kStat, EIO, "SCENARIO.DBS"); },
       {"cannot open \"", "SCENARIO.DBS\": Input/output error"}},
      {"the open fails", [](auto& c) { c.failCall(Call::kOpen, EIO, "SCENARIO.DBS"); },
       {"cannot open \"", "SCENARIO.DBS\": Input/output error"}},
      {"the opened file cannot be examined", [](auto& c) { c.failCall(Call::kFstat, EIO, "SCENARIO.DBS"); },
       {"cannot examine \"", "SCENARIO.DBS\": Input/output error"}},
      {"the table cannot be read", [](auto& c) { c.failCall(Call::kPread, EIO, "SCENARIO.DBS"); },
       {"cannot read \"", "SCENARIO.DBS\": Input/output error"}},
      {"the table's offset is refused", [](auto& c) { c.failCall(Call::kPread, EINVAL, "SCENARIO.DBS"); },
       {"cannot read \"", "SCENARIO.DBS\": Invalid argument"}},
      // A file only read loses nothing when its close fails.
      {"the close fails once every byte is in", [](auto& c) { c.failCall(Call::kClose, EIO, "SCENARIO.DBS"); }, {}},
  };
  const test_support::TempDir temp{"items"};
  const fs::path scenario = temp / "SCENARIO.DBS";
  const Bytes original = scenarioBytes();
  writeFileBytes(scenario, original);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ItemDatabase items;
    ASSERT_TRUE(items.load(scenario));
    test_support::FaultyFileCalls calls;
    c.fault(calls);
    if (c.says.empty()) {
      EXPECT_TRUE(items.load(scenario, calls));
    } else {
      try {
        items.load(scenario, calls);
        // Not fatal, so the table and the file are still checked for this case and the later cases
        // still run.
        ADD_FAILURE() << "loaded";
      } catch (const console::FileError& error) {
        EXPECT_TRUE(says(error.what(), c.says)) << error.what();
      }
    }
    // Names come back padded to 20 characters: 5 and 15 spaces, 7 and 13. Both ends of the table
    // are looked at because a load that stopped part way could leave one right and the other
    // wrong.
    EXPECT_EQ(items.itemName(1), "ITEM1" + std::string(15, ' '));
    EXPECT_EQ(items.itemName(570), "ITEM570" + std::string(13, ' '));
    EXPECT_EQ(readFileBytes(scenario), original);
  }
}

// The item number is split as a record stores it, low byte first: 570 becomes 58 and 2, since 2 *
// 256 + 58 = 570. The mark goes into the last byte, where it tells two records of one item apart.
SlotImage slotFor(int item, std::uint8_t mark) {
  SlotImage slot{};
  slot[0] = static_cast<std::uint8_t>(item & 0xff);
  slot[1] = static_cast<std::uint8_t>(item >> 8);
  slot[11] = mark;
  return slot;
}

// Item 12 twice, the later record past the first block a load reads, with filler
// between: a read that fails after the first block must not bring the earlier one back.
std::string extraFileText() {
  std::string text = extraRecordLine(slotFor(12, 1), "FIRST");
  while (text.size() < 70'000) text += extraRecordLine(slotFor(100, 5), "FILLER");
  text += extraRecordLine(slotFor(12, 2), "SECOND");
  return text;
}

TEST(ExtraDatabaseLoadFaults, KeepTheEntriesLoadedBefore) {
  struct Case {
    const char* name;
    Fault fault;
    std::vector<std::string> says;  // empty: the load goes through
  };
  // The number behind the file name is how many such calls go through before one fails; without it
  // the first one fails. With 1, the first block is read and the second read fails. This file is
  // read in sequence with kRead, where the item table is read with kPread.
  const Case cases[] = {
      {"the name cannot be examined", [](auto& c) { c.failCall(Call::kStat, EIO, "ItemOthr.DB"); },
       {"cannot open \"", "ItemOthr.DB\": Input/output error"}},
      {"the open fails", [](auto& c) { c.failCall(Call::kOpen, EACCES, "ItemOthr.DB"); },
       {"cannot open \"", "ItemOthr.DB\": Permission denied"}},
      {"the opened file cannot be examined", [](auto& c) { c.failCall(Call::kFstat, EIO, "ItemOthr.DB"); },
       {"cannot examine \"", "ItemOthr.DB\": Input/output error"}},
      {"the first read fails", [](auto& c) { c.failCall(Call::kRead, EIO, "ItemOthr.DB"); },
       {"cannot read \"", "ItemOthr.DB\": Input/output error"}},
      {"a read after the first block fails", [](auto& c) { c.failCall(Call::kRead, EIO, "ItemOthr.DB", 1); },
       {"cannot read \"", "ItemOthr.DB\": Input/output error"}},
      {"the close fails once every record is in", [](auto& c) { c.failCall(Call::kClose, EIO, "ItemOthr.DB"); }, {}},
  };
  const test_support::TempDir temp{"extra"};
  const fs::path file = temp / "ItemOthr.DB";
  const std::string text = extraFileText();
  writeFileBytes(file, Bytes(text.begin(), text.end()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExtraItemDatabase extra;
    ASSERT_TRUE(extra.load(file));
    ASSERT_EQ(extra.entry(12), slotFor(12, 2));
    test_support::FaultyFileCalls calls;
    c.fault(calls);
    if (c.says.empty()) {
      EXPECT_TRUE(extra.load(file, calls));
    } else {
      try {
        extra.load(file, calls);
        ADD_FAILURE() << "loaded";
      } catch (const console::FileError& error) {
        EXPECT_TRUE(says(error.what(), c.says)) << error.what();
      }
    }
    // A load that put records into the table as it read them would leave mark 1 here when the
    // second read fails, since the first block holds only the earlier record. No record may
    // therefore change the entries until the last read has succeeded. The failing close comes
    // after that point and costs nothing.
    EXPECT_EQ(extra.entry(12), slotFor(12, 2));
    EXPECT_EQ(extra.entry(100), slotFor(100, 5));
    EXPECT_EQ(Bytes(readFileBytes(file)), Bytes(text.begin(), text.end()));
  }
}

// The append to a file already there and to one it creates: whatever fails, the file
// is as it was before (or not there), so no part of a record can swallow later ones.
TEST(ExtraDatabaseAppendFaults, LeaveTheFileAsItWas) {
  struct Case {
    const char* name;
    // Decides what undoing the append means: exactly the old bytes, or no file at all, not even an
    // empty one.
    bool fileThere;
    Fault fault;
    // No case leaves this empty. A failing close loses nothing for a load, but after a write it
    // can mean that the bytes did not arrive, so the append has to report it.
    std::vector<std::string> says;
  };
  // With a file there, the append first opens it to look at its last byte, then opens it for
  // appending, takes its length, writes, flushes and closes. The call counts follow that order, so
  // a call added or dropped in the append shifts them. A new file has no last byte to look at, so
  // its first close is already the one after the write. A write that fails with 0 must be reported
  // as a full disk.
  const Case cases[] = {
      {"writing is refused", true,
       [](auto& c) {
         // A failing kOpen would already stop the look at the last byte, which opens the file
         // first. Refusing writing lets the failure come at the open for appending.
         c.refuseWritingWith = EACCES;
         c.refusedName = "ItemOthr.DB";
       },
       {"cannot open for appending \"", "ItemOthr.DB\": Permission denied"}},
      {"its end cannot be examined", true, [](auto& c) { c.failCall(Call::kStat, EIO, "ItemOthr.DB"); },
       {"cannot examine \"", "ItemOthr.DB\": Input/output error"}},
      {"its last line cannot be read", true, [](auto& c) { c.failCall(Call::kPread, EIO, "ItemOthr.DB"); },
       {"cannot read \"", "ItemOthr.DB\": Input/output error"}},
      // The first two are the look at its last byte and the open for appending.
      {"its length cannot be taken", true, [](auto& c) { c.failCall(Call::kFstat, EIO, "ItemOthr.DB", 2); },
       {"cannot examine \"", "ItemOthr.DB\": Input/output error"}},
      {"the write fails", true, [](auto& c) { c.failCall(Call::kWrite, EIO, "ItemOthr.DB"); },
       {"cannot write \"", "ItemOthr.DB\": Input/output error"}},
      {"the disk takes nothing", true, [](auto& c) { c.failCall(Call::kWrite, 0, "ItemOthr.DB"); },
       {"cannot write \"", "ItemOthr.DB\": No space left on device"}},
      {"the flush fails", true, [](auto& c) { c.failCall(Call::kFsync, EIO, "ItemOthr.DB"); },
       {"cannot flush \"", "ItemOthr.DB\": Input/output error"}},
      // The first close is that of the look at its last byte.
      {"the close fails", true, [](auto& c) { c.failCall(Call::kClose, EIO, "ItemOthr.DB", 1); },
       {"cannot close \"", "ItemOthr.DB\": Input/output error"}},
      {"a new file cannot be created", false, [](auto& c) { c.failCall(Call::kOpen, EACCES, "ItemOthr.DB"); },
       {"cannot open for appending \"", "ItemOthr.DB\": Permission denied"}},
      {"a new file cannot be written", false, [](auto& c) { c.failCall(Call::kWrite, ENOSPC, "ItemOthr.DB"); },
       {"cannot write \"", "ItemOthr.DB\": No space left on device"}},
      {"a new file cannot be flushed", false, [](auto& c) { c.failCall(Call::kFsync, EIO, "ItemOthr.DB"); },
       {"cannot flush \"", "ItemOthr.DB\": Input/output error"}},
      {"a new file cannot be closed", false, [](auto& c) { c.failCall(Call::kClose, EIO, "ItemOthr.DB"); },
       {"cannot close \"", "ItemOthr.DB\": Input/output error"}},
  };
  const std::string before = extraRecordLine(slotFor(7, 3), "KEPT");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new directory for each case, because the append at the end of the loop leaves a file
    // behind and some cases must start without one.
    const test_support::TempDir temp{"extra"};
    const fs::path file = temp / "ItemOthr.DB";
    if (c.fileThere) writeFileBytes(file, Bytes(before.begin(), before.end()));
    test_support::FaultyFileCalls calls;
    c.fault(calls);
    try {
      appendExtraRecord(file, slotFor(12, 9), "NEW", calls);
      ADD_FAILURE() << "appended";
    } catch (const console::FileError& error) {
      EXPECT_TRUE(says(error.what(), c.says)) << error.what();
    }
    if (c.fileThere) {
      EXPECT_EQ(readFileBytes(file), Bytes(before.begin(), before.end()));
    } else {
      EXPECT_FALSE(fs::exists(file));
    }

    // Once the fault is gone the same append goes in whole, behind what was there.
    appendExtraRecord(file, slotFor(12, 9), "NEW");
    ExtraItemDatabase extra;
    ASSERT_TRUE(extra.load(file));
    EXPECT_EQ(extra.entry(12), slotFor(12, 9));
    // Item 7 must be found exactly when the file was there before, which shows that the new record
    // went behind the old one and did not replace it.
    EXPECT_EQ(extra.entry(7).has_value(), c.fileThere);
  }
}

}  // namespace
}  // namespace data
