// Writing a party changed from the command line (--apply, --copy-character): the
// difference for a dry run, otherwise the save service's check and save, as an exit status.
#pragma once

#include <iosfwd>
#include <string>

#include "data/save_file.h"
#include "state/editor_state.h"

namespace app {

// The exit statuses of the commands that write a saved game.
inline constexpr int kExitDone = 0;         // written, or nothing to change
inline constexpr int kExitFileTrouble = 1;  // a file cannot be read or written
inline constexpr int kExitBadRequest = 2;   // a bad command line, or edits that do not fit

// How the command line asks for the write.
struct PartyWriteOptions {
  int partySize = data::kMaxPartySize;
  bool backup = true;   // the copy before the first write, as the full screen makes it
  bool dryRun = false;  // print what would change, write nothing
};

// Opens the saved game of that name, as the full screen's load does, for a write with
// the options. A file that cannot be loaded is a console::FileError.
void loadForWrite(EditorState& state, const std::string& saveFile, const PartyWriteOptions& options);

// The saved game loaded in state with its records changed to edited: with dryRun, the
// fields that would change as --diff prints them; otherwise, when anything changed,
// the records written through the save service (checked unchanged since the load, the
// copy made first, all or nothing) and one line saying so. Nothing is written when no
// record changed. Errors go to err; the result is an exit status.
int writeEditedParty(EditorState& state, const data::PartyRecords& edited, const PartyWriteOptions& options,
                     std::ostream& out, std::ostream& err);

}  // namespace app
