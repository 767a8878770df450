// The copies of a saved game: their names in V7BACKUP, the list of them, and a copy made
// whole under a temporary name first, holes left out, never over an earlier copy.
#include "data/save_backup.h"

#include <dirent.h>
#include <fcntl.h>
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

// Copied and compared in pieces, so a saved game of any size takes the same memory.
constexpr std::int64_t kPiece = 64 * 1024;
// The longest file name Linux file systems take, in bytes.
constexpr std::size_t kLongestName = 255;
// "20261221-003015"
constexpr std::size_t kStampLength = 15;
// Two runs in one second are rare; a thousand is a folder gone wrong.
constexpr int kMostCopiesASecond = 999;

using console::quoted;

[[noreturn]] void fail(std::string_view what, const fs::path& path, int error) {
  std::string message = std::string(what) + " " + quoted(path);
  if (error != 0) {
    message += ": ";
    message += std::strerror(error);
  }
  throw console::FileError(message);
}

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

// True when the folder had to be made now.
bool makeFolder(const fs::path& folder, mode_t gameMode, console::FileCalls& calls) {
  // Searchable by whoever may read the game, and no one else.
  const mode_t mode = (gameMode & 0777) | ((gameMode & 0444) >> 2) | 0700;
  if (calls.mkdir(folder.c_str(), mode) == 0) return true;
  if (errno != EEXIST) fail("cannot create the folder", folder, errno);
  return false;
}

bool allZero(const std::vector<std::uint8_t>& bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

void report(const CopyProgress& progress, std::int64_t done, std::int64_t total) {
  if (progress) progress(done, total);
}

std::size_t pieceAt(std::int64_t at, std::int64_t end) { return static_cast<std::size_t>(std::min(kPiece, end - at)); }

// Whether [from, to) of the file reads as zeros, looking only at its data.
bool onlyZerosIn(const console::BinaryFile& file, std::int64_t from, std::int64_t to) {
  for (auto extent = file.dataFrom(from); extent && extent->start < to; extent = file.dataFrom(extent->end)) {
    const std::int64_t end = std::min(extent->end, to);
    for (std::int64_t at = extent->start; at < end; at += kPiece) {
      if (!allZero(file.readAt(at, pieceAt(at, end)))) return false;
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
      for (std::int64_t p = extent->start; p < end; p += kPiece) {
        const std::size_t count = pieceAt(p, end);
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

int createTemporary(const fs::path& temp, mode_t mode, console::FileCalls& calls) {
  // Never through a link, and never into a file someone else holds open.
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
  int fd = calls.open(temp.c_str(), kFlags, mode);
  if (fd < 0 && errno == EEXIST) {
    calls.unlink(temp.c_str());  // left by a run of the same number that did not finish
    fd = calls.open(temp.c_str(), kFlags, mode);
  }
  if (fd < 0) fail("cannot create", temp, errno);
  return fd;
}

void writeAll(int fd, const fs::path& temp, const std::vector<std::uint8_t>& bytes, std::int64_t offset,
              console::FileCalls& calls) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = calls.pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) fail("cannot write", temp, errno);
    // A regular file that takes nothing has met a limit the next call would report.
    if (put == 0) fail("cannot write", temp, ENOSPC);
    done += static_cast<std::size_t>(put);
  }
}

// The copy takes the source's length at once; only pieces holding something are
// written, so the source's holes (and pieces of zeros) stay holes in the copy.
void copySparse(const console::BinaryFile& source, std::int64_t length, int fd, const fs::path& temp,
                const CopyProgress& progress) {
  console::FileCalls& calls = source.calls();
  if (calls.ftruncate(fd, static_cast<off_t>(length)) != 0) fail("cannot write", temp, errno);
  std::int64_t at = 0;
  for (auto extent = source.dataFrom(0); extent && extent->start < length; extent = source.dataFrom(at)) {
    const std::int64_t end = std::min(extent->end, length);
    for (std::int64_t p = extent->start; p < end; p += kPiece) {
      const auto bytes = source.readAt(p, pieceAt(p, end));
      if (!allZero(bytes)) writeAll(fd, temp, bytes, p, calls);
      report(progress, p + static_cast<std::int64_t>(bytes.size()), length);
    }
    at = end;
    if (at >= length) break;
  }
  if (calls.fsync(fd) != 0) fail("cannot flush", temp, errno);
  report(progress, length, length);
}

// Makes the rename itself last through a crash.
void flushDirectory(const fs::path& directory, console::FileCalls& calls) {
  const int fd = calls.open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) fail("cannot open the directory", directory, errno);
  const int result = calls.fsync(fd);
  const int error = errno;
  calls.close(fd);
  // EINVAL: a file system that has nothing to flush for a directory.
  if (result != 0 && error != EINVAL) fail("cannot flush the directory", directory, error);
}

// The first free name of the second; a name taken meanwhile by another run is skipped.
fs::path renameToFreeName(const fs::path& temp, const fs::path& folder, std::string_view game, std::string_view stamp,
                          console::FileCalls& calls) {
  for (int sequence = 1; sequence <= kMostCopiesASecond; ++sequence) {
    const fs::path copy = folder / backupNameFor(game, stamp, sequence);
    if (calls.renameNoReplace(temp.c_str(), copy.c_str()) == 0) return copy;
    if (errno != EEXIST) fail("cannot rename the copy to", copy, errno);
  }
  fail("cannot rename the copy to", folder / backupNameFor(game, stamp, kMostCopiesASecond + 1), EEXIST);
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
  const std::string game = savedGame.filename().string();
  std::vector<BackupCopy> copies;
  DIR* directory = calls.opendir(folder.c_str());
  if (directory == nullptr) {
    if (errno == ENOENT) return copies;
    fail("cannot list", folder, errno);
  }
  while (true) {
    errno = 0;
    const dirent* entry = calls.readdir(directory);
    if (entry == nullptr) break;
    auto copy = asCopyOf(entry->d_name, game);
    if (!copy) continue;
    copy->path = folder / entry->d_name;
    struct stat info {};
    if (calls.stat(copy->path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    copy->length = static_cast<std::int64_t>(info.st_size);
    copies.push_back(std::move(*copy));
  }
  const int error = errno;
  calls.closedir(directory);
  if (error != 0) fail("cannot list", folder, error);
  std::sort(copies.begin(), copies.end(), [](const BackupCopy& a, const BackupCopy& b) {
    return std::tie(a.stamp, a.sequence) < std::tie(b.stamp, b.sequence);
  });
  return copies;
}

KeptBackup keepBackup(const console::BinaryFile& source, std::time_t now, const CopyProgress& progress) {
  console::FileCalls& calls = source.calls();
  const fs::path folder = backupFolderFor(source.path());
  const mode_t mode = permissionsOf(source.path(), calls);
  const bool folderIsNew = makeFolder(folder, mode, calls);
  const std::int64_t length = source.length();
  std::vector<BackupCopy> copies;
  try {
    copies = backupsOf(source.path(), calls);
  } catch (const console::FileError&) {
    // Unlisted copies are no reason to refuse a new one, whose name is checked anyway.
  }
  if (!copies.empty() && sameBytes(source, length, copies.back(), progress)) return {copies.back().path, false};

  const fs::path temp = temporaryNameIn(folder);
  const int fd = createTemporary(temp, mode, calls);
  try {
    copySparse(source, length, fd, temp, progress);
  } catch (const console::FileError&) {
    calls.close(fd);
    calls.unlink(temp.c_str());
    throw;
  }
  if (calls.close(fd) != 0) {
    const int error = errno;
    calls.unlink(temp.c_str());
    fail("cannot close", temp, error);
  }
  fs::path copy;
  try {
    copy = renameToFreeName(temp, folder, source.path().filename().string(), backupStampOf(now), calls);
  } catch (const console::FileError&) {
    calls.unlink(temp.c_str());
    throw;
  }
  flushDirectory(folder, calls);
  if (folderIsNew) flushDirectory(directoryOf(folder), calls);  // the folder's own name
  return {copy, true};
}

}  // namespace data
