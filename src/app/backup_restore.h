// The --restore command: a kept copy of a saved game from V7BACKUP put back as the
// whole of the game, or with --dry-run the copy named and the party fields it changes.
#pragma once

#include <ctime>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/party_write.h"
#include "console/file_calls.h"

namespace app {

// Puts back the newest copy of saveFile, or the one named copy: its file name, or its
// path from the current directory or from the game's folder (as --backups names it).
// The game as it stands is kept first; a dry run writes nothing and prints the copy
// and the fields of options.partySize characters that would change. Refuses the game's
// own data files and a copy that is not one of the game's. The result is an exit
// status (party_write.h); what went wrong goes to err.
int restoreBackupCommand(const std::string& saveFile, const std::optional<std::string>& copy,
                         const PartyWriteOptions& options, std::ostream& out, std::ostream& err,
                         console::FileCalls& calls = console::systemFileCalls(), std::time_t now = std::time(nullptr));

}  // namespace app
