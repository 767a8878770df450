// The signal handlers, Ctrl-Z and the key wait, each in a child process of its own (a death
// test): what reaches the terminal and stderr, how the child ends, what the wait returns.
#include "terminal/terminal_signals.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cfenv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "console/faulty_file_calls.h"
#include "console/screen.h"
#include "data/save_file.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "terminal/terminal_backend.h"

namespace console {
namespace {

constexpr std::string_view kRestoreBytes = "<restored>";

void say(const char* text) {
  if (::write(STDERR_FILENO, text, std::strlen(text)) < 0) std::_Exit(99);
}

// In the child: the terminal is stderr, which the test reads, so that the bytes that give it
// back and the farewell show in the order they were written. A handler that spins is ended
// by the alarm instead of hanging the test.
void prepareChild() {
  dup2(STDERR_FILENO, STDOUT_FILENO);
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  alarm(10);
}

void armAndInstall() {
  armTerminalRestore(kRestoreBytes);
  installRestoreHandlers();
}

// With the default action before the editor's (not a sanitizer's).
void startChild(int sig) {
  prepareChild();
  std::signal(sig, SIG_DFL);
  armAndInstall();
}

// Ends the child by a timer's signal, as the kernel sends it (si_code SI_KERNEL, no fault).
void timerExpires(int) {
  const itimerval soon{{0, 0}, {0, 10'000}};
  setitimer(ITIMER_REAL, &soon, nullptr);
  pause();
}

TEST(TerminalRestoreDeathTest, EveryFatalSignalGivesTheTerminalBackOnceSaysSoAndStillEnds) {
  struct Case {
    const char* name;
    int sig;
    std::function<void(int)> deliver;
    const char* farewell;
  };
  const auto sent = [](int sig) { kill(getpid(), sig); };
  const std::vector<Case> cases = {
      {"SIGTERM", SIGTERM, sent, "terminated"},
      {"SIGINT", SIGINT, sent, "interrupted \\(Ctrl-C\\)"},
      {"SIGSEGV sent, no fault", SIGSEGV, sent, "crashed \\(SIGSEGV\\)"},
      {"the last real-time signal", SIGRTMAX, sent, "ended by a signal"},
      {"SIGALRM from a timer", SIGALRM, timerExpires, "ended by SIGALRM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          startChild(c.sig);
          c.deliver(c.sig);
          std::_Exit(0);
        },
        testing::KilledBySignal(c.sig),
        std::string("^<restored>v7edit: ") + c.farewell + "; nothing was saved on the way out.\n$");
  }
}

// Faults the processor raises, each with the si_code of a real one.
void readUnmappedPage(int) {
  const long page = sysconf(_SC_PAGESIZE);
  void* memory = mmap(nullptr, page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  munmap(memory, page);
  [[maybe_unused]] volatile char c = *static_cast<volatile char*>(memory);
}
void readPastTheEndOfAFile(int) {
  const int fd = memfd_create("empty", 0);
  void* memory = mmap(nullptr, sysconf(_SC_PAGESIZE), PROT_READ, MAP_SHARED, fd, 0);
  [[maybe_unused]] volatile char c = *static_cast<volatile char*>(memory);
}
void divideByZero(int) {
  feenableexcept(FE_DIVBYZERO);
  volatile double zero = 0.0;
  [[maybe_unused]] volatile double q = 1.0 / zero;
}
void runAnIllegalInstruction(int) { __builtin_trap(); }

// The action before the editor's, which reports whether it sees the fault itself or a raise.
extern "C" void previousFaultAction(int, siginfo_t* info, void*) {
  say(info->si_code > 0 ? "the fault itself\n" : "a raised signal\n");
  std::_Exit(3);
}

// A fault is not raised again: the faulting instruction runs again under the action that was
// there before, so that it (the default's core file, a sanitizer) sees where the fault was.
TEST(TerminalRestoreDeathTest, AFaultRepeatsUnderTheActionBefore) {
  struct Case {
    const char* name;
    int sig;
    void (*fault)(int);
  };
  const Case cases[] = {
      {"SIGSEGV", SIGSEGV, readUnmappedPage},
      {"SIGBUS", SIGBUS, readPastTheEndOfAFile},
      {"SIGFPE", SIGFPE, divideByZero},
      {"SIGILL", SIGILL, runAnIllegalInstruction},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          prepareChild();
          struct sigaction previous {};
          previous.sa_sigaction = previousFaultAction;
          previous.sa_flags = SA_SIGINFO;
          sigaction(c.sig, &previous, nullptr);
          armAndInstall();
          c.fault(c.sig);
          std::_Exit(0);
        },
        testing::ExitedWithCode(3),
        std::string("^<restored>v7edit: crashed \\(") + c.name +
            "\\); nothing was saved on the way out.\nthe fault itself\n$");
  }
}

TEST(TerminalRestoreDeathTest, ASignalTheShellIgnoredStaysIgnored) {
  EXPECT_EXIT(
      {
        std::signal(SIGHUP, SIG_IGN);  // as nohup leaves it
        dup2(STDERR_FILENO, STDOUT_FILENO);
        armTerminalRestore(kRestoreBytes);
        installRestoreHandlers();
        raise(SIGHUP);
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "^$");
}

// Once curses has the terminal back for good, a signal takes its course untouched.
TEST(TerminalRestoreDeathTest, RemovedHandlersLeaveSignalsAlone) {
  EXPECT_EXIT(
      {
        startChild(SIGTERM);
        removeRestoreHandlers();
        raise(SIGTERM);
        std::_Exit(0);
      },
      testing::KilledBySignal(SIGTERM), "^$");
}

// A terminal another program left non-blocking, full for a while: the bytes wait for room.
TEST(TerminalRestoreDeathTest, ATerminalFullForAWhileStillGetsTheBytes) {
  EXPECT_EXIT(
      {
        startChild(SIGTERM);
        int terminal[2];
        if (pipe(terminal) != 0) std::_Exit(98);
        fcntl(terminal[1], F_SETFL, O_NONBLOCK);
        while (::write(terminal[1], "x", 1) == 1) {
        }
        dup2(terminal[1], STDOUT_FILENO);
        std::thread reader([&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
          say("draining\n");
          char buffer[4096];
          for (;;) {
            if (::read(terminal[0], buffer, sizeof buffer) <= 0) break;
          }
        });
        reader.detach();
        raise(SIGTERM);
        std::_Exit(0);
      },
      testing::KilledBySignal(SIGTERM), "^draining\nv7edit: terminated; nothing was saved on the way out.\n$");
}

// A disk on which the program is ended by SIGTERM at one step of a save: while the
// game is copied, at the write of the records, at their flush, or once the save is over.
class EndedDuringTheSave : public test_support::FaultyFileCalls {
 public:
  enum class At { kCopy, kWrite, kFlush, kAfter };
  explicit EndedDuringTheSave(At at) : at_(at) {}
  bool saving = false;  // set once the load is over

  ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) override {
    if (saving && at_ == At::kCopy) kill(getpid(), SIGTERM);
    return FaultyFileCalls::pread(fd, buffer, count, offset);
  }
  ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) override {
    if (count != kParty) return FaultyFileCalls::pwrite(fd, buffer, count, offset);
    if (at_ == At::kWrite) kill(getpid(), SIGTERM);
    recordsWritten_ = true;
    return FaultyFileCalls::pwrite(fd, buffer, count, offset);
  }
  int fsync(int fd) override {
    if (recordsWritten_ && at_ == At::kFlush) kill(getpid(), SIGTERM);
    return FaultyFileCalls::fsync(fd);
  }

  static constexpr std::size_t kParty = 4 * 584;

 private:
  At at_;
  bool recordsWritten_ = false;
};

// A path as a regular expression that matches it alone.
std::string literally(const std::string& text) {
  std::string pattern;
  for (const char c : text) {
    if (std::strchr(".[]{}()\\*+?^$|", c) != nullptr) pattern += '\\';
    pattern += c;
  }
  return pattern;
}

// The line a signal leaves tells where the save stood: nothing written yet while the
// game is copied; from the write of the records on, the file named, which may hold
// them; once the save is over, nothing again on the way out.
TEST(TerminalRestoreDeathTest, TheLineASignalLeavesTellsWhereTheSaveStood) {
  using At = EndedDuringTheSave::At;
  test_support::TempDir temp{"sig"};
  const std::filesystem::path game = temp.path() / "GAME1.DBS";
  const std::string named = literally("\"" + game.string() + "\"");
  struct Case {
    const char* name;
    At at;
    std::string end;
  };
  const Case cases[] = {
      {"while the game is copied", At::kCopy, "nothing was saved on the way out\\."},
      {"at the write", At::kWrite, named + " was being saved and may hold the new records\\."},
      {"at the flush", At::kFlush, named + " was being saved and may hold the new records\\."},
      {"after the save", At::kAfter, "nothing was saved on the way out\\."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::writeFileBytes(game, test_support::patternedBytes(3000 + EndedDuringTheSave::kParty, 5));
    EXPECT_EXIT(
        {
          startChild(SIGTERM);
          EndedDuringTheSave disk(c.at);
          data::PartyRecords records{};
          data::SaveFile file = data::SaveFile::load(game, 4, records, disk);
          file.keepBackups(true);
          records[0].setWord(data::offset::kHitPoints, 77);
          disk.saving = true;
          if (!file.saveOverLoadedFile(records).saved) say("not saved\n");
          kill(getpid(), SIGTERM);
          std::_Exit(0);
        },
        testing::KilledBySignal(SIGTERM), "^<restored>v7edit: terminated; " + c.end + "\n$");
  }
}

// Ctrl-Z while the program runs on without reading keys (a long copy before a save):
// the frame after it is drawn only once the terminal is taken again, never on the
// shell's screen. The terminal is a pseudo-terminal the child reads itself.
TEST(TerminalSuspendDeathTest, AFrameAfterCtrlZTakesTheTerminalAgainFirst) {
  EXPECT_EXIT(
      {
        setsid();
        alarm(10);
        int master = -1;
        int slave = -1;
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) std::_Exit(98);
        fcntl(master, F_SETFL, O_NONBLOCK);
        dup2(slave, STDIN_FILENO);
        dup2(slave, STDOUT_FILENO);
        setenv("TERM", "xterm", 1);
        const auto drained = [master] {
          std::string bytes;
          char buffer[4096];
          for (ssize_t got; (got = ::read(master, buffer, sizeof buffer)) > 0;) bytes.append(buffer, got);
          return bytes;
        };
        TerminalBackend backend;
        backend.start();
        Screen screen;
        backend.present(screen);
        drained();
        raise(SIGTSTP);  // no shell to stop for: back at once, the terminal given back
        const std::string givenBack = drained();
        screen.setPosition(25, 1);
        for (const char c : std::string("Keeping a copy: 40%")) screen.put(static_cast<std::uint8_t>(c));
        backend.present(screen);
        const std::string after = drained();
        const auto takenAgain = after.find("\x1b[?1049h");
        const auto drawn = after.find("Keeping a copy");
        if (givenBack.find("\x1b[?1049l") == std::string::npos) say("not given back\n");
        if (drawn == std::string::npos) say("not drawn\n");
        say(takenAgain != std::string::npos && takenAgain < drawn ? "taken again first\n" : "drawn on the shell's screen\n");
        backend.shutdown();
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "^taken again first\n$");
}

// Ctrl-Z with no job control (the child's own session, no shell to stop for): the stop
// passes at once, as a quick fg would.
TEST(TerminalSuspendDeathTest, CtrlZGivesTheTerminalBackAndNotesTheResumeOnce) {
  struct Case {
    const char* name;
    bool armed;
    const char* expected;
  };
  const Case cases[] = {
      {"the editor's terminal", true, "^<restored>back\nnoted\n<restored>$"},
      {"curses's to give back", false, "^back\n$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          setsid();
          startChild(SIGTSTP);
          if (!c.armed) disarmTerminalRestore();
          raise(SIGTSTP);
          say("back\n");
          if (takeResumeNote()) say("noted\n");
          if (takeResumeNote()) say("noted twice\n");
          std::exit(0);  // gives the terminal back again if it is the editor's
        },
        testing::ExitedWithCode(0), c.expected);
  }
}

// The handler curses had for SIGWINCH, which the resize note calls on to.
extern "C" void cursesResizeAction(int) { say("curses noted it\n"); }

TEST(ResizeNoteDeathTest, CallsOnToTheActionBeforeAndPutsItBack) {
  struct Case {
    const char* name;
    void (*before)(int);
    const char* expected;
  };
  const Case cases[] = {
      {"curses's handler", cursesResizeAction, "^curses noted it\nput back\n$"},
      {"the default", SIG_DFL, "^put back\n$"},
      {"ignored", SIG_IGN, "^put back\n$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          std::signal(SIGWINCH, c.before);
          installResizeNote();
          raise(SIGWINCH);
          removeResizeNote();
          struct sigaction now {};
          sigaction(SIGWINCH, nullptr, &now);
          if (now.sa_handler == c.before) say("put back\n");
          std::_Exit(0);
        },
        testing::ExitedWithCode(0), c.expected);
  }
}

// SIGWINCH from a timer a moment later, while the wait is under way.
void resizeSoon() {
  sigevent event{};
  event.sigev_notify = SIGEV_SIGNAL;
  event.sigev_signo = SIGWINCH;
  timer_t timer;
  timer_create(CLOCK_MONOTONIC, &event, &timer);
  const itimerspec soon{{0, 0}, {0, 50'000'000}};
  timer_settime(timer, 0, &soon, nullptr);
}

TEST(KeyWaitDeathTest, EndsForAKeyAResizeOrTheReturnFromCtrlZ) {
  struct Case {
    const char* name;
    std::function<void()> before;
    Wake expected;
  };
  const Case cases[] = {
      {"a key waiting", [] { say("k"); }, Wake::kInput},
      {"a resize before the wait", [] { raise(SIGWINCH); }, Wake::kResize},
      {"a resize during the wait", resizeSoon, Wake::kResize},
      {"back from Ctrl-Z", [] { raise(SIGTSTP); }, Wake::kResume},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          setsid();
          int keyboard[2];
          if (pipe(keyboard) != 0) std::_Exit(98);
          dup2(keyboard[0], STDIN_FILENO);
          dup2(keyboard[1], STDERR_FILENO);  // say() types on the keyboard
          startChild(SIGTSTP);
          installResizeNote();
          c.before();
          const Wake wake = waitForInputOrSignal();
          std::_Exit(10 + static_cast<int>(wake));
        },
        testing::ExitedWithCode(10 + static_cast<int>(c.expected)), "");
  }
}

// The program may have its own stack for signals (a sanitizer does); then that one stays.
TEST(SignalStackDeathTest, OneIsProvidedUnlessTheProgramHasItsOwn) {
  static char ownStack[64 * 1024];
  struct Case {
    const char* name;
    bool own;
    const char* expected;
  };
  const Case cases[] = {
      {"none before", false, "^provided\n$"},
      {"the program's own", true, "^its own kept\n$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          stack_t before{};
          before.ss_flags = c.own ? 0 : SS_DISABLE;
          before.ss_sp = ownStack;
          before.ss_size = sizeof ownStack;
          sigaltstack(&before, nullptr);
          installRestoreHandlers();
          stack_t now{};
          sigaltstack(nullptr, &now);
          if ((now.ss_flags & SS_DISABLE) == 0) say(now.ss_sp == ownStack ? "its own kept\n" : "provided\n");
          std::_Exit(0);
        },
        testing::ExitedWithCode(0), c.expected);
  }
}

}  // namespace
}  // namespace console
