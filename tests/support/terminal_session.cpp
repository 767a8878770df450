// The pty and emulator plumbing behind TerminalSession: forkpty, feeding libvterm while
// counting the bytes, reading cells back as DOS colours, collecting the exit status.
#include "support/terminal_session.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace e2e {

std::string utf8Of(char32_t ch) {
  std::string out;
  auto c = static_cast<std::uint32_t>(ch);
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

namespace {

int dosColourOf(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
  if (!VTERM_COLOR_IS_INDEXED(&colour)) return -1;
  return dosColourFromAnsi(colour.indexed.idx);
}

// The child's environment: enough to find terminfo and run ncursesw in UTF-8, and
// nothing (LINES, COLUMNS) that could override the pty's own size.
std::vector<std::string> childEnvironment(const std::map<std::string, std::string>& extra) {
  std::map<std::string, std::string> env;
  const char* path = std::getenv("PATH");
  env["PATH"] = path ? path : "/usr/bin:/bin";
  if (const char* home = std::getenv("HOME")) env["HOME"] = home;
  env["TERM"] = "xterm-256color";
  env["LANG"] = "C.UTF-8";
  env["LC_ALL"] = "C.UTF-8";
  // A sanitized editor under test reads the same sanitizer settings (suppressions) as the
  // tests that run it.
  for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) env[name] = value;
  }
  for (const auto& [name, value] : extra) env[name] = value;
  std::vector<std::string> out;
  for (const auto& [name, value] : env) out.push_back(name + "=" + value);
  return out;
}

}  // namespace

int dosColourFromAnsi(int ansiIndex) {
  if (ansiIndex < 0 || ansiIndex > 15) return -1;
  return (ansiIndex & 8) | ((ansiIndex & 1) << 2) | (ansiIndex & 2) | ((ansiIndex & 4) >> 2);
}

struct VTermCallbacks {
  static int moveCursor(VTermPos pos, VTermPos, int, void* user) {
    auto* self = static_cast<TerminalSession*>(user);
    self->cursorRow_ = pos.row + 1;
    self->cursorColumn_ = pos.col + 1;
    return 1;
  }
  static int termProp(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<TerminalSession*>(user);
    if (prop == VTERM_PROP_ALTSCREEN) self->altScreen_ = value->boolean;
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = value->boolean;
    return 1;
  }
  // Answers to the program's terminal queries go back to it, as a real terminal's would.
  static void output(const char* bytes, size_t length, void* user) {
    auto* self = static_cast<TerminalSession*>(user);
    while (length > 0) {
      if (self->master_ < 0) return;  // hung up
    ssize_t n = ::write(self->master_, bytes, length);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      bytes += n;
      length -= static_cast<size_t>(n);
    }
  }
  static const VTermScreenCallbacks screen;
};

const VTermScreenCallbacks VTermCallbacks::screen = {
    nullptr, nullptr, &VTermCallbacks::moveCursor, &VTermCallbacks::termProp, nullptr, nullptr, nullptr, nullptr};

TerminalSession::TerminalSession(SessionOptions options) : rows_(options.rows), columns_(options.columns) {
  if (options.argv.empty()) throw std::invalid_argument("TerminalSession needs a program to run");

  vterm_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vterm_, 1);
  vterm_output_set_callback(vterm_, &VTermCallbacks::output, this);
  screen_ = vterm_obtain_screen(vterm_);
  // Without its own alternate screen the emulator would leave the curses screen in
  // place after the program ends, hiding what it prints on the way out.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_set_callbacks(screen_, &VTermCallbacks::screen, this);
  vterm_screen_reset(screen_, 1);

  // Everything the child needs is built before fork(): after it only exec is safe.
  std::vector<std::string> env = childEnvironment(options.env);
  std::vector<char*> argv;
  for (auto& arg : options.argv) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (auto& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string cwd = options.cwd.string();

  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(columns_);
  started_ = std::chrono::steady_clock::now();
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) {
    vterm_free(vterm_);
    throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  }
  if (pid_ == 0) {
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    execve(argv[0], argv.data(), envp.data());
    static const char failed[] = "exec failed\r\n";
    [[maybe_unused]] auto ignored = ::write(STDERR_FILENO, failed, sizeof failed - 1);
    _exit(127);
  }
}

TerminalSession::~TerminalSession() {
  if (!status_ && pid_ > 0) {
    kill(-pid_, SIGKILL);  // its whole process group: forkpty made it a session leader
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (master_ >= 0) close(master_);
  if (vterm_) vterm_free(vterm_);
}

void TerminalSession::send(const std::string& bytes) {
  VTermCallbacks::output(bytes.data(), bytes.size(), this);
}

void TerminalSession::pressKey(VTermKey key) { vterm_keyboard_key(vterm_, key, VTERM_MOD_NONE); }

namespace {

// How much of bytes ends on a whole UTF-8 character: all of it, or up to the lead byte
// of a last character whose continuation bytes have not all arrived.
std::size_t wholeUtf8Characters(const std::string& bytes) {
  const std::size_t size = bytes.size();
  for (std::size_t back = 1; back <= std::min<std::size_t>(3, size); ++back) {
    const auto byte = static_cast<unsigned char>(bytes[size - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: its lead is further back
    if (byte < 0xC0) return size;         // ASCII
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
    return length > back ? size - back : size;
  }
  return size;
}

}  // namespace

bool TerminalSession::pump(std::chrono::milliseconds slice) {
  if (hungUp_) return false;
  pollfd fd{master_, POLLIN, 0};
  int ready = poll(&fd, 1, static_cast<int>(slice.count()));
  if (ready <= 0) return false;
  char buffer[4096];
  ssize_t n = read(master_, buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  if (n <= 0) {
    // EIO: every holder of the program's side has closed it.
    hungUp_ = true;
    return false;
  }
  bytesRead_ += static_cast<std::size_t>(n);
  // libvterm decodes the UTF-8 of each write on its own: a character whose bytes arrive
  // in two reads (the pty hands a long frame over in 2048-byte pieces) would show as
  // U+FFFD. The start of a character cut short waits for its rest.
  std::string bytes = std::move(heldBack_);
  bytes.append(buffer, static_cast<std::size_t>(n));
  const std::size_t whole = wholeUtf8Characters(bytes);
  heldBack_ = bytes.substr(whole);
  vterm_input_write(vterm_, bytes.data(), whole);
  return true;
}

std::size_t TerminalSession::drain(std::chrono::milliseconds quiet) {
  const std::size_t before = bytesRead_;
  while (pump(quiet)) {
  }
  return bytesRead_ - before;
}

namespace {

// A redraw larger than the pty buffer arrives in pieces written back to back; a quiet
// tenth of a second means the piece just read was the last.
constexpr std::chrono::milliseconds kSettled = 100ms;

}  // namespace

bool TerminalSession::waitFor(const std::function<bool()>& ready, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (ready()) {
      drain(kSettled);
      return true;
    }
    auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    if (hungUp_) {
      // Nothing more will arrive; waiting on would only burn the timeout.
      return false;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
    pump(std::min<std::chrono::milliseconds>(50ms, left + 1ms));
  }
}

bool TerminalSession::waitForText(const std::string& text, std::chrono::milliseconds timeout) {
  return waitFor([&] { return screenContains(text); }, timeout);
}

bool TerminalSession::waitForRow(int row, const std::string& text, std::chrono::milliseconds timeout) {
  return waitFor([&] { return trimmedRow(row) == text; }, timeout);
}

std::optional<ExitStatus> TerminalSession::waitForExit(std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!status_) {
    int status = 0;
    rusage usage{};
    pid_t done = wait4(pid_, &status, WNOHANG, &usage);
    if (done == pid_) {
      ExitStatus result;
      result.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                          static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
      result.exited = WIFEXITED(status);
      if (result.exited) result.code = WEXITSTATUS(status);
      if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
      result.maxRssKiB = usage.ru_maxrss;
      status_ = result;
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    if (!pump(20ms) && hungUp_) std::this_thread::sleep_for(5ms);
  }
  // What the program wrote before it ended is still in the pty buffer.
  drain(kSettled);
  return status_;
}

ScreenCell TerminalSession::cell(int row, int column) const {
  ScreenCell out;
  if (row < 1 || row > rows_ || column < 1 || column > columns_) return out;
  VTermScreenCell c{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &c);
  if (c.chars[0] == 0) {
    out.text = ' ';
  } else if (c.chars[0] == static_cast<std::uint32_t>(-1)) {
    out.text.clear();  // right half of a wide character
    out.ch = 0;
  } else {
    out.ch = static_cast<char32_t>(c.chars[0]);
    out.text.clear();
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i)
      out.text += utf8Of(static_cast<char32_t>(c.chars[i]));
  }
  out.fg = dosColourOf(c.fg, true);
  out.bg = dosColourOf(c.bg, false);
  out.bold = c.attrs.bold;
  out.reverse = c.attrs.reverse;
  return out;
}

std::string TerminalSession::rowText(int row, int first, int last) const {
  if (last <= 0 || last > columns_) last = columns_;
  std::string out;
  for (int column = std::max(first, 1); column <= last; ++column) out += cell(row, column).text;
  return out;
}

std::string TerminalSession::trimmedRow(int row) const {
  std::string text = rowText(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

bool TerminalSession::screenContains(const std::string& text) const {
  for (int row = 1; row <= rows_; ++row)
    if (rowText(row).find(text) != std::string::npos) return true;
  return false;
}

std::string TerminalSession::dump() const {
  std::ostringstream out;
  out << "screen (" << rows_ << "x" << columns_ << ", cursor " << cursorRow_ << "," << cursorColumn_ << "):\n";
  for (int row = 1; row <= rows_; ++row) {
    out << (row < 10 ? " " : "") << row << "|" << trimmedRow(row) << "\n";
  }
  return out.str();
}

void TerminalSession::resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  vterm_set_size(vterm_, rows, columns);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  if (ioctl(master_, TIOCSWINSZ, &size) != 0) throw std::runtime_error(std::string("TIOCSWINSZ: ") + std::strerror(errno));
}

void TerminalSession::hangUp() {
  if (master_ >= 0) close(master_);
  master_ = -1;
  hungUp_ = true;
}

termios TerminalSession::masterTermios() const {
  termios settings{};
  if (tcgetattr(master_, &settings) != 0) throw std::runtime_error(std::string("tcgetattr: ") + std::strerror(errno));
  return settings;
}

}  // namespace e2e
