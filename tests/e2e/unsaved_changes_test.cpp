// Unsaved edits in the real terminal: the mark on the title row, and # and F asking
// before a load throws the edits away, with only Y loading.
#include <vterm.h>

#include <gtest/gtest.h>

#include <string>

#include "support/editor_run.h"

namespace e2e {
namespace {

// Names the game whose edits would be lost, so the text is the same for F, where QUEST2.DBS is the
// one about to load.
constexpr const char* kQuestion = "Unsaved changes to GAME1.DBS will be lost. Load anyway? (Y/N)";

// Compares just as many columns as the text has, from column 25: the 21 characters of "Saved
// Game:GAME1.DBS*" are columns 25 to 45. A text ending at the file name therefore matches with or
// without the mark, so a caller that cares must end it with "*" or a space.
bool titleShows(const TerminalSession& session, const std::string& text) {
  return session.rowText(1, 25, 24 + static_cast<int>(text.size())) == text;
}

TEST(UnsavedChanges, PartySizeAndAnotherGameAskBeforeLosingEdits) {
  struct Case {
    const char* what;
    const char* command;
    bool edited;
    const char* answer;  // nullptr: no question comes
    bool loads;
  };
  // Between them the answers cover both letters in both cases: # gets n and Y, F gets N and y.
  const Case cases[] = {
      {"# without edits", "#", false, nullptr, true}, {"# edited, N", "#", true, "n", false},
      {"# edited, Y", "#", true, "Y", true},          {"F without edits", "F", false, nullptr, true},
      {"F edited, N", "F", true, "N", false},         {"F edited, y", "F", true, "y", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new editor for each case, so no edit or loaded game carries over to the next.
    EditorRun editor;
    TerminalSession& session = editor.session;
    ASSERT_TRUE(editor.started());
    const auto original = readFileBytes(editor.game.gameFile(0));
    const bool partySize = *c.command == '#';
    if (c.edited) {
      ASSERT_TRUE(typeHitPoints(session, 123));
      EXPECT_TRUE(titleShows(session, "Saved Game:GAME1.DBS*")) << session.dump();
    } else {
      EXPECT_TRUE(titleShows(session, "Saved Game:GAME1.DBS ")) << session.dump();
    }

    session.send(c.command);
    if (partySize) {
      ASSERT_TRUE(session.waitForRow(23, "Enter New Number of Characters?")) << session.dump();
      session.send("3\r");
    } else {
      ASSERT_TRUE(session.waitForText("QUEST2  .DBS")) << session.dump();  // CAMP3, GAME1, QUEST2
      session.pressKey(VTERM_KEY_DOWN);
      session.pressKey(VTERM_KEY_DOWN);
      session.send("\r");
    }
    // With no answer due nothing is sent, so an unexpected question would hold up the load and
    // fail the wait below.
    if (c.answer != nullptr) {
      ASSERT_TRUE(session.waitForRow(23, kQuestion)) << session.dump();
      session.send(c.answer);
    }

    const std::string file = c.loads && !partySize ? "QUEST2.DBS" : "GAME1.DBS";
    const int size = c.loads && partySize ? 3 : 4;
    const std::string head = "[1/" + std::to_string(size) + "] ";
    // After a refusal the title conditions already held before the answer, so they alone cannot
    // show that it was handled.
    ASSERT_TRUE(session.waitFor([&] {
      return session.rowText(1).starts_with(head) && titleShows(session, "Saved Game:" + file) &&
             session.trimmedRow(24) == kSheetCommands2;
    })) << session.dump();
    // Both cases that do not load were edited, so the mark must remain exactly when nothing loads.
    EXPECT_EQ(titleShows(session, "Saved Game:" + file + "*"), !c.loads) << session.dump();
    EXPECT_EQ(session.rowText(3, 39, 44) == "   123", !c.loads) << "the edit kept, or gone with the load";
    EXPECT_EQ(session.trimmedRow(23), kSheetCommands1) << "the question gone once answered";
    EXPECT_TRUE(quitWithoutSaving(session));
    EXPECT_EQ(readFileBytes(editor.game.gameFile(0)), original);
  }
}

}  // namespace
}  // namespace e2e
