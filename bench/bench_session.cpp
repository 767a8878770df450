// The benchmarks' figures read off a TerminalSession: waits that note when the screen
// was ready, the bytes read in answer to a key, and the least bytes between two screens.
#include "bench_session.h"

#include <fstream>
#include <stdexcept>
#include <system_error>

#include "sample_game.h"

namespace bench {

namespace {

// The sheet's second command line, the last row of its frame that is never blank.
constexpr std::string_view kSheetCommands2 = "F=File Load∙#=Max # of Chars∙[Tab]=Edit Items∙?=Help∙N=New Path";

constexpr std::size_t kAddressBytes = 8;
constexpr std::size_t kColourBytes = 8;

}  // namespace

fs::path besideBenchmark(std::string_view name) {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path() / name;
}

GameDir::GameDir(int extraSaves) {
  sample::writeSampleGame(path());
  for (int i = 1; i <= extraSaves; ++i) std::ofstream(path() / ("SAVE" + std::to_string(10 + i) + ".DBS")) << "x";
}

std::unique_ptr<TerminalSession> startProgram(std::vector<std::string> argv, const fs::path& cwd) {
  e2e::SessionOptions options;
  options.argv = std::move(argv);
  options.cwd = cwd;
  return std::make_unique<TerminalSession>(std::move(options));
}

bool readUntil(TerminalSession& session, const std::function<bool()>& ready, Clock::time_point* when) {
  // The time is taken the moment the screen first shows it, not after the output settles.
  return session.waitFor([&] {
    if (!ready()) return false;
    if (when != nullptr) *when = Clock::now();
    return true;
  });
}

bool readUntilRow(TerminalSession& session, int row, std::string_view utf8, Clock::time_point* when) {
  return readUntil(session, [&] { return session.trimmedRow(row) == utf8; }, when);
}

std::size_t press(TerminalSession& session, std::string_view keys) {
  session.send(std::string(keys));
  return session.drain(kAnswered);
}

std::size_t repaint(TerminalSession& session) {
  // One column wider and back: a resize to the size the program already has may be
  // taken for none. The wider screen is still large enough, so it is drawn, not refused.
  const int rows = session.rows(), columns = session.columns();
  session.resize(rows, columns + 1);
  session.drain(kAnswered);
  session.resize(rows, columns);
  return session.drain(kAnswered);
}

ShownScreen shown(const TerminalSession& session) {
  ShownScreen out;
  out.reserve(static_cast<std::size_t>(session.rows() * session.columns()));
  for (int row = 1; row <= session.rows(); ++row) {
    for (int column = 1; column <= session.columns(); ++column) out.push_back(session.cell(row, column));
  }
  return out;
}

std::size_t leastBytesBetween(const ShownScreen& before, const ShownScreen& after) {
  constexpr std::size_t kColumns = 80;
  std::size_t least = kAddressBytes;
  for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
    const bool changed = !(before[i] == after[i]);
    const bool runGoesOn = i % kColumns != 0 && !(before[i - 1] == after[i - 1]);
    if (changed && !runGoesOn) least += kAddressBytes + kColourBytes;
    if (changed) least += after[i].text.size();
  }
  return least;
}

int changedCells(const ShownScreen& before, const ShownScreen& after) {
  int changed = 0;
  for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) changed += before[i] == after[i] ? 0 : 1;
  return changed;
}

e2e::ExitStatus finish(TerminalSession& session, std::string_view keys) {
  session.send(std::string(keys));
  // Reading on to the end lets a program blocked on a full pty get to exit.
  const auto status = session.waitForExit();
  if (!status) throw std::runtime_error("the program did not end");
  return *status;
}

bool sheetShown(const TerminalSession& session) { return session.trimmedRow(24) == kSheetCommands2; }

std::unique_ptr<TerminalSession> startEditor(const GameDir& dir, std::vector<std::string> args) {
  args.insert(args.begin(), besideBenchmark("v7edit").string());
  auto session = startProgram(std::move(args), dir.path());
  if (!readUntil(*session, [&] { return sheetShown(*session); })) throw std::runtime_error("v7edit showed no sheet");
  session->drain(kAnswered);
  return session;
}

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace bench
