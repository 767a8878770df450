// Frames written whole onto a terminal that takes them a part at a time or refuses for a
// while (non-blocking, its buffer full), and a terminal that is gone.
#include "terminal/terminal_output.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "console/backend.h"

namespace console {
namespace {

// A pipe standing in for the terminal: small, and (unless asked otherwise) in
// non-blocking mode on the writing end.
struct SmallPipe {
  int read = -1;
  int write = -1;
  explicit SmallPipe(bool nonBlocking = true) {
    int ends[2];
    if (::pipe(ends) != 0) throw std::runtime_error("pipe failed");
    read = ends[0];
    write = ends[1];
    ::fcntl(write, F_SETPIPE_SZ, 4096);
    if (nonBlocking) ::fcntl(write, F_SETFL, ::fcntl(write, F_GETFL) | O_NONBLOCK);
  }
  std::size_t capacity() const { return static_cast<std::size_t>(::fcntl(write, F_GETPIPE_SZ)); }
  ~SmallPipe() {
    if (read >= 0) ::close(read);
    ::close(write);
  }
};

struct SizeCase {
  const char* name;
  std::function<std::size_t(std::size_t)> size;  // of the frame, from what the terminal takes at once
};

TEST(TerminalOutput, AFrameLargerThanTheTerminalTakesAtOnceArrivesWhole) {
  const std::vector<SizeCase> cases = {
      {"many times what it takes", [](std::size_t) { return std::size_t{200000}; }},
      // The first write takes a full pipe; the one after it a single byte.
      {"one byte more than it takes", [](std::size_t taken) { return taken + 1; }},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    SmallPipe pipe;
    const std::size_t size = c.size(pipe.capacity());
    std::string frame;
    for (int i = 0; frame.size() < size; ++i) frame += "\x1b[" + std::to_string(i % 25 + 1) + ";1Hrow " + std::to_string(i);
    frame.resize(size);
    std::string received;
    std::thread reader([&] {
      char buffer[1000];  // slower than the writer: it meets EAGAIN and short writes
      for (;;) {
        const ssize_t got = ::read(pipe.read, buffer, sizeof buffer);
        if (got <= 0) break;
        received.append(buffer, static_cast<std::size_t>(got));
        std::this_thread::yield();
      }
    });
    EXPECT_NO_THROW(writeWhole(pipe.write, frame));
    ::close(pipe.write);
    pipe.write = ::open("/dev/null", O_WRONLY);
    reader.join();
    EXPECT_EQ(received.size(), frame.size());
    EXPECT_TRUE(received == frame) << "bytes lost, doubled or out of order";
  }
}

volatile std::sig_atomic_t gSignalled = 0;
extern "C" void noteSignal(int) { gSignalled = 1; }

// Whether the thread waits in one of these system calls now.
bool waitsIn(pid_t thread, const std::vector<long>& calls) {
  std::ifstream file("/proc/self/task/" + std::to_string(thread) + "/syscall");
  long call = -1;
  if (!(file >> call)) return false;  // "running"
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

struct SignalCase {
  const char* name;
  bool nonBlocking;
  std::vector<long> calls;  // where the writer waits
};

// A signal (a resize, a stop and continue) cuts a wait short with EINTR where its
// handler does not ask for a restart, as poll always does: the frame is still written.
TEST(TerminalOutput, ASignalDuringTheWaitIsWaitedOut) {
  if (!std::ifstream("/proc/self/syscall")) GTEST_SKIP() << "no /proc/self/syscall to tell when the writer waits";
  const std::vector<SignalCase> cases = {
      {"waiting in the write for room", false, {SYS_write}},
      {"waiting for a terminal that refused to take more",
       true,
       {
#ifdef SYS_poll
           SYS_poll,
#endif
           SYS_ppoll}},
  };
  struct sigaction note {};
  note.sa_handler = noteSignal;
  sigemptyset(&note.sa_mask);
  struct sigaction previous {};
  ::sigaction(SIGUSR1, &note, &previous);
  for (const SignalCase& c : cases) {
    SCOPED_TRACE(c.name);
    SmallPipe pipe(c.nonBlocking);
    const std::string full(pipe.capacity(), 'f');
    ASSERT_EQ(::write(pipe.write, full.data(), full.size()), static_cast<ssize_t>(full.size()));
    gSignalled = 0;
    std::atomic<pid_t> thread{0};
    std::atomic<bool> threw{false};
    std::atomic<bool> done{false};
    std::thread writer([&] {
      thread = ::gettid();
      try {
        writeWhole(pipe.write, "a frame");
      } catch (const InputClosed&) {
        threw = true;
      }
      done = true;
    });
    while (!done && (thread == 0 || !waitsIn(thread, c.calls))) std::this_thread::yield();
    if (!done) {
      ::pthread_kill(writer.native_handle(), SIGUSR1);
      while (gSignalled == 0) std::this_thread::yield();
    }
    // The handler has run, so the wait was cut short before there was room.
    std::string received(full.size(), '\0');
    for (std::size_t got = 0; got < received.size();) {
      const ssize_t part = ::read(pipe.read, &received[got], received.size() - got);
      if (part <= 0) break;
      got += static_cast<std::size_t>(part);
    }
    writer.join();
    ::fcntl(pipe.read, F_SETFL, ::fcntl(pipe.read, F_GETFL) | O_NONBLOCK);
    char rest[100];
    const ssize_t more = ::read(pipe.read, rest, sizeof rest);
    if (more > 0) received.append(rest, static_cast<std::size_t>(more));
    EXPECT_FALSE(threw);
    EXPECT_EQ(received.substr(full.size()), "a frame") << "after what filled the terminal";
  }
  ::sigaction(SIGUSR1, &previous, nullptr);
}

TEST(TerminalOutput, ATerminalThatIsGoneEndsTheInput) {
  SmallPipe pipe;
  ::close(pipe.read);
  pipe.read = -1;
  const auto previous = std::signal(SIGPIPE, SIG_IGN);  // the write says EPIPE instead
  EXPECT_THROW(writeWhole(pipe.write, "a frame"), InputClosed);
  std::signal(SIGPIPE, previous);
}

}  // namespace
}  // namespace console
