// Terminal input read as bytes and keys: the byte sequences a terminal's keys send
// (its terminfo entry's and a few common others) picked out of what it sends, the way
// curses's keypad mode picks them out, with a short wait for the rest of one cut short.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace console {

// The bytes one key sends, and the key code it stands for (a curses KEY_ value; a code
// no table knows stands for a key that is no keystroke here, taken whole and dropped).
struct KeySequence {
  std::string bytes;
  int key = 0;
};

// What the input at the front of the pending bytes is.
struct InputMatch {
  enum class Kind {
    kByte,        // the first byte, on its own
    kKey,         // a key sequence of `length` bytes
    kIncomplete,  // the start of a key sequence whose rest may still come
  };
  Kind kind = Kind::kByte;
  int key = 0;
  std::size_t length = 1;
};

// The longest sequence the pending bytes start with is a key. While more may come,
// pending bytes that could still grow into a longer sequence are incomplete. Empty
// sequences count for nothing.
InputMatch matchKeySequence(const std::vector<KeySequence>& sequences, std::string_view pending, bool moreMayCome);

// One unit of input: a byte, or a key code.
struct TerminalInputItem {
  bool isKey = false;
  int value = 0;  // the byte, or the key code
  bool operator==(const TerminalInputItem&) const = default;
};

// Reads a terminal's input (a file descriptor) and hands it out byte by byte, with the
// key sequences as one key each. After a byte that starts a sequence, the rest is
// waited for up to `rest` a byte: a lone Esc is Esc only once that has passed.
class TerminalInput {
 public:
  TerminalInput(int fd, std::vector<KeySequence> sequences,
                std::chrono::milliseconds rest = std::chrono::milliseconds(25));

  // The next byte or key of what has arrived, without waiting for more input than the
  // rest of a sequence; empty when nothing is waiting. Throws InputClosed at the end
  // of the input (the terminal hung up).
  std::optional<TerminalInputItem> next();
  // Takes in what is waiting, if anything. Throws InputClosed at the end of the input.
  void readWaiting() { readWithin(0); }

 private:
  bool readWithin(int milliseconds);

  int fd_;
  std::vector<KeySequence> sequences_;
  int restMilliseconds_;
  std::string pending_;
};

}  // namespace console
