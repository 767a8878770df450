// Writing ItemOthr.DB: one record line per copied slot, appended behind what the file
// holds, so the user's own records and comments before it stay as they were.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "console/file_calls.h"
#include "data/extra_item_database.h"

namespace data {

// The record line for a slot: the quoted 20-character name (a double quote in it
// written as '), the item number read from bytes 1-2 as a signed word, the 12 bytes,
// each in the plain number format behind a comma, and CR LF.
std::string extraRecordLine(const SlotImage& slot, std::string_view name);

// Appends the slot's record line to the file, created when missing. A file already
// there under another spelling of the name is the one appended to. A file that ends
// inside a line gets its line end first, and inside a quoted name its closing quote
// too, so the new record is read as one of its own. Throws
// console::FileError when the file cannot be opened or written; a record written only in
// part is taken out again, so the file is as it was.
void appendExtraRecord(const std::filesystem::path& file, const SlotImage& slot, std::string_view name,
                       console::FileCalls& calls = console::systemFileCalls());

}  // namespace data
