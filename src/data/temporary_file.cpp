#include "data/temporary_file.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>

#include "console/file_error.h"

namespace data {

std::size_t filePieceAt(std::int64_t at, std::int64_t end) {
  return static_cast<std::size_t>(std::min(kFilePiece, end - at));
}

void writeAll(int fd, const std::filesystem::path& temp, std::span<const std::uint8_t> bytes, std::int64_t offset,
              console::FileCalls& calls) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = calls.pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) console::throwFileError(temp, "cannot write", errno);
    // A regular file that takes nothing has met a limit the next call would report.
    if (put == 0) console::throwFileError(temp, "cannot write", ENOSPC);
    done += static_cast<std::size_t>(put);
  }
}

namespace {

int createTemporary(const std::filesystem::path& temp, mode_t mode, console::FileCalls& calls) {
  // Never through a link, and never into a file someone else holds open.
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
  int fd = calls.open(temp.c_str(), kFlags, mode);
  if (fd < 0 && errno == EEXIST) {
    calls.unlink(temp.c_str());  // left by a run of the same number that did not finish
    fd = calls.open(temp.c_str(), kFlags, mode);
  }
  if (fd < 0) console::throwFileError(temp, "cannot create", errno);
  return fd;
}

}  // namespace

void writeTemporary(const std::filesystem::path& temp, mode_t mode, console::FileCalls& calls,
                    const std::function<void(int fd)>& fill) {
  const int fd = createTemporary(temp, mode, calls);
  try {
    fill(fd);
  } catch (const console::FileError&) {
    calls.close(fd);
    calls.unlink(temp.c_str());
    throw;
  }
  if (calls.close(fd) != 0) {
    const int error = errno;
    calls.unlink(temp.c_str());
    console::throwFileError(temp, "cannot close", error);
  }
}

}  // namespace data
