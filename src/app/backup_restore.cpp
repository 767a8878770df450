// The copy is picked among the game's own copies as the data layer lists them, so no
// file of another game, and nothing outside V7BACKUP, is ever put over a saved game.
#include "app/backup_restore.h"

#include <ostream>
#include <system_error>
#include <vector>

#include "app/party_report.h"
#include "console/dos_names.h"
#include "console/text_escape.h"
#include "data/copy_put_back.h"
#include "data/game_files.h"
#include "data/save_backup.h"

namespace app {

namespace {

namespace fs = std::filesystem;
using console::printableQuoted;

// Two spellings of one path count as equal once both are made absolute and their symlinks and dot
// parts are resolved. The weak form accepts a path whose last parts do not exist. An error on
// either side gives false, so a path that cannot be resolved never matches a copy.
bool sameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  const fs::path one = fs::weakly_canonical(fs::absolute(a, error), error);
  if (error) return false;
  const fs::path other = fs::weakly_canonical(fs::absolute(b, error), error);
  return !error && one == other;
}

// Whether the word names that copy: by its file name alone, or by a path to it from
// here or from the game's folder.
bool namesCopy(const std::string& word, const data::BackupCopy& copy, const fs::path& game) {
  const fs::path typed = console::dosPath(word);
  if (typed == copy.path.filename()) return true;
  // The is_relative test matters because joining an absolute path to a folder drops the folder,
  // which would only repeat the first comparison.
  return sameFile(typed, copy.path) || (typed.is_relative() && sameFile(game.parent_path() / typed, copy.path));
}

// The fields of the party a put-back would change, or why they cannot be told.
void printDryRun(std::ostream& out, const fs::path& game, const data::BackupCopy& copy, int partySize,
                 console::FileCalls& calls) {
  if (!console::identityAt(game, calls)) {
    out << "Would put back " << printableQuoted(copy.path) << " as " << printableQuoted(game)
        << ", which does not exist now\n";
    return;
  }
  // Equal bytes end the dry run here, so past this point the files are known to differ.
  if (data::sameFileBytes(game, copy.path, calls)) {
    out << "Nothing to change: " << printableQuoted(game) << " already holds the bytes of "
        << printableQuoted(copy.path) << "\n";
    return;
  }
  out << "Would put back " << printableQuoted(copy.path) << " over " << printableQuoted(game) << "\n";
  // Caught here, an unreadable party costs only the comparison; left to the caller, it would be
  // reported as a failed put-back.
  try {
    const auto changes = diffParties(readPartyReport(game, partySize), readPartyReport(copy.path, partySize));
    printChanges(out, changes);
    // No party field differs although the bytes do, so the difference lies outside the compared
    // fields.
    if (changes.empty()) out << "The party is the same; other bytes of the file differ\n";
  } catch (const console::FileError& failure) {
    out << "The parties are not compared: " << console::escapeControlCharacters(failure.what()) << "\n";
  }
}

}  // namespace

// Gives kExitDone for a put-back, a dry run or nothing to change, kExitBadRequest when the word
// names none of the copies, and kExitFileTrouble for the rest.
int restoreBackupCommand(const std::string& saveFile, const std::optional<std::string>& copyWord,
                         const PartyWriteOptions& options, std::ostream& out, std::ostream& err,
                         console::FileCalls& calls, std::time_t now) {
  const fs::path given = console::dosPath(saveFile);
  // When no file matches, the name as typed is kept, so copies of a game that has since been
  // deleted can still be looked up.
  const fs::path game = console::findCaseBlind(given).value_or(given);
  const std::string gameName = console::escapeControlCharacters(game.filename().string());
  if (data::isDataFileNotSavedGame(game)) {
    err << "v7edit: " << printableQuoted(game)
        << " is a data file of the game, not a saved game: nothing was put back\n";
    return kExitFileTrouble;
  }
  try {
    const std::vector<data::BackupCopy> copies = data::backupsOf(game, calls);
    if (copies.empty()) {
      err << "v7edit: no copies of " << gameName << " in " << data::kBackupFolderName << ": nothing to put back\n";
      return kExitFileTrouble;
    }
    // The list runs from oldest to newest, so the last entry is the default; the empty check above
    // makes back() valid. The pointer refers into copies, which must outlive it.
    const data::BackupCopy* chosen = &copies.back();
    if (copyWord) {
      chosen = nullptr;
      for (const data::BackupCopy& copy : copies) {
        if (namesCopy(*copyWord, copy, game)) chosen = &copy;
      }
      if (chosen == nullptr) {
        err << "v7edit: " << printableQuoted(*copyWord) << " is not one of the copies of " << gameName << " in "
            << data::kBackupFolderName << " (v7edit --backups lists them): nothing was put back\n";
        return kExitBadRequest;
      }
    }
    // The branch comes after the choice, so a dry run rejects a wrong word just as a real run
    // does, and before putBackCopy, so it never gets to the write.
    if (options.dryRun) {
      printDryRun(out, game, *chosen, options.partySize, calls);
      return kExitDone;
    }
    const data::PutBack putBack = data::putBackCopy(game, chosen->path, now, calls);
    if (!putBack.written) {
      out << "Nothing to change: " << printableQuoted(game) << " already holds the bytes of "
          << printableQuoted(chosen->path) << "\n";
      return kExitDone;
    }
    out << "Put back " << printableQuoted(chosen->path) << " over " << printableQuoted(game);
    if (!putBack.kept.empty()) out << " (backup of the file as it stood: " << printableQuoted(putBack.kept) << ")";
    out << "\n";
    // The copy is already in place here, so the success line stands and only the exit status and
    // err tell of the trouble.
    if (!putBack.problem.empty()) {
      err << "v7edit: " << printableQuoted(game) << " holds the copy now, but "
          << console::escapeControlCharacters(putBack.problem) << ": a crash may yet bring the old file back\n";
      return kExitFileTrouble;
    }
    return kExitDone;
  } catch (const console::FileError& error) {
    err << "v7edit: not put back: " << console::escapeControlCharacters(error.what())
        << "; the saved game is as it was\n";
    return kExitFileTrouble;
  }
}

}  // namespace app
