// Edits to a party written as a JSON document in the schema of the JSON report: which
// values a document changes, checked field by field against the editor's own ranges.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "app/party_write.h"
#include "console/file_calls.h"
#include "data/save_file.h"

namespace app {

// Writes the values of the document into records 1 to partySize. Any subset of the
// report's fields may stand in it; characters are picked by "index", skills by
// "number", slots by "slot", and the names of races, classes, skills and items are not
// applied. A value that differs from the stored one must lie in the range the editor
// allows for its field; one equal to it is always taken. Returns one line per field
// that does not fit, its JSON path first ("characters[0].hitPoints.current: 40000 is
// outside 1 to 32767"), the first 20 of them and then how many more ("and 7 more"), or
// the one reason the text is no document of the report (not JSON, nested too deep, a
// key given twice); the records change only when there is none.
std::vector<std::string> applyPartyEdits(std::string_view document, data::PartyRecords& records,
                                         int partySize);

// --apply: the document in documentFile ("-": read from in) applied to the saved game
// and written as writeEditedParty writes it. Nothing is written when any field does not
// fit (each named on err) or the document is larger than 16 MiB, which is exit 2; a
// document that cannot be read is exit 1. The result is an exit status (party_write.h).
int applyEditsCommand(const std::string& documentFile, const std::string& saveFile,
                      const PartyWriteOptions& options, std::istream& in, std::ostream& out,
                      std::ostream& err, console::FileCalls& calls = console::systemFileCalls());

}  // namespace app
