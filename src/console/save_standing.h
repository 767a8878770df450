// Where a save stands, for the line a signal leaves on the shell's screen when it ends
// the program: set by the save as it goes, read by the signal handlers, which may do
// nothing but read it.
#pragma once

#include <filesystem>

namespace console {

// The end of that line: "nothing was saved on the way out.", or while records are being
// written and flushed, that the file may hold them. Safe to read in a signal handler.
const char* saveStandingNote();

// While it lives, records are being written to path (and flushed, or put back).
class RecordsBeingWritten {
 public:
  explicit RecordsBeingWritten(const std::filesystem::path& path);
  ~RecordsBeingWritten();
  RecordsBeingWritten(const RecordsBeingWritten&) = delete;
  RecordsBeingWritten& operator=(const RecordsBeingWritten&) = delete;
};

}  // namespace console
