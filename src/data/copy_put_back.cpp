// Putting a copy back: the game kept first through keepBackup, then a whole new file
// beside it renamed over it, so that a crash leaves either the old game or the copy.
#include "data/copy_put_back.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "data/save_backup.h"
#include "data/temporary_file.h"

namespace data {

namespace {

namespace fs = std::filesystem;

using console::quoted;

fs::path directoryOf(const fs::path& file) { return file.parent_path().empty() ? fs::path(".") : file.parent_path(); }

bool sameBytes(const console::BinaryFile& a, const console::BinaryFile& b) {
  const std::int64_t length = a.length();
  if (b.length() != length) return false;
  for (std::int64_t at = 0; at < length; at += kFilePiece) {
    if (a.readAt(at, filePieceAt(at, length)) != b.readAt(at, filePieceAt(at, length))) return false;
  }
  return true;
}

// The file the game's name stands for: replacing a symbolic link would leave the file
// it leads to as it was.
fs::path fileNamedBy(const fs::path& game) {
  std::error_code error;
  if (!fs::is_symlink(game, error)) return game;
  const fs::path target = fs::canonical(game, error);
  return error ? game : target;
}

// Whose the new file is and who may use it: the game's, or the copy's without a game.
struct Ownership {
  uid_t owner;
  gid_t group;
  mode_t mode;
};

Ownership ownershipOf(const fs::path& file, console::FileCalls& calls) {
  struct stat info {};
  if (calls.stat(file.c_str(), &info) != 0) console::throwFileError(file, "cannot examine", errno);
  return {info.st_uid, info.st_gid, static_cast<mode_t>(info.st_mode & 07777)};
}

fs::path temporaryBeside(const fs::path& target) {
  // Hidden, this run's own, and no *.dbs, so no list of saved games shows it.
  return directoryOf(target) / (".v7edit-" + std::to_string(::getpid()) + ".restore");
}

// The copy's length at once, then only its data, so its holes stay holes.
void writeCopy(const console::BinaryFile& copy, int fd, const fs::path& temp, const Ownership& ownership) {
  console::FileCalls& calls = copy.calls();
  const std::int64_t length = copy.length();
  if (calls.ftruncate(fd, static_cast<off_t>(length)) != 0) console::throwFileError(temp, "cannot write", errno);
  for (auto extent = copy.dataFrom(0); extent && extent->start < length; extent = copy.dataFrom(extent->end)) {
    const std::int64_t end = std::min(extent->end, length);
    for (std::int64_t at = extent->start; at < end; at += kFilePiece) {
      writeAll(fd, temp, copy.readAt(at, filePieceAt(at, end)), at, calls);
    }
    if (extent->end >= length) break;
  }
  // Only root may give a file away; anyone else makes files of their own, as the game
  // they may write over already is, so a refusal changes nothing worth stopping for.
  struct stat made {};
  if (calls.fstat(fd, &made) == 0 && (made.st_uid != ownership.owner || made.st_gid != ownership.group)) {
    calls.fchown(fd, ownership.owner, ownership.group);
  }
  // After the owner, which clears the set-user-ID bits.
  if (calls.fchmod(fd, ownership.mode) != 0) console::throwFileError(temp, "cannot set the permissions of", errno);
  if (calls.fsync(fd) != 0) console::throwFileError(temp, "cannot flush", errno);
}

// Makes the rename itself last through a crash; the reason when it cannot.
std::string flushDirectory(const fs::path& directory, console::FileCalls& calls) {
  const int fd = calls.open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return "cannot open the directory " + quoted(directory) + ": " + std::strerror(errno);
  const int result = calls.fsync(fd);
  const int error = errno;
  calls.close(fd);
  // EINVAL: a file system that has nothing to flush for a directory.
  if (result != 0 && error != EINVAL) return "cannot flush the directory " + quoted(directory) + ": " + std::strerror(error);
  return {};
}

}  // namespace

bool sameFileBytes(const fs::path& a, const fs::path& b, console::FileCalls& calls) {
  return sameBytes(console::BinaryFile::openForReading(a, calls), console::BinaryFile::openForReading(b, calls));
}

PutBack putBackCopy(const fs::path& savedGame, const fs::path& copy, std::time_t now, console::FileCalls& calls) {
  const console::BinaryFile source = console::BinaryFile::openForReading(copy, calls);
  const fs::path target = fileNamedBy(savedGame);
  std::optional<console::BinaryFile> game;
  if (console::identityAt(target, calls)) game.emplace(console::BinaryFile::openForReading(savedGame, calls));
  PutBack result;
  std::optional<console::FileIdentity> kept;
  if (game) {
    if (sameBytes(*game, source)) return result;
    kept = game->identity();
    result.kept = keepBackup(*game, now).copy;
  }
  const Ownership ownership = ownershipOf(game ? target : copy, calls);

  const fs::path temp = temporaryBeside(target);
  // Private until it holds the whole copy.
  writeTemporary(temp, 0600, calls, [&](int fd) { writeCopy(source, fd, temp, ownership); });
  // A game written meanwhile would be lost with no copy holding it.
  try {
    if (console::identityAt(target, calls) != kept) {
      throw console::FileError(quoted(target) + " changed while it was kept; nothing was put back");
    }
  } catch (const console::FileError&) {
    calls.unlink(temp.c_str());
    throw;
  }
  if (calls.rename(temp.c_str(), target.c_str()) != 0) {
    const int error = errno;
    calls.unlink(temp.c_str());
    console::throwFileError(target, "cannot rename the copy over", error);
  }
  result.written = true;
  result.problem = flushDirectory(directoryOf(target), calls);
  return result;
}

}  // namespace data
