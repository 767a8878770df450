// v7edit: the Vallokar 7 save-game character editor. Parses the command line, runs the
// editor on the real terminal, and makes sure every way out leaves the terminal as it
// was with the final message readable on it.
#include <cstdio>
#include <iostream>
#include <string>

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
    "Usage: v7edit SAVEFILE\n"
    "Edit the party of a Vallokar 7 saved game (a *.dbs file).\n"
    "Run it in the game directory: it reads SCENARIO.DBS and ItemOthr.DB from there.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n";

// Control bytes in a message (a file name can hold any) must not reach the terminal.
std::string printable(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) tail += (i > 1 ? " " : "") + std::string(argv[i]);
  if (tail == "--help" || tail == "-h") {
    std::cout << kUsage;
    return 0;
  }
  if (tail == "--version") {
    std::cout << "v7edit " << app::kVersion << "\n";
    return 0;
  }

  app::EditorState state;
  state.saveFileName = app::saveFileNameFrom(tail);
  if (state.saveFileName.empty()) {
    std::cerr << kUsage;
    return 2;
  }

  console::TerminalBackend terminal;
  console::Console con(terminal);
  try {
    app::startUp(con, state);
  } catch (const app::ProgramEnd& end) {
    terminal.finish(printable(cp437::toUtf8(end.message)));
    return end.exitCode;
  } catch (const console::FileError& error) {
    terminal.finish(printable("v7edit: " + std::string(error.what())));
    return 1;
  } catch (const console::InputClosed&) {
    terminal.finish("v7edit: the terminal closed; nothing was saved.");
    return 1;
  } catch (const std::exception& error) {
    terminal.finish(printable(error.what()));  // the terminal's own, already one line
    return 1;
  }
  return 0;
}
