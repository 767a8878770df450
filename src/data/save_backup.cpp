// The copies of a saved game: their names in V7BACKUP, the list of them, and a copy made
// whole under a temporary name first, holes left out, never over an earlier copy.
#include "data/save_backup.h"
#include "data/temporary_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace data {

namespace {

namespace fs = std::filesystem;

// The longest file name Linux file systems take, in bytes.
constexpr std::size_t kLongestName = 255;
// "20261221-003015"
constexpr std::size_t kStampLength = 15;
// Two runs in one second are rare; a thousand is a folder gone wrong.
constexpr int kMostCopiesASecond = 999;
// A game that keeps changing while it is copied is not waited for: the save is refused.
constexpr int kCopyAttempts = 2;

using console::quoted;

fs::path directoryOf(const fs::path& file) { return file.parent_path().empty() ? fs::path(".") : file.parent_path(); }

bool isDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isStamp(std::string_view text) {
  return text.size() == kStampLength && text[8] == '-' && isDigits(text.substr(0, 8)) && isDigits(text.substr(9));
}

// The name cut to room bytes, never inside a UTF-8 character.
std::string_view cutTo(std::string_view name, std::size_t room) {
  if (name.size() <= room) return name;
  std::size_t cut = room;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return name.substr(0, cut);
}

// The stamp and number a directory entry's name would carry as a copy of the game;
// nullopt for any other name.
std::optional<BackupCopy> asCopyOf(std::string_view name, std::string_view game) {
  std::vector<std::pair<std::string_view, int>> readings;
  if (name.size() > kStampLength) readings.emplace_back(name.substr(name.size() - kStampLength), 1);
  const auto dash = name.rfind('-');
  if (dash != std::string_view::npos && dash >= kStampLength && isDigits(name.substr(dash + 1)) &&
      name.size() - dash <= 4) {
    readings.emplace_back(name.substr(dash - kStampLength, kStampLength), std::stoi(std::string(name.substr(dash + 1))));
  }
  for (const auto& [stamp, sequence] : readings) {
    if (isStamp(stamp) && sequence >= 1 && backupNameFor(game, stamp, sequence) == name) {
      return BackupCopy{{}, std::string(stamp), sequence, 0};
    }
  }
  return std::nullopt;
}

// The saved game's permission bits, so a private game gets private copies.
mode_t permissionsOf(const fs::path& file, console::FileCalls& calls) {
  struct stat info {};
  if (calls.stat(file.c_str(), &info) != 0) return 0600;
  return info.st_mode & 0777;
}

// Whether a file at path is a copy of its own: a regular file, not a symbolic link,
// and no other name for the same bytes (a hard link to the game would be changed by the
// save it is meant to undo). Its length when it is.
std::optional<std::int64_t> ownFileLength(const fs::path& path, console::FileCalls& calls) {
  struct stat info {};
  // Without following a link, and without waiting on a FIFO.
  const int fd = calls.open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
  if (fd >= 0) {
    const int examined = calls.fstat(fd, &info);
    calls.close(fd);
    if (examined != 0) return std::nullopt;
  } else if (errno == ELOOP || calls.stat(path.c_str(), &info) != 0) {
    // Not a link (that is ELOOP), only unreadable: it is listed, and never equal to a game.
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode) || info.st_nlink != 1) return std::nullopt;
  return static_cast<std::int64_t>(info.st_size);
}

// The process a temporary name ".v7edit-PID.tmp" belongs to; nullopt for any other name.
std::optional<pid_t> temporaryOwner(std::string_view name) {
  constexpr std::string_view kStart = ".v7edit-";
  constexpr std::string_view kEnd = ".tmp";
  if (!name.starts_with(kStart) || !name.ends_with(kEnd)) return std::nullopt;
  const std::string_view digits = name.substr(kStart.size(), name.size() - kStart.size() - kEnd.size());
  if (!isDigits(digits) || digits.size() > 9) return std::nullopt;
  return static_cast<pid_t>(std::stol(std::string(digits)));
}

// A run that was killed during its copy left its temporary; one still running (or of
// another system's numbers, which kill cannot tell) keeps it.
bool ownerIsGone(pid_t pid) { return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH; }

struct FolderScan {
  std::vector<BackupCopy> copies;  // oldest first
  std::vector<fs::path> leftTemporaries;
};

// One pass over the folder: the game's copies, and the temporaries of runs gone.
// Throws console::FileError when it cannot be read; none without it.
FolderScan scanFolder(const fs::path& folder, std::string_view game, console::FileCalls& calls) {
  FolderScan scan;
  DIR* directory = calls.opendir(folder.c_str());
  if (directory == nullptr) {
    if (errno == ENOENT) return scan;
    console::throwFileError(folder, "cannot list", errno);
  }
  while (true) {
    errno = 0;
    const dirent* entry = calls.readdir(directory);
    if (entry == nullptr) break;
    if (const auto owner = temporaryOwner(entry->d_name); owner && ownerIsGone(*owner)) {
      scan.leftTemporaries.push_back(folder / entry->d_name);
      continue;
    }
    auto copy = asCopyOf(entry->d_name, game);
    if (!copy) continue;
    copy->path = folder / entry->d_name;
    const auto length = ownFileLength(copy->path, calls);
    if (!length) continue;
    copy->length = *length;
    scan.copies.push_back(std::move(*copy));
  }
  const int error = errno;
  calls.closedir(directory);
  if (error != 0) console::throwFileError(folder, "cannot list", error);
  std::sort(scan.copies.begin(), scan.copies.end(), [](const BackupCopy& a, const BackupCopy& b) {
    return std::tie(a.stamp, a.sequence) < std::tie(b.stamp, b.sequence);
  });
  return scan;
}

// A V7BACKUP that is a symbolic link could lead anywhere (as root, to /): copies are
// only kept in a folder of the game's own folder.
void refuseLinkedFolder(const fs::path& folder, console::FileCalls& calls) {
  // Not O_DIRECTORY: with it, a link is told as ENOTDIR, like a file.
  const int fd = calls.open(folder.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd >= 0) {
    calls.close(fd);
    return;
  }
  if (errno == ELOOP) {
    throw console::FileError("cannot keep copies in " + quoted(folder) +
                             ": it is a symbolic link, and copies go only to a folder beside the game");
  }
  // Anything else (missing, a file, unreadable) is told by the call that meets it.
}

// True when the folder had to be made now.
bool makeFolder(const fs::path& folder, mode_t gameMode, console::FileCalls& calls) {
  // Searchable by whoever may read the game, and no one else.
  const mode_t mode = (gameMode & 0777) | ((gameMode & 0444) >> 2) | 0700;
  if (calls.mkdir(folder.c_str(), mode) == 0) return true;
  if (errno != EEXIST) console::throwFileError(folder, "cannot create the folder", errno);
  refuseLinkedFolder(folder, calls);
  return false;
}

bool allZero(const std::vector<std::uint8_t>& bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

void report(const CopyProgress& progress, std::int64_t done, std::int64_t total) {
  if (progress) progress(done, total);
}

// Whether [from, to) of the file reads as zeros, looking only at its data.
bool onlyZerosIn(const console::BinaryFile& file, std::int64_t from, std::int64_t to) {
  for (auto extent = file.dataFrom(from); extent && extent->start < to; extent = file.dataFrom(extent->end)) {
    const std::int64_t end = std::min(extent->end, to);
    for (std::int64_t at = extent->start; at < end; at += kFilePiece) {
      if (!allZero(file.readAt(at, filePieceAt(at, end)))) return false;
    }
    if (extent->end >= to) break;
  }
  return true;
}

// Whether the copy holds the source's bytes: the data compared piece by piece, and
// zeros in the copy where the source has holes.
bool sameBytes(const console::BinaryFile& source, std::int64_t length, const BackupCopy& copy,
               const CopyProgress& progress) {
  if (copy.length != length) return false;
  try {
    const console::BinaryFile other = console::BinaryFile::openExisting(copy.path, source.calls());
    std::int64_t at = 0;
    for (auto extent = source.dataFrom(0); extent && extent->start < length; extent = source.dataFrom(at)) {
      if (!onlyZerosIn(other, at, extent->start)) return false;
      const std::int64_t end = std::min(extent->end, length);
      for (std::int64_t p = extent->start; p < end; p += kFilePiece) {
        const std::size_t count = filePieceAt(p, end);
        if (source.readAt(p, count) != other.readAt(p, count)) return false;
        report(progress, p + static_cast<std::int64_t>(count), length);
      }
      at = end;
      if (at >= length) break;
    }
    return onlyZerosIn(other, at, length);
  } catch (const console::FileError&) {
    return false;  // a copy that cannot be read holds nothing for sure: make a new one
  }
}

fs::path temporaryNameIn(const fs::path& folder) {
  // Short whatever the game's name, hidden, and this run's own.
  std::string name = ".v7edit-";
  name += std::to_string(::getpid());
  name += ".tmp";
  return folder / name;
}

// The copy takes the source's length at once; only pieces holding something are
// written, so the source's holes (and pieces of zeros) stay holes in the copy.
void copySparse(const console::BinaryFile& source, std::int64_t length, int fd, const fs::path& temp,
                const CopyProgress& progress) {
  console::FileCalls& calls = source.calls();
  if (calls.ftruncate(fd, static_cast<off_t>(length)) != 0) console::throwFileError(temp, "cannot write", errno);
  std::int64_t at = 0;
  for (auto extent = source.dataFrom(0); extent && extent->start < length; extent = source.dataFrom(at)) {
    const std::int64_t end = std::min(extent->end, length);
    for (std::int64_t p = extent->start; p < end; p += kFilePiece) {
      const auto bytes = source.readAt(p, filePieceAt(p, end));
      if (!allZero(bytes)) writeAll(fd, temp, bytes, p, calls);
      report(progress, p + static_cast<std::int64_t>(bytes.size()), length);
    }
    at = end;
    if (at >= length) break;
  }
  if (calls.fsync(fd) != 0) console::throwFileError(temp, "cannot flush", errno);
  report(progress, length, length);
}

// Makes the rename itself last through a crash.
void flushDirectory(const fs::path& directory, console::FileCalls& calls) {
  const int fd = calls.open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) console::throwFileError(directory, "cannot open the directory", errno);
  const int result = calls.fsync(fd);
  const int error = errno;
  calls.close(fd);
  // EINVAL: a file system that has nothing to flush for a directory.
  if (result != 0 && error != EINVAL) console::throwFileError(directory, "cannot flush the directory", error);
}

// The first free name of the second; a name taken meanwhile by another run is skipped.
fs::path renameToFreeName(const fs::path& temp, const fs::path& folder, std::string_view game, std::string_view stamp,
                          console::FileCalls& calls) {
  for (int sequence = 1; sequence <= kMostCopiesASecond; ++sequence) {
    const fs::path copy = folder / backupNameFor(game, stamp, sequence);
    if (calls.renameNoReplace(temp.c_str(), copy.c_str()) == 0) return copy;
    if (errno != EEXIST) console::throwFileError(copy, "cannot rename the copy to", errno);
  }
  console::throwFileError(folder / backupNameFor(game, stamp, kMostCopiesASecond + 1), "cannot rename the copy to", EEXIST);
}

// Copies the source whole to temp, and again when it changed meanwhile (the game
// saving during a long copy): a copy is always a state the file really had, never part
// of the old bytes and part of the new.
void copyAsItStands(const console::BinaryFile& source, const fs::path& temp, mode_t mode, const CopyProgress& progress) {
  console::FileCalls& calls = source.calls();
  for (int attempt = 1;; ++attempt) {
    const console::FileIdentity before = source.identity();
    writeTemporary(temp, mode, calls, [&](int fd) { copySparse(source, before.length, fd, temp, progress); });
    bool unchanged = false;
    try {
      const console::FileIdentity after = source.identity();
      unchanged = after.sameFile(before) && after.length == before.length && after.modifiedNs == before.modifiedNs;
    } catch (const console::FileError&) {
      calls.unlink(temp.c_str());
      throw;
    }
    if (unchanged) return;
    calls.unlink(temp.c_str());
    if (attempt == kCopyAttempts) {
      throw console::FileError("cannot keep a copy of " + quoted(source.path()) + ": it changed while it was being copied");
    }
  }
}

// The folder flushed, so that the copy's new name lasts through a crash, and the game's
// directory too when the folder itself is new. The copy stands under its name either way.
void flushNameOf(const fs::path& copy, bool folderIsNew, console::FileCalls& calls) {
  const fs::path folder = copy.parent_path();
  try {
    flushDirectory(folder, calls);
    if (folderIsNew) flushDirectory(directoryOf(folder), calls);  // the folder's own name
  } catch (const console::FileError& error) {
    throw UnflushedBackup(copy, "the backup " + quoted(copy) + " is made, but " + error.what());
  }
}

}  // namespace

fs::path backupFolderFor(const fs::path& savedGame) { return savedGame.parent_path() / kBackupFolderName; }

std::string backupStampOf(std::time_t time) {
  std::tm local{};
  ::localtime_r(&time, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

std::string backupNameFor(std::string_view gameFileName, std::string_view stamp, int sequence) {
  std::string suffix = ".";
  suffix += stamp;
  if (sequence > 1) {
    suffix += '-';
    suffix += std::to_string(sequence);
  }
  std::string name(cutTo(gameFileName, kLongestName - suffix.size()));
  name += suffix;
  return name;
}

std::vector<BackupCopy> backupsOf(const fs::path& savedGame, console::FileCalls& calls) {
  const fs::path folder = backupFolderFor(savedGame);
  refuseLinkedFolder(folder, calls);
  return scanFolder(folder, savedGame.filename().string(), calls).copies;
}

KeptBackup keepBackup(const console::BinaryFile& source, std::time_t now, const CopyProgress& progress) {
  console::FileCalls& calls = source.calls();
  const fs::path folder = backupFolderFor(source.path());
  const mode_t mode = permissionsOf(source.path(), calls);
  const bool folderIsNew = makeFolder(folder, mode, calls);
  FolderScan scan;
  try {
    scan = scanFolder(folder, source.path().filename().string(), calls);
  } catch (const console::FileError&) {
    // Unlisted copies are no reason to refuse a new one, whose name is checked anyway.
  }
  for (const fs::path& temp : scan.leftTemporaries) calls.unlink(temp.c_str());
  const std::vector<BackupCopy>& copies = scan.copies;
  if (!copies.empty() && sameBytes(source, source.length(), copies.back(), progress)) {
    // Its name may come from a run whose flush of the folder failed.
    flushNameOf(copies.back().path, folderIsNew, calls);
    return {copies.back().path, false};
  }
  const fs::path temp = temporaryNameIn(folder);
  copyAsItStands(source, temp, mode, progress);
  fs::path copy;
  try {
    copy = renameToFreeName(temp, folder, source.path().filename().string(), backupStampOf(now), calls);
  } catch (const console::FileError&) {
    calls.unlink(temp.c_str());
    throw;
  }
  flushNameOf(copy, folderIsNew, calls);
  return {copy, true};
}

}  // namespace data
