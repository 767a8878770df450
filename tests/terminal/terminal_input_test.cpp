// Terminal input as bytes and keys: the key sequences picked out of what arrives, and the
// wait for the rest of one cut short, over a pipe in place of the terminal.
#include "terminal/terminal_input.h"

#include <pthread.h>
#include <sys/time.h>
#include <unistd.h>

#include <csignal>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "console/backend.h"

namespace console {
namespace {

using namespace std::chrono_literals;

constexpr int kUp = 1;
constexpr int kDown = 2;
constexpr int kShort = 3;
constexpr int kLong = 4;
constexpr int kBackspace = 5;

const std::vector<KeySequence> kSequences = {
    {"\x1bOA", kUp}, {"\x1bOB", kDown}, {"\x1b[1", kShort}, {"\x1b[1~", kLong}, {"\x7f", kBackspace}, {"", 99},
    {"\x1bOA", 98},  // the same bytes again: the first key named for them is the one
};

TEST(KeySequences, TheLongestSequenceAtTheFrontIsOneKey) {
  using Kind = InputMatch::Kind;
  struct Case {
    const char* name;
    std::string pending;
    bool moreMayCome;
    Kind kind;
    int key;
    std::size_t length;
  };
  const Case cases[] = {
      {"a letter", "a", true, Kind::kByte, 0, 1},
      {"a whole sequence", "\x1bOA", true, Kind::kKey, kUp, 3},
      {"a sequence with more behind it", "\x1bOBx", true, Kind::kKey, kDown, 3},
      {"Esc, more may come", "\x1b", true, Kind::kIncomplete, 0, 1},
      {"Esc, nothing more comes", "\x1b", false, Kind::kByte, 0, 1},
      {"the start of one, more may come", "\x1bO", true, Kind::kIncomplete, 0, 2},
      {"the start of one, nothing more comes", "\x1bO", false, Kind::kByte, 0, 1},
      {"Esc and a letter no sequence goes on with", "\x1bx", true, Kind::kByte, 0, 1},
      {"a key that a longer one starts with, more may come", "\x1b[1", true, Kind::kIncomplete, 0, 3},
      {"a key that a longer one starts with, nothing more comes", "\x1b[1", false, Kind::kKey, kShort, 3},
      {"the longer one", "\x1b[1~", true, Kind::kKey, kLong, 4},
      {"the shorter one, then a byte the longer does not have", "\x1b[1x", true, Kind::kKey, kShort, 3},
      {"a one-byte sequence", "\x7f", true, Kind::kKey, kBackspace, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const InputMatch match = matchKeySequence(kSequences, c.pending, c.moreMayCome);
    EXPECT_EQ(match.kind, c.kind);
    if (c.kind == Kind::kKey) {
      EXPECT_EQ(match.key, c.key);
    }
    EXPECT_EQ(match.length, c.length);
  }
}

// The read end of a pipe as the terminal's input; the test writes the keys.
struct Pipe {
  int ends[2] = {-1, -1};
  Pipe() {
    if (pipe(ends) != 0) throw std::runtime_error("pipe failed");
  }
  ~Pipe() {
    for (int fd : ends) {
      if (fd >= 0) close(fd);
    }
  }
  void send(std::string_view bytes) const { ASSERT_EQ(write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
  void closeWriting() {
    close(ends[1]);
    ends[1] = -1;
  }
};

TerminalInputItem byte(unsigned char b) { return {false, b}; }
TerminalInputItem key(int code) { return {true, code}; }

std::vector<TerminalInputItem> everythingWaiting(TerminalInput& input) {
  std::vector<TerminalInputItem> out;
  while (auto item = input.next()) out.push_back(*item);
  return out;
}

TEST(TerminalInputReader, HandsOutBytesAndKeysAndNothingWhenNothingWaits) {
  Pipe pipe;
  TerminalInput input(pipe.ends[0], kSequences, 10ms);
  EXPECT_EQ(input.next(), std::nullopt) << "nothing waiting: no wait either";
  pipe.send("a\x1bOBb\x7f");
  const std::vector<TerminalInputItem> expected = {byte('a'), key(kDown), byte('b'), key(kBackspace)};
  EXPECT_EQ(everythingWaiting(input), expected);
}

// Esc, then the rest of a sequence: taken as one key when the rest comes within the
// wait, as Esc and the bytes after it when it comes too late or not at all.
TEST(TerminalInputReader, WaitsForTheRestOfASequenceOnlyAWhile) {
  {
    SCOPED_TRACE("the rest within the wait");
    Pipe pipe;
    TerminalInput input(pipe.ends[0], kSequences, 5s);
    pipe.send("\x1bO");
    std::thread rest([&] {
      std::this_thread::sleep_for(20ms);
      pipe.send("A");
    });
    const auto item = input.next();
    rest.join();
    EXPECT_EQ(item, key(kUp));
    EXPECT_EQ(input.next(), std::nullopt);
  }
  {
    SCOPED_TRACE("the rest in two pieces, a key of its own after the first");
    Pipe pipe;
    TerminalInput input(pipe.ends[0], kSequences, 5s);
    pipe.send("\x1b[");
    std::thread rest([&] {
      std::this_thread::sleep_for(20ms);
      pipe.send("1");
      std::this_thread::sleep_for(20ms);
      pipe.send("~");
    });
    const auto item = input.next();
    rest.join();
    EXPECT_EQ(item, key(kLong));
  }
  {
    SCOPED_TRACE("nothing more comes");
    Pipe pipe;
    TerminalInput input(pipe.ends[0], kSequences, 20ms);
    pipe.send("\x1bO");
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(input.next(), byte(0x1b));
    EXPECT_GE(std::chrono::steady_clock::now() - started, 20ms) << "Esc only after the wait";
    EXPECT_EQ(input.next(), byte('O'));
    EXPECT_EQ(input.next(), std::nullopt);
  }
}

extern "C" void noteAlarm(int) {}

// A signal in the middle of the wait (a resize while an arrow key's bytes arrive) does
// not take the sequence apart.
TEST(TerminalInputReader, ASignalDuringTheWaitForTheRestKeepsWaiting) {
  struct sigaction alarm {};
  alarm.sa_handler = noteAlarm;  // no SA_RESTART: poll is interrupted
  sigemptyset(&alarm.sa_mask);
  struct sigaction previous {};
  ASSERT_EQ(sigaction(SIGALRM, &alarm, &previous), 0);
  Pipe pipe;
  TerminalInput input(pipe.ends[0], kSequences, 5s);
  pipe.send("\x1bO");
  // The signal goes to the reading thread: the other one is started with it blocked.
  sigset_t alarmOnly;
  sigemptyset(&alarmOnly);
  sigaddset(&alarmOnly, SIGALRM);
  sigset_t mask;
  pthread_sigmask(SIG_BLOCK, &alarmOnly, &mask);
  std::thread rest([&] {
    std::this_thread::sleep_for(100ms);
    pipe.send("A");
  });
  pthread_sigmask(SIG_SETMASK, &mask, nullptr);
  itimerval soon{};
  soon.it_value.tv_usec = 10'000;
  ASSERT_EQ(setitimer(ITIMER_REAL, &soon, nullptr), 0);
  const auto item = input.next();
  rest.join();
  sigaction(SIGALRM, &previous, nullptr);
  EXPECT_EQ(item, key(kUp));
  EXPECT_EQ(input.next(), std::nullopt) << "and the next look finds nothing, at once";
}

TEST(TerminalInputReader, TheEndOfTheInputClosesIt) {
  Pipe pipe;
  TerminalInput input(pipe.ends[0], kSequences, 10ms);
  pipe.send("x");
  pipe.closeWriting();
  EXPECT_EQ(input.next(), byte('x')) << "what came before the end is still read";
  EXPECT_THROW(input.next(), InputClosed);
}

}  // namespace
}  // namespace console
