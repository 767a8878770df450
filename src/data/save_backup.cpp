// The backup of a saved game: its name beside the game, the check that a backup already
// there belongs to the same game, and the copy made whole under a temporary name first.
#include "data/save_backup.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "data/character_record.h"
#include "data/save_file.h"

namespace data {

namespace {

namespace fs = std::filesystem;

// Copied in pieces, so a saved game of any size takes the same memory.
constexpr std::size_t kPiece = 64 * 1024;
// The most the editor ever writes: a whole party at the end of the file.
constexpr std::int64_t kWritableTail = static_cast<std::int64_t>(kRecordSize) * kMaxPartySize;

std::string quoted(const fs::path& path) { return '"' + path.string() + '"'; }

[[noreturn]] void fail(std::string_view what, const fs::path& path, int error) {
  std::string message = std::string(what) + " " + quoted(path);
  if (error != 0) message += ": " + std::string(std::strerror(error));
  throw console::FileError(message);
}

bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }

// "BAK" written the way the letters of `model` are: all small, capitalised, or else
// all capitals, as DOS names are.
std::string bakInTheCaseOf(std::string_view model) {
  const auto letter = std::find_if(model.begin(), model.end(), [](char c) { return isUpper(c) || isLower(c); });
  const bool anyUpper = std::any_of(model.begin(), model.end(), isUpper);
  const bool anyLower = std::any_of(model.begin(), model.end(), isLower);
  if (anyLower && !anyUpper) return "bak";
  const bool restLower = letter != model.end() && std::none_of(letter + 1, model.end(), isUpper);
  if (anyLower && isUpper(*letter) && restLower) return "Bak";
  return "BAK";
}

fs::path temporaryNameFor(const fs::path& backup) {
  // Hidden, so a copy left by a run that was killed half-way is not offered as a game.
  return backup.parent_path() / ('.' + backup.filename().string() + ".tmp");
}

fs::path directoryOf(const fs::path& file) { return file.parent_path().empty() ? fs::path(".") : file.parent_path(); }

// The saved game's permission bits, so a private game gets a private backup.
mode_t permissionsOf(const fs::path& file, console::FileCalls& calls) {
  struct stat info {};
  if (calls.stat(file.c_str(), &info) != 0) return 0600;
  return info.st_mode & 0777;
}

// Refuses to replace a file at the backup's name unless it is a copy of this game.
void checkExistingBackup(const console::BinaryFile& source, std::int64_t length, const fs::path& backup) {
  if (!console::identityAt(backup, source.calls())) return;
  const console::BinaryFile existing = console::BinaryFile::openExisting(backup, source.calls());
  const std::string refusal = quoted(backup) + " is not a copy of this saved game; it was kept (move it away for a new backup)";
  if (existing.length() != length) throw console::FileError(refusal);
  const std::int64_t compared = std::max<std::int64_t>(0, length - kWritableTail);
  for (std::int64_t at = 0; at < compared; at += static_cast<std::int64_t>(kPiece)) {
    const auto count = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(kPiece), compared - at));
    if (existing.readAt(at, count) != source.readAt(at, count)) throw console::FileError(refusal);
  }
}

int createTemporary(const fs::path& temp, mode_t mode, console::FileCalls& calls) {
  // Never through a link, and never into a file someone else holds open.
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
  int fd = calls.open(temp.c_str(), kFlags, mode);
  if (fd < 0 && errno == EEXIST) {
    calls.unlink(temp.c_str());  // left by a run that did not finish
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

void copyWhole(const console::BinaryFile& source, std::int64_t length, int fd, const fs::path& temp) {
  for (std::int64_t at = 0; at < length; at += static_cast<std::int64_t>(kPiece)) {
    const auto count = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(kPiece), length - at));
    writeAll(fd, temp, source.readAt(at, count), at, source.calls());
  }
  if (source.calls().fsync(fd) != 0) fail("cannot flush", temp, errno);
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

}  // namespace

fs::path backupPathFor(const fs::path& savedGame) {
  const std::string name = savedGame.filename().string();
  const std::string extension = savedGame.extension().string();
  const std::string_view model = extension.size() > 1 ? std::string_view(extension).substr(1) : std::string_view(name);
  const std::string bak = bakInTheCaseOf(model);
  fs::path backup = savedGame;
  if (console::toUpper(extension) == ".BAK") {
    backup += "." + bak;
  } else {
    backup.replace_extension(bak);
  }
  return backup;
}

void writeBackup(const console::BinaryFile& source, const fs::path& backup) {
  console::FileCalls& calls = source.calls();
  const std::int64_t length = source.length();
  checkExistingBackup(source, length, backup);
  const fs::path temp = temporaryNameFor(backup);
  const int fd = createTemporary(temp, permissionsOf(source.path(), calls), calls);
  try {
    copyWhole(source, length, fd, temp);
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
  if (calls.rename(temp.c_str(), backup.c_str()) != 0) {
    const int error = errno;
    calls.unlink(temp.c_str());
    fail("cannot rename the copy to", backup, error);
  }
  flushDirectory(directoryOf(backup), calls);
}

}  // namespace data
