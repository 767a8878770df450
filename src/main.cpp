// v7edit: the Vallokar 7 save-game character editor. Parses the command line, runs the
// editor on the real terminal, and makes sure every way out leaves the terminal as it
// was with the final message readable on it.
#include <ext/stdio_sync_filebuf.h>

#include <cstdio>
#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/backup_list.h"
#include "app/backup_restore.h"
#include "app/character_copy.h"
#include "app/file_difference.h"
#include "app/party_edits.h"
#include "app/party_report.h"
#include "app/start_up.h"
#include "console/code_page_437.h"
#include "console/console.h"
#include "console/dos_names.h"
#include "console/file_error.h"
#include "console/text_escape.h"
#include "state/editor_state.h"
#include "state/program_end.h"
#include "state/save_service.h"
#include "state/version.h"
#include "terminal/terminal_backend.h"

namespace {

constexpr const char* kUsage =
    "Usage: v7edit [--no-backup] [--party N] [--] [SAVEFILE]\n"
    "       v7edit --print [--json] [--party N] [--] SAVEFILE\n"
    "       v7edit --diff [--party N] [--] SAVEFILE1 SAVEFILE2\n"
    "       v7edit --apply [--dry-run] [--party N] [--no-backup] [--] FILE SAVEFILE\n"
    "       v7edit --copy-character [--dry-run] [--party N] [--no-backup] [--]\n"
    "              SOURCE N TARGET M\n"
    "       v7edit --backups [--party N] [--] SAVEFILE\n"
    "       v7edit --restore [--dry-run] [--party N] [--] SAVEFILE [COPY]\n"
    "       v7edit --help | --version\n"
    "Edit the party of a Vallokar 7 saved game (a *.dbs file).\n"
    "Without SAVEFILE, pick it from a list of the saved games in the directory.\n"
    "It reads SCENARIO.DBS and ItemOthr.DB from the current directory, or from the\n"
    "saved game's when the current directory has no SCENARIO.DBS.\n"
    "\n"
    "  --print    print the party as text (no full screen) and exit\n"
    "  --json     with --print: print it as one JSON document\n"
    "  --party N  the party has N characters (1-4, default 4), as # sets it\n"
    "  --diff     print the fields that differ between the parties of two games;\n"
    "             exit 0 when they are equal, 1 when they differ, 2 on an error\n"
    "  --apply    write the JSON edits in FILE (- for standard input) into SAVEFILE\n"
    "  --copy-character  copy character N of SOURCE over character M of TARGET\n"
    "  --dry-run  with --apply, --copy-character or --restore: print what would\n"
    "             change, write nothing\n"
    "  --backups  list a game's copies in V7BACKUP and how they differ from it\n"
    "  --no-backup  save without keeping a copy in V7BACKUP first\n"
    "  --restore  put back the newest copy of SAVEFILE from V7BACKUP (or COPY)\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "  --         end of the options, for a SAVEFILE whose name starts with -\n";

// The standard streams of the command-line modes, made the first time one is used.
// Not <iostream>'s, which are made before main() in every run, the full-screen
// editor's too, and with them the C++ locale, which the editor never needs. Each
// writes straight through its C stream, as std::cout does, so that what goes out by
// either keeps its order.
struct StandardStreams {
  __gnu_cxx::stdio_sync_filebuf<char> inBuffer{stdin};
  __gnu_cxx::stdio_sync_filebuf<char> outBuffer{stdout};
  __gnu_cxx::stdio_sync_filebuf<char> errorBuffer{stderr};
  std::istream in{&inBuffer};
  std::ostream out{&outBuffer};
  std::ostream error{&errorBuffer};
  StandardStreams() { error.tie(&out); }  // as std::cerr is tied to std::cout
};

StandardStreams& standard() {
  static StandardStreams streams;
  return streams;
}

// What the command line asks for. Options may stand anywhere before "--"; every other
// word is part of the saved game's name, which may hold blanks.
struct CommandLine {
  bool help = false;
  bool version = false;
  bool print = false;
  bool json = false;
  bool diff = false;
  bool backups = false;
  bool restore = false;
  bool backup = true;
  bool apply = false;
  bool copyCharacter = false;
  bool dryRun = false;
  int partySize = data::kMaxPartySize;
  std::string error;               // the first thing wrong with the line, for the user
  std::vector<std::string> words;  // the words that are not options
  // The name's words joined by blanks as the shell split them: the editor's saved game.
  std::string tail() const {
    std::string joined;
    for (const std::string& word : words) joined += (joined.empty() ? "" : " ") + word;
    return joined;
  }
};

struct Option {
  std::string_view name;
  bool takesValue;
  void (*apply)(CommandLine& line, std::string_view value);
};

void setPartySize(CommandLine& line, std::string_view value) {
  const auto parsed = console::parseTypedNumber(value);
  if (!parsed.value || *parsed.value < 1 || *parsed.value > data::kMaxPartySize) {
    line.error = "--party takes a number of characters from 1 to " +
                 std::to_string(data::kMaxPartySize) + ", not " + std::string(value);
    return;
  }
  line.partySize = *parsed.value;
}

constexpr Option kOptions[] = {
    {"--help", false, [](CommandLine& l, std::string_view) { l.help = true; }},
    {"-h", false, [](CommandLine& l, std::string_view) { l.help = true; }},
    {"--version", false, [](CommandLine& l, std::string_view) { l.version = true; }},
    {"--print", false, [](CommandLine& l, std::string_view) { l.print = true; }},
    {"--json", false, [](CommandLine& l, std::string_view) { l.json = true; }},
    {"--diff", false, [](CommandLine& l, std::string_view) { l.diff = true; }},
    {"--party", true, setPartySize},
    {"--no-backup", false, [](CommandLine& l, std::string_view) { l.backup = false; }},
    {"--apply", false, [](CommandLine& l, std::string_view) { l.apply = true; }},
    {"--copy-character", false, [](CommandLine& l, std::string_view) { l.copyCharacter = true; }},
    {"--dry-run", false, [](CommandLine& l, std::string_view) { l.dryRun = true; }},
    {"--backups", false, [](CommandLine& l, std::string_view) { l.backups = true; }},
    {"--restore", false, [](CommandLine& l, std::string_view) { l.restore = true; }},
};

bool looksLikeOption(std::string_view word) { return word.size() > 1 && word.front() == '-'; }

void failOnce(CommandLine& line, std::string error) {
  if (line.error.empty()) line.error = std::move(error);
}

// "--party=2" is "--party 2", as getopt_long takes it.
void takeOption(CommandLine& line, int argc, char** argv, int& i) {
  const std::string_view word = argv[i];
  const auto equals = word.find('=');
  const std::string_view name = word.substr(0, equals);
  for (const Option& option : kOptions) {
    if (option.name != name) continue;
    if (equals != std::string_view::npos) {
      if (option.takesValue) {
        option.apply(line, word.substr(equals + 1));
      } else {
        failOnce(line, std::string(name) + " takes no value");
      }
    } else if (!option.takesValue) {
      option.apply(line, {});
    } else if (i + 1 < argc) {
      option.apply(line, argv[++i]);
    } else {
      failOnce(line, std::string(word) + " needs a value");
    }
    return;
  }
  failOnce(line, "unknown option " + std::string(word));
}

// --apply and --copy-character: one command of the line, with its words.
void checkWriteCommand(CommandLine& line) {
  const int commands = line.print + line.diff + line.apply + line.copyCharacter + line.restore;
  if (!line.error.empty()) return;
  if (commands > 1) {
    line.error = "--print, --diff, --apply, --copy-character and --restore do not go together";
  } else if (line.dryRun && !line.apply && !line.copyCharacter && !line.restore) {
    line.error = "--dry-run goes with --apply, --copy-character or --restore";
  } else if (line.apply && line.words.size() != 2) {
    line.error = "--apply needs a FILE of edits (- for standard input) and a SAVEFILE";
  } else if (line.copyCharacter && line.words.size() != 4) {
    line.error = "--copy-character needs SOURCE N TARGET M";
  } else if (line.restore && (line.words.empty() || line.words.size() > 2)) {
    line.error = "--restore needs a SAVEFILE and at most one COPY";
  } else if (line.restore && !line.backup) {
    line.error = "--restore always keeps the file as it stands: --no-backup does not go with it";
  }
}

CommandLine parseCommandLine(int argc, char** argv) {
  CommandLine line;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (!optionsEnded && word == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && looksLikeOption(word)) {
      takeOption(line, argc, argv, i);
    } else {
      line.words.emplace_back(word);
    }
  }
  if (line.error.empty() && line.json && !line.print) line.error = "--json goes with --print";
  if (line.error.empty() && line.print && line.diff) line.error = "--print and --diff do not go together";
  if (line.error.empty() && line.print && line.words.empty()) line.error = "--print needs a SAVEFILE";
  if (line.error.empty() && line.diff && line.words.size() != 2) line.error = "--diff needs two saved games";
  checkWriteCommand(line);
  if (line.error.empty() && line.backups && (line.print || line.diff || line.apply || line.copyCharacter || line.restore)) {
    line.error = "--backups goes alone";
  }
  if (line.error.empty() && line.backups && line.words.empty()) line.error = "--backups needs a SAVEFILE";
  // Only a write keeps a copy first; --restore has its own word for it above.
  if (line.error.empty() && !line.backup && (line.print || line.diff || line.backups)) {
    line.error = "--no-backup goes with the editor, --apply or --copy-character";
  }
  return line;
}

app::PartyWriteOptions writeOptions(const CommandLine& line) {
  return app::PartyWriteOptions{line.partySize, line.backup, line.dryRun};
}

std::filesystem::path commandLinePath(const std::string& name) { return console::dosPath(name); }

// `v7edit *.DBS` gives several words, which the line joins into one name as DOS took its
// command tail. When no file has that name, the user meant several files: say how the
// words were read rather than only that a name nobody typed is missing.
std::optional<std::string> wordsTakenAsOneName(const CommandLine& line) {
  if (line.words.size() < 2 || console::findCaseBlind(commandLinePath(line.tail()))) return std::nullopt;
  return "\"" + line.tail() + "\" is not a saved game: the " + std::to_string(line.words.size()) +
         " words are taken as one name, and one saved game is opened at a time";
}

int printParty(const CommandLine& line) {
  try {
    const auto party = app::readPartyReport(commandLinePath(line.tail()), line.partySize);
    if (const std::string note = app::partySizeNote(party); !note.empty()) {
      standard().error << "v7edit: " << note << "\n";
    }
    if (line.json) {
      app::printPartyJson(standard().out, party);
    } else {
      app::printPartyText(standard().out, party);
    }
    return 0;
  } catch (const console::FileError& error) {
    standard().error << "v7edit: " << console::escapeControlCharacters(error.what()) << "\n";
    return 1;
  }
}

// Exits like cmp: 0 when the parties are equal, 1 when they differ, 2 on an error.
int diffParties(const CommandLine& line) {
  try {
    const auto before = app::readPartyReport(commandLinePath(line.words[0]), line.partySize);
    const auto after = app::readPartyReport(commandLinePath(line.words[1]), line.partySize);
    const auto changes = app::diffParties(before, after);
    app::printChanges(standard().out, changes);
    const auto found = [](const std::string& word) {
      return console::findCaseBlind(commandLinePath(word)).value_or(commandLinePath(word));
    };
    // The parties decide the status; a difference elsewhere in the files is only told.
    if (const auto other = app::bytesDifferingOutsideParty(found(line.words[0]), found(line.words[1]), line.partySize)) {
      standard().error << "v7edit: outside the party, " << app::otherBytesDiffer(other) << "\n";
    }
    return changes.empty() ? 0 : 1;
  } catch (const console::FileError& error) {
    standard().error << "v7edit: " << console::escapeControlCharacters(error.what()) << "\n";
    return 2;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine line = parseCommandLine(argc, argv);
  if (!line.error.empty()) {
    // One line for the mistake, as GNU tools do: the whole usage would push it off a
    // small terminal.
    standard().error << "v7edit: " << console::escapeControlCharacters(line.error) << "\n"
              << "Try 'v7edit --help' for more information.\n";
    return 2;
  }
  if (line.help) {
    standard().out << kUsage;
    return 0;
  }
  if (line.version) {
    standard().out << "v7edit " << app::kVersion << "\n";
    return 0;
  }

  // The commands that take the whole line as one saved game's name.
  if (!line.diff && !line.apply && !line.copyCharacter && !line.restore) {
    if (const auto problem = wordsTakenAsOneName(line)) {
      standard().error << "v7edit: " << console::escapeControlCharacters(*problem) << "\n";
      return 1;
    }
  }
  if (line.print) return printParty(line);
  if (line.diff) return diffParties(line);
  if (line.apply) {
    return app::applyEditsCommand(line.words[0], line.words[1], writeOptions(line), standard().in, standard().out,
                                  standard().error);
  }
  if (line.copyCharacter) {
    const auto& w = line.words;
    return app::copyCharacterCommand(w[0], w[1], w[2], w[3], writeOptions(line), standard().out, standard().error);
  }
  if (line.restore) {
    const auto copy = line.words.size() == 2 ? std::optional<std::string>(line.words[1]) : std::nullopt;
    return app::restoreBackupCommand(line.words[0], copy, writeOptions(line), standard().out, standard().error);
  }
  if (line.backups) {
    return app::printBackupList(standard().out, standard().error, commandLinePath(line.tail()), line.partySize);
  }

  app::EditorState state;
  state.savedGame.backupBeforeFirstSave = line.backup;
  state.party.partySize = static_cast<std::int16_t>(line.partySize);
  app::takeSaveFileName(state, line.tail());  // keeps the spelling typed for the lookup

  console::TerminalBackend terminal;
  console::Console con(terminal);
  try {
    terminal.start();
    app::startUp(con, state);
  } catch (const app::ProgramEnd& end) {
    terminal.finish(cp437::toUtf8(end.message));
    return end.exitCode;
  } catch (const console::FileError& error) {
    terminal.finishWithError("v7edit: " + std::string(error.what()));
    return 1;
  } catch (const console::InputClosed&) {
    // Perhaps right after a save, whose "Saved" could not be shown.
    terminal.finishWithError("v7edit: the terminal closed; " + app::savedOnTheWayOut(state));
    return 1;
  } catch (const std::exception& error) {
    terminal.finishWithError(error.what());  // the terminal's own, already one line
    return 1;
  }
  return 0;
}
