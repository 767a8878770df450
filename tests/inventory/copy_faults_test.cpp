// The C command over a failing ItemOthr.DB: what the user is told, what the file holds
// and what the entries in memory are, for a failing append and a failing reload.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>

#include "console/faulty_file_calls.h"
#include "data/extra_item_append.h"
#include "inventory/inventory_fixture.h"
#include "support/file_bytes.h"

namespace {

using data::SlotImage;
using inventory_test::itemSlot;
using Call = test_support::FaultyFileCalls::Call;
using CopyFaults = inventory_test::InventoryTest;

std::string fileText(const std::filesystem::path& file) {
  const auto bytes = test_support::readFileBytes(file);
  return {bytes.begin(), bytes.end()};
}

TEST_F(CopyFaults, SayWhetherTheSlotWasCopiedAndKeepTheEntriesInMemory) {
  struct Case {
    const char* name;
    std::function<void(test_support::FaultyFileCalls&)> fault;
    const char* says;
    bool copied;
  };
  // The fault is a function because it is set on a FaultyFileCalls made afresh for its case, which
  // does not exist yet when this table is built.
  const Case cases[] = {
      {"the write fails", [](auto& c) { c.failCall(Call::kWrite, EIO, "ItemOthr.DB"); },
       "Not copied: cannot write \"", false},
      {"the flush fails", [](auto& c) { c.failCall(Call::kFsync, EIO, "ItemOthr.DB"); },
       "Not copied: cannot flush \"", false},
      {"the close fails", [](auto& c) { c.failCall(Call::kClose, EIO, "ItemOthr.DB", 1); },
       "Not copied: cannot close \"", false},
      {"the reload cannot read the file", [](auto& c) { c.failCall(Call::kRead, EIO, "ItemOthr.DB"); },
       "Copied, but not reloaded: cannot read \"", true},
  };
  const std::string before = data::extraRecordLine(itemSlot(7), "SEVEN");
  const std::string line = data::extraRecordLine(itemSlot(12), state.catalogue.items.itemName(12));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // File and entries are rebuilt for each case, because a case that counts as copied leaves item
    // 12's line in the file. Loading comes before the fault is armed, so item 7 is in memory when
    // C runs.
    test_support::writeFileBytes(dir / "ItemOthr.DB", test_support::Bytes(before.begin(), before.end()));
    state.catalogue.extraItems = data::ExtraItemDatabase{};
    ASSERT_TRUE(state.catalogue.extraItems.load(dir / "ItemOthr.DB"));
    test_support::FaultyFileCalls calls;
    c.fault(calls);
    state.fileCalls = &calls;
    setSlot(1, itemSlot(12));
    keys.type("C");
    keys.type("x");  // the key that dismisses the message
    keys.type("\x1b");
    run();
    // The calls object ends with this pass of the loop, so the state must stop pointing at it
    // first.
    state.fileCalls = &console::systemFileCalls();

    ASSERT_GE(keys.screens.size(), 3u);
    // The last screen is the editor drawn again after x, so the message is on the one before it.
    // Counting from the end matters because screens pile up over the cases.
    const console::Screen& message = keys.screens[keys.screens.size() - 2];
    const std::string text = message.rowText(23) + message.rowText(24);
    EXPECT_TRUE(text.starts_with(c.says)) << text;
    EXPECT_NE(text.find("ItemOthr.DB"), std::string::npos) << text;
    // A failed write, flush or close must leave the file with item 7's line alone; after a failed
    // reload the appended line stays.
    EXPECT_EQ(fileText(dir / "ItemOthr.DB"), c.copied ? before + line : before);
    EXPECT_TRUE(state.catalogue.extraItems.entry(7));
    EXPECT_FALSE(state.catalogue.extraItems.entry(12)) << "not in memory unless read back from the file";
    EXPECT_EQ(slot(1), itemSlot(12));
  }
}

}  // namespace
