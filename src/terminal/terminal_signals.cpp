// Signal handlers that only do what is async-signal-safe: the terminal is given back
// with write() and tcsetattr() from bytes prepared beforehand, and whatever needs more
// afterwards (the terminal taken again and the repaint after Ctrl-Z) is left to the key
// loop.
#include "terminal/terminal_signals.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string_view>

#include "console/save_standing.h"

namespace console {

namespace {

// ---- Giving the terminal back ------------------------------------------------------

// One terminal per process; the handlers read these, so they are set up beforehand and
// only read there.
char gRestoreBytes[512];
volatile std::sig_atomic_t gRestoreLength = 0;
volatile std::sig_atomic_t gRestoreArmed = 0;
termios gShellMode{};
bool gShellModeKnown = false;

// write() until all is out. The terminal may be in non-blocking mode (another program
// on it set that) or slow; a handler may not wait for it forever.
void writeFromHandler(const char* bytes, std::size_t length) {
  int patience = 50;
  while (length > 0) {
    const ssize_t put = ::write(STDOUT_FILENO, bytes, length);
    if (put > 0) {
      bytes += put;
      length -= static_cast<std::size_t>(put);
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && errno == EAGAIN && --patience > 0) {
      pollfd terminal{STDOUT_FILENO, POLLOUT, 0};
      ::poll(&terminal, 1, 20);
      continue;
    }
    return;  // the terminal is gone
  }
}

void writeToStderrFromHandler(std::string_view text) {
  if (::write(STDERR_FILENO, text.data(), text.size()) < 0) {
    // nowhere left to say it
  }
}

// Async-signal-safe: only write(), poll() and tcsetattr().
void restoreTerminalNow() {
  if (!gRestoreArmed) return;
  gRestoreArmed = 0;
  const int savedErrno = errno;
  writeFromHandler(gRestoreBytes, static_cast<std::size_t>(gRestoreLength));
  if (gShellModeKnown) tcsetattr(STDOUT_FILENO, TCSANOW, &gShellMode);
  errno = savedErrno;
}

// ---- The signals that end the program ----------------------------------------------

// Every signal whose default action ends the program, with the start of the line it
// leaves on the restored terminal; the line ends with where the save stood, so that the
// user knows what went with the edits in memory. SIGXFSZ is not among them: the program
// ignores it, so that a file-size limit fails the write.
struct FatalSignal {
  int sig;
  const char* farewell;
};
const FatalSignal kFatalSignals[] = {
    {SIGINT, "v7edit: interrupted (Ctrl-C)"},
    {SIGTERM, "v7edit: terminated"},
    {SIGHUP, "v7edit: the terminal hung up"},
    {SIGQUIT, "v7edit: quit (Ctrl-\\)"},
    {SIGPIPE, "v7edit: ended by SIGPIPE"},
    {SIGUSR1, "v7edit: ended by SIGUSR1"},
    {SIGUSR2, "v7edit: ended by SIGUSR2"},
    {SIGALRM, "v7edit: ended by SIGALRM"},
    {SIGVTALRM, "v7edit: ended by SIGVTALRM"},
    {SIGPROF, "v7edit: ended by SIGPROF"},
    {SIGXCPU, "v7edit: out of processor time (SIGXCPU)"},
    {SIGIO, "v7edit: ended by SIGIO"},
    {SIGPWR, "v7edit: ended by SIGPWR"},
    {SIGSTKFLT, "v7edit: ended by SIGSTKFLT"},
    {SIGSYS, "v7edit: crashed (SIGSYS)"},
    {SIGTRAP, "v7edit: crashed (SIGTRAP)"},
    {SIGABRT, "v7edit: crashed (SIGABRT)"},
    {SIGSEGV, "v7edit: crashed (SIGSEGV)"},
    {SIGBUS, "v7edit: crashed (SIGBUS)"},
    {SIGFPE, "v7edit: crashed (SIGFPE)"},
    {SIGILL, "v7edit: crashed (SIGILL)"},
};
// The real-time signals end the program too; they have no name to give.
const char* const kOtherFarewell = "v7edit: ended by a signal";

// A fault the processor raises again when the handler returns: the faulting instruction
// runs again, now under the action that was there before (the default, or a sanitizer's
// handler, which then sees the real fault).
bool isRepeatingFault(int sig, const siginfo_t* info) {
  const bool fault = sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL;
  return fault && info != nullptr && info->si_code > 0;
}

struct sigaction gPreviousActions[NSIG];
bool gHandlerInstalled[NSIG] = {};

const char* farewellFor(int sig) {
  for (const FatalSignal& row : kFatalSignals) {
    if (row.sig == sig) return row.farewell;
  }
  return kOtherFarewell;
}

extern "C" void restoreAndReraise(int sig, siginfo_t* info, void*) {
  restoreTerminalNow();
  // One write, so that nothing else on the terminal lands inside the line.
  char line[1280];
  std::size_t length = 0;
  for (const char* part : {farewellFor(sig), "; ", saveStandingNote(), "\n"}) {
    const std::size_t room = sizeof line - length;
    const std::size_t size = std::min(std::strlen(part), room);
    std::memcpy(line + length, part, size);
    length += size;
  }
  writeToStderrFromHandler(std::string_view(line, length));
  // The signal takes its course as if the editor had never caught it: the previous
  // action back, then the signal again (held until this handler returns).
  sigaction(sig, &gPreviousActions[sig], nullptr);
  if (!isRepeatingFault(sig, info)) raise(sig);
}

// ---- Ctrl-Z ------------------------------------------------------------------------

volatile std::sig_atomic_t gResumed = 0;

// Ctrl-Z: give the terminal back, stop, and note the resume for the key loop. A repaint
// from inside the signal might land in the middle of an allocation.
extern "C" void suspendAndResume(int sig) {
  const int savedErrno = errno;
  const bool active = gRestoreArmed != 0;
  restoreTerminalNow();

  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours {};
  sigaction(sig, &stop, &ours);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(sig);  // stopped here until the shell continues us
  sigaction(sig, &ours, nullptr);

  if (active) {
    gRestoreArmed = 1;  // the key loop takes the terminal again; until then it is still ours to give back
    gResumed = 1;
  }
  errno = savedErrno;
}

// ---- exit() and std::terminate -----------------------------------------------------

std::terminate_handler gPreviousTerminate = nullptr;

extern "C" void restoreAtExit() { restoreTerminalNow(); }

[[noreturn]] void restoreAndTerminate() {
  restoreTerminalNow();
  if (gPreviousTerminate != nullptr) gPreviousTerminate();
  std::abort();
}

// Room to run the handler on when the stack itself has overflowed (SIGSEGV).
alignas(16) char gSignalStack[64 * 1024];

void provideSignalStack() {
  stack_t current{};
  if (sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0) return;  // one is there
  stack_t ours{};
  ours.ss_sp = gSignalStack;
  ours.ss_size = sizeof gSignalStack;
  sigaltstack(&ours, nullptr);
}

// Called with every signal blocked, so that none arrives between the two steps.
void install(int sig, struct sigaction action) {
  // One call sets ours and reads the one before: a system call for each of some eighty
  // signals is a part of start-up one can measure.
  if (sigaction(sig, &action, &gPreviousActions[sig]) != 0) return;
  gHandlerInstalled[sig] = true;
  // A signal the user's shell told us to ignore (nohup, no job control) stays ignored.
  if (gPreviousActions[sig].sa_handler == SIG_IGN) {
    sigaction(sig, &gPreviousActions[sig], nullptr);
    gHandlerInstalled[sig] = false;
  }
}

// ---- Resizes that land while a key is being read -----------------------------------

// The key wait lets SIGWINCH through only inside the wait, and the handler notes it, so
// that none is missed: one noticed only at the next key would leave the screen as it
// was (or saying it is too small) until the user types.
volatile std::sig_atomic_t gResizeSignalled = 0;
struct sigaction gPreviousResizeAction {};
bool gResizeNoteInstalled = false;

extern "C" void noteResize(int sig) {
  gResizeSignalled = 1;
  const auto previous = gPreviousResizeAction.sa_handler;
  if ((gPreviousResizeAction.sa_flags & SA_SIGINFO) == 0 && previous != SIG_DFL && previous != SIG_IGN &&
      previous != nullptr) {
    previous(sig);
  }
}

}  // namespace

std::optional<termios> rememberShellMode() {
  gShellModeKnown = tcgetattr(STDOUT_FILENO, &gShellMode) == 0;
  return gShellModeKnown ? std::optional(gShellMode) : std::nullopt;
}

void armTerminalRestore(std::string_view restoreBytes) {
  gRestoreArmed = 0;
  gRestoreLength = 0;
  const std::size_t length = std::min(restoreBytes.size(), sizeof gRestoreBytes);
  std::memcpy(gRestoreBytes, restoreBytes.data(), length);
  gRestoreLength = static_cast<std::sig_atomic_t>(length);
  gRestoreArmed = 1;
}

void disarmTerminalRestore() { gRestoreArmed = 0; }

void restoreTerminal() { restoreTerminalNow(); }

void installRestoreHandlers() {
  static bool atExitRegistered = false;
  if (!atExitRegistered) atExitRegistered = std::atexit(restoreAtExit) == 0;
  gPreviousTerminate = std::set_terminate(restoreAndTerminate);
  provideSignalStack();

  struct sigaction fatal {};
  fatal.sa_sigaction = restoreAndReraise;
  sigfillset(&fatal.sa_mask);  // one farewell, not two interleaved
  fatal.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  for (const FatalSignal& row : kFatalSignals) install(row.sig, fatal);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) install(sig, fatal);

  struct sigaction suspend {};
  suspend.sa_handler = suspendAndResume;
  sigemptyset(&suspend.sa_mask);
  suspend.sa_flags = SA_RESTART;
  install(SIGTSTP, suspend);
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

void removeRestoreHandlers() {
  for (int sig = 1; sig < NSIG; ++sig) {
    if (gHandlerInstalled[sig]) sigaction(sig, &gPreviousActions[sig], nullptr);
    gHandlerInstalled[sig] = false;
  }
  std::set_terminate(gPreviousTerminate);
  gPreviousTerminate = nullptr;
}

void installResizeNote() {
  struct sigaction ours {};
  ours.sa_handler = noteResize;
  sigemptyset(&ours.sa_mask);
  ours.sa_flags = SA_RESTART;
  gResizeNoteInstalled = sigaction(SIGWINCH, &ours, &gPreviousResizeAction) == 0;
}

void removeResizeNote() {
  if (gResizeNoteInstalled) sigaction(SIGWINCH, &gPreviousResizeAction, nullptr);
  gResizeNoteInstalled = false;
}

bool takeResumeNote() {
  if (!gResumed) return false;
  gResumed = 0;
  return true;
}

SuspendHeldBack::SuspendHeldBack() {
  sigset_t suspend;
  sigemptyset(&suspend);
  sigaddset(&suspend, SIGTSTP);
  sigprocmask(SIG_BLOCK, &suspend, &before_);
}

SuspendHeldBack::~SuspendHeldBack() { sigprocmask(SIG_SETMASK, &before_, nullptr); }

Wake waitForInputOrSignal() {
  // Held back outside the wait, so that one landing between the check and the wait
  // ends the wait instead of being missed.
  sigset_t noted;
  sigemptyset(&noted);
  sigaddset(&noted, SIGWINCH);
  sigaddset(&noted, SIGTSTP);
  sigset_t outside;
  sigprocmask(SIG_BLOCK, &noted, &outside);
  sigset_t inside = outside;
  sigdelset(&inside, SIGWINCH);
  sigdelset(&inside, SIGTSTP);
  Wake wake = Wake::kInput;
  for (;;) {
    if (gResumed) {
      wake = Wake::kResume;
      break;
    }
    if (gResizeSignalled) {
      gResizeSignalled = 0;
      wake = Wake::kResize;
      break;
    }
    pollfd keyboard{STDIN_FILENO, POLLIN, 0};
    const int ready = ppoll(&keyboard, 1, nullptr, &inside);
    if (ready > 0 || (ready < 0 && errno != EINTR)) break;
  }
  sigprocmask(SIG_SETMASK, &outside, nullptr);
  return wake;
}

}  // namespace console
