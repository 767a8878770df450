// Rename, undo and redo, and the record view, typed in the real terminal and followed
// through to the bytes a save writes.
#include <gtest/gtest.h>

#include "support/editor_run.h"

namespace e2e {
namespace {

// Brannoc, who fills the field, becomes Zoë: the name typed in UTF-8 is stored in code
// page 437, the rest of the field zeros; nothing else changes.
TEST(RecordEdits, CRenamesTheCharacter) {
  EditorRun editor;
  const std::vector<unsigned char> original = readFileBytes(editor.game.gameFile(0));
  ASSERT_TRUE(editor.started());
  editor.send("C");
  ASSERT_TRUE(editor.text("Enter New Name:? "));
  editor.send("Zoë\r");
  ASSERT_TRUE(editor.until([&] { return editor.session.rowText(1, 1, 13) == "[1/4] Zoë    "; }, "the new name"));
  ASSERT_TRUE(editor.savesAndExits());

  std::vector<unsigned char> expected = original;
  const std::size_t record1 = recordOffset(expected.size(), 1);
  const unsigned char name[] = {'Z', 'o', 0x89, 0, 0, 0, 0};
  std::copy(std::begin(name), std::end(name), expected.begin() + static_cast<std::ptrdiff_t>(record1));
  EXPECT_EQ(readFileBytes(editor.game.gameFile(0)), expected);
}

}  // namespace
}  // namespace e2e
