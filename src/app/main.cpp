// v7edit: the Vallokar 7 save-game character editor. Parses the command line, runs the
// editor on the real terminal, and makes sure every way out leaves the terminal as it
// was with the final message readable on it.
#include <iostream>
#include <string>
#include <string_view>

#include "app/editor_state.h"
#include "app/program_end.h"
#include "app/start_up.h"
#include "app/version.h"
#include "console/code_page_437.h"
#include "console/console.h"
#include "console/files.h"
#include "console/terminal_backend.h"

namespace {

constexpr const char* kUsage =
    "Usage: v7edit [--] [SAVEFILE]\n"
    "Edit the party of a Vallokar 7 saved game (a *.dbs file).\n"
    "Without SAVEFILE, pick it from a list of the saved games in the directory.\n"
    "Run it in the game directory: it reads SCENARIO.DBS and ItemOthr.DB from there.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "  --         end of the options, for a SAVEFILE whose name starts with -\n";

// What the command line asks for. Options may stand anywhere before "--"; every other
// word is part of the saved game's name, which may hold blanks.
struct CommandLine {
  bool help = false;
  bool version = false;
  std::string unknownOption;  // the first word that looks like an option and is none
  std::string tail;           // the name's words, joined by blanks as the shell split them
};

bool looksLikeOption(std::string_view word) { return word.size() > 1 && word.front() == '-'; }

CommandLine parseCommandLine(int argc, char** argv) {
  CommandLine line;
  bool optionsEnded = false;
  bool firstWord = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (!optionsEnded && looksLikeOption(word)) {
      if (word == "--") {
        optionsEnded = true;
      } else if (word == "--help" || word == "-h") {
        line.help = true;
      } else if (word == "--version") {
        line.version = true;
      } else if (line.unknownOption.empty()) {
        line.unknownOption = word;
      }
      continue;
    }
    if (!firstWord) line.tail += ' ';
    line.tail += word;
    firstWord = false;
  }
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine line = parseCommandLine(argc, argv);
  if (!line.unknownOption.empty()) {
    std::cerr << "v7edit: unknown option " << console::escapeControlCharacters(line.unknownOption)
              << "\n" << kUsage;
    return 2;
  }
  if (line.help) {
    std::cout << kUsage;
    return 0;
  }
  if (line.version) {
    std::cout << "v7edit " << app::kVersion << "\n";
    return 0;
  }

  app::EditorState state;
  app::takeSaveFileName(state, line.tail);  // keeps the spelling typed for the lookup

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
    terminal.finishWithError("v7edit: the terminal closed; nothing was saved on the way out.");
    return 1;
  } catch (const std::exception& error) {
    terminal.finishWithError(error.what());  // the terminal's own, already one line
    return 1;
  }
  return 0;
}
