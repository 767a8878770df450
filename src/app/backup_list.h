// The copies of a saved game as the --backups command lists them, without the full
// screen: oldest first, with their time, size and how far their party is from the game's.
#pragma once

#include <filesystem>
#include <iosfwd>

#include "console/file_calls.h"

namespace app {

// Prints one line per copy in V7BACKUP beside the saved game, oldest first: its name,
// the time it was made, its size, and how many party fields (of partySize characters)
// differ from the saved game as it is now. Gives the exit status: 0, or 1 when the
// copies cannot be listed (the reason goes to err). Every file is read through calls.
int printBackupList(std::ostream& out, std::ostream& err, const std::filesystem::path& savedGame, int partySize,
                    console::FileCalls& calls = console::systemFileCalls());

}  // namespace app
