// Carrying a character from one saved game into another: the whole record of character
// N of the source over character M of the target, written as the full screen saves.
#pragma once

#include <iosfwd>
#include <string>

#include "app/party_write.h"
#include "console/file_calls.h"

namespace app {

// --copy-character: the 584 bytes of character number (1 to partySize) of source, which
// is only read, over character targetNumber of target, written as writeEditedParty
// writes (the target's copy first, all or nothing). The numbers are the words of the
// command line. Both games are read and written through calls. The result is an exit
// status (party_write.h).
int copyCharacterCommand(const std::string& source, const std::string& number, const std::string& target,
                         const std::string& targetNumber, const PartyWriteOptions& options, std::ostream& out,
                         std::ostream& err, console::FileCalls& calls = console::systemFileCalls());

}  // namespace app
