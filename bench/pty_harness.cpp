// The pty plumbing behind every whole-process benchmark: forkpty and exec, feeding the
// output to libvterm while counting it, and wait4 for the child's peak memory.
#include "pty_harness.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "sample_game.h"

namespace bench {

namespace {

// The sheet's second command line, the last row of its frame that is never blank.
constexpr std::string_view kSheetCommands2 = "F=File Load∙#=Max # of Chars∙[Tab]=Edit Items∙?=Help∙N=New Path";

// Splits the code point into six-bit groups from the top down, one lead byte and then continuation
// bytes: U+2219 becomes E2 88 99.
void appendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Answers to the program's terminal queries go back to it, as a real terminal's would.
void answer(const char* bytes, size_t length, void* user) {
  const int master = *static_cast<int*>(user);
  while (length > 0) {
    const ssize_t put = ::write(master, bytes, length);
    if (put < 0 && errno == EINTR) continue;
    // Any failure but an interruption drops the rest of the bytes without a report.
    if (put <= 0) return;
    bytes += put;
    length -= static_cast<size_t>(put);
  }
}

}  // namespace

fs::path besideBenchmark(std::string_view name) {
  std::error_code ec;
  // With the error_code overload a failed lookup throws nothing: it gives an empty path, and the
  // result is then the bare name.
  return fs::read_symlink("/proc/self/exe", ec).parent_path() / name;
}

GameDir::GameDir(int extraSaves) {
  std::string pattern = (fs::temp_directory_path() / "v7-bench-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the real directory name afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error(std::string("mkdtemp: ") + std::strerror(errno));
  path_ = pattern;
  sample::writeSampleGame(path_);
  // Numbering starts at 11: two extra saves are SAVE11.DBS and SAVE12.DBS, and zero writes none.
  for (int i = 1; i <= extraSaves; ++i) std::ofstream(path_ / ("SAVE" + std::to_string(10 + i) + ".DBS")) << "x";
}

GameDir::~GameDir() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

PtySession::PtySession(std::vector<std::string> argv, const fs::path& cwd) {
  vterm_ = vterm_new(25, 80);
  vterm_set_utf8(vterm_, 1);
  // The callback gets the address of master_, not its value, because forkpty fills the descriptor
  // in only later.
  vterm_output_set_callback(vterm_, answer, &master_);
  screen_ = vterm_obtain_screen(vterm_);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);

  // Built before fork(): after it only exec is safe.
  std::vector<std::string> env = {"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
  // execve replaces the whole environment, so apart from the three fixed entries only PATH and
  // HOME carry over from the benchmark's own.
  if (const char* path = std::getenv("PATH")) env.push_back(std::string("PATH=") + path);
  if (const char* home = std::getenv("HOME")) env.push_back(std::string("HOME=") + home);
  std::vector<char*> args;
  // These pointers lead into argv's own strings, so argv must stay unchanged until the exec.
  for (auto& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  std::vector<char*> envp;
  for (auto& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  const std::string dir = cwd.string();

  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  // Taken before the fork, so that the cost of forking counts towards the start-up time.
  started_ = Clock::now();
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) {
    // A constructor that throws gets no destructor call, so the emulator has to be freed here.
    vterm_free(vterm_);
    throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  }
  if (pid_ == 0) {
    // _exit leaves the parent's exit handlers and copied stdio buffers alone; 126 means the
    // directory change failed, 127 the exec.
    if (chdir(dir.c_str()) != 0) _exit(126);
    execve(args[0], args.data(), envp.data());
    _exit(127);
  }
}

PtySession::~PtySession() {
  if (!reaped_ && pid_ > 0) {
    // forkpty makes the child a session leader, so its process group has its own pid, and the
    // negative pid reaches the whole group. After finish() has reaped the child the pid may belong
    // to another process, hence the check on reaped_.
    kill(-pid_, SIGKILL);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  if (master_ >= 0) close(master_);
  if (vterm_ != nullptr) vterm_free(vterm_);
}

void PtySession::write(std::string_view keys) { answer(keys.data(), keys.size(), &master_); }

// Makes one poll and at most one read. True means bytes arrived; false means quiet, an
// interruption or the end of the output, and only the last sets hungUp_.
bool PtySession::pump(int timeoutMs) {
  if (hungUp_) return false;
  pollfd ready{master_, POLLIN, 0};
  if (poll(&ready, 1, timeoutMs) <= 0) return false;
  char buffer[8192];
  const ssize_t got = read(master_, buffer, sizeof buffer);
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  if (got <= 0) {
    hungUp_ = true;  // EIO: the program's side is closed
    return false;
  }
  bytesRead_ += static_cast<std::size_t>(got);
  // The emulator may call answer() from inside this call, writing its reply to the master before
  // pump() returns.
  vterm_input_write(vterm_, buffer, static_cast<size_t>(got));
  return true;
}

bool PtySession::readUntil(const std::function<bool()>& ready, Clock::time_point* when,
                           std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  // The condition is tested before the first read and again after each one, so a screen that is
  // already right returns at once, and the last output before a hang-up is still looked at.
  while (!ready()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0 || hungUp_) return false;
    pump(static_cast<int>(left));
  }
  if (when != nullptr) *when = Clock::now();
  return true;
}

bool PtySession::readUntilRow(int row, std::string_view utf8, Clock::time_point* when) {
  return readUntil([&] { return this->row(row) == utf8; }, when);
}

// The quiet period starts afresh after each read, so bursts less than 120 ms apart count as one
// answer by default. Output still unread from before the call is counted too.
std::size_t PtySession::drain(std::chrono::milliseconds quiet) {
  const std::size_t before = bytesRead_;
  while (pump(static_cast<int>(quiet.count()))) {
  }
  return bytesRead_ - before;
}

std::size_t PtySession::press(std::string_view keys) {
  write(keys);
  return drain();
}

void PtySession::resize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends the program SIGWINCH
  // The emulator must have the same size as the pty, or the program's cursor addresses would land
  // wrongly.
  vterm_set_size(vterm_, rows, columns);
}

std::size_t PtySession::repaint() {
  // One column wider and back: a resize to the size the program already has may be
  // taken for none. The wider screen is still large enough, so it is drawn, not refused.
  resize(25, 81);
  // Takes the wider screen's output out of the way, so that only the second paint is counted.
  drain();
  resize(25, 80);
  return drain();
}

std::string PtySession::row(int row) const {
  std::string out;
  for (int column = 0; column < 80; ++column) {
    VTermScreenCell cell{};
    // Callers count rows from 1, libvterm from 0.
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column}, &cell);
    if (cell.chars[0] == 0) {
      out += ' ';
    } else {
      for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) appendUtf8(out, cell.chars[i]);
    }
  }
  // On a blank row find_last_not_of gives npos, which wraps to 0 when 1 is added, so the whole
  // string is erased.
  out.erase(out.find_last_not_of(' ') + 1);
  return out;
}

ShownScreen PtySession::shown() const {
  ShownScreen out;
  out.reserve(25 * 80);
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
      ShownCell shownCell;
      // An empty cell is stored as a space, so a cell never written equals one overwritten with a
      // blank in the same colours and attributes.
      shownCell.ch = cell.chars[0] == 0 ? U' ' : cell.chars[0];
      // A colour that is not a palette index keeps the default of -1.
      if (VTERM_COLOR_IS_INDEXED(&cell.fg)) shownCell.fg = cell.fg.indexed.idx;
      if (VTERM_COLOR_IS_INDEXED(&cell.bg)) shownCell.bg = cell.bg.indexed.idx;
      shownCell.bold = cell.attrs.bold != 0;
      shownCell.reverse = cell.attrs.reverse != 0;
      out.push_back(shownCell);
    }
  }
  return out;
}

namespace {

constexpr std::size_t kAddressBytes = 8;
constexpr std::size_t kColourBytes = 8;

// The ranges must match those of appendUtf8.
std::size_t utf8Length(std::uint32_t ch) { return ch < 0x80 ? 1 : ch < 0x800 ? 2 : 3; }

}  // namespace

// Both screens must hold 25 rows of 80, as shown() gives them. Two adjacent changed ASCII cells
// cost 8 + 16 + 2 = 26 bytes; with an unchanged cell between them they make two runs and cost 42.
// Equal screens still cost 8.
std::size_t leastBytesBetween(const ShownScreen& before, const ShownScreen& after) {
  std::size_t least = kAddressBytes;
  for (std::size_t row = 0; row < 25; ++row) {
    // Starts anew on each row, so changes at the end of one row and the start of the next are two
    // runs.
    bool inRun = false;
    for (std::size_t column = 0; column < 80; ++column) {
      const std::size_t i = row * 80 + column;
      const bool changed = !(before[i] == after[i]);
      if (changed && !inRun) least += kAddressBytes + kColourBytes;
      if (changed) least += utf8Length(after[i].ch);
      inRun = changed;
    }
  }
  return least;
}

int changedCells(const ShownScreen& before, const ShownScreen& after) {
  int changed = 0;
  for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) changed += before[i] == after[i] ? 0 : 1;
  return changed;
}

Ending PtySession::finish(std::string_view keys) {
  write(keys);
  // Read on to the end, so that a program blocked on a full pty gets to exit.
  while (!hungUp_) pump(10000);
  int status = 0;
  rusage usage{};
  // wait4 gives the usage of this one child, where getrusage would lump together all children
  // waited for.
  while (wait4(pid_, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  reaped_ = true;
  Ending ending;
  ending.exited = WIFEXITED(status);
  // A program killed by a signal has no exit code and keeps -1.
  ending.code = ending.exited ? WEXITSTATUS(status) : -1;
  ending.maxRssKiB = usage.ru_maxrss;
  return ending;
}

bool sheetShown(const PtySession& session) { return session.row(24) == kSheetCommands2; }

std::unique_ptr<PtySession> startEditor(const GameDir& dir, std::vector<std::string> args) {
  // The binary goes in front to become argv[0], which execve needs as a path because it does not
  // search PATH.
  args.insert(args.begin(), besideBenchmark("v7edit").string());
  auto session = std::make_unique<PtySession>(std::move(args), dir.path());
  if (!session->readUntil([&] { return sheetShown(*session); })) throw std::runtime_error("v7edit showed no sheet");
  // Reads the rest of the opening output, so that the first press() does not count it as its
  // answer.
  session->drain();
  return session;
}

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace bench
