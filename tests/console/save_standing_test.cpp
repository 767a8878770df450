// Where a save stands, as the line a signal leaves ends: the file named while its records
// are being written, nothing saved otherwise, and a name too long for the note cut.
#include "console/save_standing.h"

#include <gtest/gtest.h>

#include <string>

namespace console {
namespace {

TEST(SaveStanding, NamesTheFileOnlyWhileItsRecordsAreBeingWritten) {
  EXPECT_STREQ(saveStandingNote(), "nothing was saved on the way out.");
  for (const char* name : {"GAME1.DBS", "sub/CAMP3.DBS"}) {
    SCOPED_TRACE(name);
    {
      const RecordsBeingWritten writing(name);
      EXPECT_EQ(saveStandingNote(), "\"" + std::string(name) + "\" was being saved and may hold the new records.");
    }
    EXPECT_STREQ(saveStandingNote(), "nothing was saved on the way out.");
  }
}

// The note has room for 1023 characters: a longer name is cut there, the text before
// the cut as it would be whole.
TEST(SaveStanding, ANameTooLongForTheNoteIsCut) {
  const std::string name(2000, 'n');
  const RecordsBeingWritten writing(name);
  EXPECT_EQ(std::string(saveStandingNote()), ("\"" + name).substr(0, 1023));
}

}  // namespace
}  // namespace console
