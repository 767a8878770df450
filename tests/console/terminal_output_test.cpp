// Frames written whole onto a terminal that takes them a part at a time or refuses for a
// while (non-blocking, its buffer full), and a terminal that is gone.
#include "console/terminal_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <thread>

#include "console/backend.h"

namespace console {
namespace {

// A pipe standing in for the terminal: small, and in non-blocking mode on the writing end.
struct SmallPipe {
  int read = -1;
  int write = -1;
  SmallPipe() {
    int ends[2];
    if (::pipe(ends) != 0) throw std::runtime_error("pipe failed");
    read = ends[0];
    write = ends[1];
    ::fcntl(write, F_SETPIPE_SZ, 4096);
    ::fcntl(write, F_SETFL, ::fcntl(write, F_GETFL) | O_NONBLOCK);
  }
  ~SmallPipe() {
    if (read >= 0) ::close(read);
    ::close(write);
  }
};

TEST(TerminalOutput, AFrameLargerThanTheTerminalTakesAtOnceArrivesWhole) {
  SmallPipe pipe;
  std::string frame;
  for (int i = 0; frame.size() < 200000; ++i) frame += "\x1b[" + std::to_string(i % 25 + 1) + ";1Hrow " + std::to_string(i);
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
  writeWhole(pipe.write, frame);
  ::close(pipe.write);
  pipe.write = ::open("/dev/null", O_WRONLY);
  reader.join();
  EXPECT_EQ(received.size(), frame.size());
  EXPECT_TRUE(received == frame) << "bytes lost, doubled or out of order";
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
