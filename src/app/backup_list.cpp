// The --backups list: the copies found by the data layer, each compared with the saved
// game through the party report's field comparison.
#include "app/backup_list.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>

#include "app/file_difference.h"
#include "app/party_report.h"
#include "console/dos_names.h"
#include "console/file_calls.h"
#include "console/file_error.h"
#include "console/text_escape.h"
#include "data/save_backup.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// "20261221-003015" as "2026-12-21 00:30:15".
std::string timeOf(const std::string& stamp) {
  return stamp.substr(0, 4) + "-" + stamp.substr(4, 2) + "-" + stamp.substr(6, 2) + " " + stamp.substr(9, 2) + ":" +
         stamp.substr(11, 2) + ":" + stamp.substr(13, 2);
}

// The columns a UTF-8 text takes on the terminal, one a character.
std::size_t columnsOf(const std::string& text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string plural(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// How the copy's party compares with the game's, and the bytes before the parties when
// they differ too, or why it cannot be told.
std::string comparedWith(const std::optional<PartyReport>& game, const fs::path& gamePath, const fs::path& copy,
                         int partySize, console::FileCalls& calls) {
  if (!game) return "not compared: the saved game cannot be read";
  try {
    const std::size_t differing = diffParties(readPartyReport(copy, partySize, calls), *game).size();
    std::string text = differing == 0 ? "same party" : plural(differing, "field differs", "fields differ");
    if (const auto other = bytesDifferingOutsideParty(copy, gamePath, partySize, calls)) {
      text += ", " + otherBytesDiffer(other);
    }
    return text;
  } catch (const console::FileError& error) {
    return std::string("not compared: ") + error.what();
  }
}

}  // namespace

int printBackupList(std::ostream& out, std::ostream& err, const fs::path& savedGame, int partySize,
                    console::FileCalls& calls) {
  const fs::path game = console::findCaseBlind(savedGame).value_or(savedGame);
  const std::string gameName = console::escapeControlCharacters(game.filename().string());
  std::vector<data::BackupCopy> copies;
  try {
    copies = data::backupsOf(game, calls);
  } catch (const console::FileError& error) {
    err << "v7edit: " << console::escapeControlCharacters(error.what()) << "\n";
    return 1;
  }
  // A game that cannot be read is when a copy is needed most: the copies are listed all
  // the same, with the reason; a game that is not there at all is a failure all the same.
  std::optional<PartyReport> current;
  try {
    current = readPartyReport(game, partySize, calls);
  } catch (const console::FileError& error) {
    err << "v7edit: " << console::escapeControlCharacters(error.what()) << "\n";
  }
  std::error_code missing;
  const int status = fs::exists(fs::symlink_status(game, missing)) ? 0 : 1;
  if (copies.empty()) {
    out << "No copies of " << gameName << " in " << data::kBackupFolderName << ".\n";
    return status;
  }
  out << "Copies of " << gameName << " in " << data::kBackupFolderName << ", oldest first:\n";
  // Each copy as the user can reach it from here, for a cp back over the game.
  const auto nameOf = [](const data::BackupCopy& copy) { return console::escapeControlCharacters(copy.path.string()); };
  const auto sizeOf = [](const data::BackupCopy& copy) {
    return plural(static_cast<std::size_t>(copy.length), "byte", "bytes");
  };
  // A "-2" copy's longer name, or a longer size, keeps the columns in line.
  std::size_t nameWidth = 0, sizeWidth = 0;
  for (const data::BackupCopy& copy : copies) {
    nameWidth = std::max(nameWidth, columnsOf(nameOf(copy)));
    sizeWidth = std::max(sizeWidth, sizeOf(copy).size());
  }
  for (const data::BackupCopy& copy : copies) {
    const std::string name = nameOf(copy), size = sizeOf(copy);
    out << name << std::string(nameWidth - columnsOf(name), ' ') << "  " << timeOf(copy.stamp) << "  "
        << std::string(sizeWidth - size.size(), ' ') << size << "  "
        << console::escapeControlCharacters(comparedWith(current, game, copy.path, partySize, calls)) << "\n";
  }
  out << "To put one back: v7edit --restore [--dry-run] " << console::escapeControlCharacters(savedGame.string())
      << " [COPY] (without COPY, the newest)\n";
  return status;
}

}  // namespace app
