// A kept copy put back as the whole of its saved game: the game as it stands is kept
// as a copy first, then the copy's bytes replace it all or nothing.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>

#include "console/file_calls.h"

namespace data {

// Whether the two files hold the same bytes. Throws console::FileError, naming the
// file, when either cannot be read.
bool sameFileBytes(const std::filesystem::path& a, const std::filesystem::path& b,
                   console::FileCalls& calls = console::systemFileCalls());

struct PutBack {
  bool written = false;          // false: the game already held the copy's bytes
  std::filesystem::path kept{};  // the copy holding the game as it stood; empty without a game
  // Set when the game holds the copy's bytes but its folder could not be flushed, so
  // that a crash may still bring the old file back.
  std::string problem{};
};

// Puts the bytes of copy back as the whole of savedGame (the file a symbolic link there
// leads to). The game as it stands is kept first (keepBackup); then the copy goes to a
// temporary beside the game, holes kept, with the game's owner and permission bits
// (the copy's when no game stands there), is flushed, renamed over the game, and the
// folder is flushed. Nothing is written when the game already holds the copy's bytes.
// Every call goes through calls. Throws console::FileError, naming the file, when the
// copy cannot be read, the game is no regular file, the game changed while it was kept,
// or any step up to the rename fails: the game is then as it was and no temporary is left.
PutBack putBackCopy(const std::filesystem::path& savedGame, const std::filesystem::path& copy, std::time_t now,
                    console::FileCalls& calls = console::systemFileCalls());

}  // namespace data
