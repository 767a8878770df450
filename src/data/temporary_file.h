// A file made whole beside the place it goes and then renamed there, as the copies kept
// and a copy put back are: the temporary created, written and closed, and gone again
// when any of that fails. Files are read and written in pieces of one size, so that a
// saved game of any size takes the same memory.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

#include "console/file_calls.h"

namespace data {

constexpr std::int64_t kFilePiece = 64 * 1024;

// The length of the piece at `at` of a run that ends at `end`.
std::size_t filePieceAt(std::int64_t at, std::int64_t end);

// Writes all of bytes at offset; console::FileError naming temp when it cannot.
void writeAll(int fd, const std::filesystem::path& temp, std::span<const std::uint8_t> bytes, std::int64_t offset,
              console::FileCalls& calls);

// Creates temp with mode, new and never through a link (a temporary of the same name,
// left by a run of the same process number that did not finish, is removed first), has
// fill write it, and closes it. When any step fails (console::FileError) temp is removed
// and the error goes on.
void writeTemporary(const std::filesystem::path& temp, mode_t mode, console::FileCalls& calls,
                    const std::function<void(int fd)>& fill);

}  // namespace data
