// The safety copy of a saved game made before the editor first writes to it: NAME.BAK
// beside it, whole or not at all, and never written over a copy of another game.
#pragma once

#include <filesystem>

#include "console/files.h"

namespace data {

// NAME.BAK beside the saved game, the extension in the case style of the name's own
// (GAME1.DBS gives GAME1.BAK, camp3.dbs camp3.bak, Save.Dbs Save.Bak). A saved game
// that is itself a .BAK gets .BAK added, so its backup never is the file itself.
std::filesystem::path backupPathFor(const std::filesystem::path& savedGame);

// Copies every byte of source to backup: written under a hidden temporary name beside
// it, flushed to the disk, renamed over the backup, and the directory flushed, so that
// the backup is either the whole old one or the whole new one. A file already at the
// backup's name is replaced only when it is a copy of the same saved game: the same
// length and the same bytes before the last four records, the only bytes the editor
// ever writes. Every call goes through source's FileCalls. Throws console::FileError,
// naming the file, when no backup was made; the temporary file is then removed.
void writeBackup(const console::BinaryFile& source, const std::filesystem::path& backup);

}  // namespace data
