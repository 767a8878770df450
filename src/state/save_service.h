// The one way the screens save and load the party: a save check that answers ready,
// needs the user's consent or refused; the save given that answer; a load that changes
// the state only when it succeeds; and whether there are edits not yet saved.
#pragma once

#include <string>
#include <string_view>

#include "data/save_file.h"
#include "state/editor_state.h"

namespace app {

// What a save would meet now, found by examining the open saved game once.
struct SaveCheck {
  enum class Answer {
    kReady,         // the file is as loaded (or last saved): the records can go back
    kNeedsConsent,  // another file, or the file changed, stands at the name: ask first
    kRefused,       // no save can be made (read-only, removed, cannot be examined)
  };
  Answer answer = Answer::kRefused;
  // kNeedsConsent: the sentence saying what became of the file, shown above the
  // question; kRefused: why not, naming the file.
  std::string text;
};

// The question that follows a check's text when it needs the user's consent.
inline constexpr std::string_view kWriteOverQuestion =
    "Write over it (Y), load it and drop your edits (L), or keep editing (N)? ";

// Examines the open saved game (its identity and its record bytes, once).
SaveCheck checkSave(const EditorState& state);

// Saves as the check answered, without examining the file again: kReady writes over
// the bytes the records were read from; kNeedsConsent, when the user consented, writes
// over the last bytes of what now stands at the name, and otherwise writes nothing;
// kRefused writes nothing and gives the check's reason.
// A copy made first reports how far it has got through progress.
data::SaveOutcome saveAsChecked(EditorState& state, const SaveCheck& check, bool consented = false,
                                const data::CopyProgress& progress = {});

// Opens the saved game of that name in savePath with partySize characters. Only when
// that succeeds do the name, partySize, the records and the open file change, and
// currentIndex becomes 1; otherwise it throws console::FileError and nothing changed.
void loadGame(EditorState& state, std::string_view name, int partySize);

// Whether records 1 to partySize differ from those last loaded or saved.
bool hasUnsavedChanges(const EditorState& state);

// What the line left when the program cannot go on (the terminal closed) says of the
// saves: "nothing was saved on the way out.", or the game last saved and whether edits
// made since went with the program.
std::string savedOnTheWayOut(const EditorState& state);

// Asked before a load would replace records that hold unsaved changes; empty when
// nothing would be lost, so that nothing is asked.
std::string lossOfUnsavedChangesQuestion(const EditorState& state);

// Whether the open saved game can never be saved to (opened read-only).
bool isReadOnly(const EditorState& state);

// The marks the screens show beside the saved game's name: while it has unsaved
// changes, and for as long as a game opened read-only is open.
inline constexpr std::string_view kUnsavedMark = "*";
inline constexpr std::string_view kReadOnlyMark = "read-only";

}  // namespace app
