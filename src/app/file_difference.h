// How far two saved games differ outside their party: the bytes before the records,
// which the editor never writes, so that the commands that compare parties can say when
// the files differ all the same.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "console/file_calls.h"

namespace app {

// How many of the bytes before the last 584 x partySize of the two files differ, each
// byte the shorter lacks counting as one. Throws console::FileError when a file cannot
// be read.
std::int64_t bytesDifferingOutsideParty(const std::filesystem::path& a, const std::filesystem::path& b,
                                        int partySize, console::FileCalls& calls = console::systemFileCalls());

// "1 other byte differs", "2 other bytes differ".
std::string otherBytesDiffer(std::int64_t count);

}  // namespace app
