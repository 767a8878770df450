// The copies of a saved game kept before the editor first writes to it in a run: each
// in the folder V7BACKUP beside the game under a name of its own, never written over.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/binary_file.h"

namespace data {

inline constexpr std::string_view kBackupFolderName = "V7BACKUP";

// V7BACKUP beside the saved game.
std::filesystem::path backupFolderFor(const std::filesystem::path& savedGame);

// The local time to the second as a copy's name carries it: "20261221-003015".
std::string backupStampOf(std::time_t time);

// A copy's file name: the game's file name, the stamp and, for the second and later copy
// of the same second, a number (GAME1.DBS.20261221-003015, GAME1.DBS.20261221-003015-2).
// A game's name too long for that is cut, so that the whole fits a file name.
std::string backupNameFor(std::string_view gameFileName, std::string_view stamp, int sequence);

struct BackupCopy {
  std::filesystem::path path;
  std::string stamp;
  int sequence = 1;
  std::int64_t length = 0;
};

// The copies of the saved game in its folder, oldest first; none without the folder.
// A copy is a regular file with no other name: a symbolic link, or a hard link (to the
// game itself, say), under a copy's name is none. Throws console::FileError when the
// folder cannot be read or is a symbolic link.
std::vector<BackupCopy> backupsOf(const std::filesystem::path& savedGame,
                                  console::FileCalls& calls = console::systemFileCalls());

// How far a copy or a comparison has got, in bytes of the saved game, for a screen to
// show; called often, so it must be cheap.
using CopyProgress = std::function<void(std::int64_t done, std::int64_t total)>;

// Thrown by keepBackup when the copy stands under its name but the folder could not be
// flushed after the rename: the name may not last a crash, so no save should follow.
class UnflushedBackup : public console::FileError {
 public:
  UnflushedBackup(std::filesystem::path copy, const std::string& message)
      : console::FileError(message), copy_(std::move(copy)) {}
  const std::filesystem::path& copy() const { return copy_; }

 private:
  std::filesystem::path copy_;
};

struct KeptBackup {
  std::filesystem::path copy;  // the copy that holds the file's bytes
  bool written = false;        // false: the newest copy already held them
};

// Keeps a copy of source as it stands: nothing is written when the newest copy already
// holds the same bytes; otherwise the bytes go to a temporary file in the folder (made
// when missing; refused when it is a symbolic link), with the holes of a sparse file
// left out, are flushed to the disk, renamed to a name no copy has yet (so no earlier
// copy is ever replaced), and the folder is flushed. A source that changed while it was
// copied is copied again, and never given a copy's name. Temporaries left by runs that
// were killed are removed. Every call goes through source's FileCalls. Throws
// console::FileError, naming the file, when no copy could be made (no temporary file is
// left then), and UnflushedBackup when only the flush after the rename failed. An older
// copy that cannot be read is never a reason to fail.
KeptBackup keepBackup(const console::BinaryFile& source, std::time_t now, const CopyProgress& progress = {});

}  // namespace data
