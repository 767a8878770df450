// Terminal input read as bytes and keys: poll() and read() on the terminal, the key
// sequences matched at the front of what has arrived.
#include "terminal/terminal_input.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "console/backend.h"

namespace console {

InputMatch matchKeySequence(const std::vector<KeySequence>& sequences, std::string_view pending, bool moreMayCome) {
  InputMatch match;
  std::size_t longest = 0;
  for (const KeySequence& sequence : sequences) {
    const std::string_view bytes = sequence.bytes;
    if (moreMayCome && bytes.size() > pending.size() && bytes.starts_with(pending)) {
      return {InputMatch::Kind::kIncomplete, 0, pending.size()};
    }
    if (bytes.size() > longest && pending.starts_with(bytes)) {
      longest = bytes.size();
      match = {InputMatch::Kind::kKey, sequence.key, bytes.size()};
    }
  }
  return match;
}

TerminalInput::TerminalInput(int fd, std::vector<KeySequence> sequences, std::chrono::milliseconds rest)
    : fd_(fd), sequences_(std::move(sequences)), restMilliseconds_(static_cast<int>(rest.count())) {}

std::optional<TerminalInputItem> TerminalInput::next() {
  if (pending_.empty()) readWaiting();
  if (pending_.empty()) return std::nullopt;
  InputMatch match = matchKeySequence(sequences_, pending_, true);
  while (match.kind == InputMatch::Kind::kIncomplete) {
    const bool more = readWithin(restMilliseconds_);
    match = matchKeySequence(sequences_, pending_, more);
  }
  TerminalInputItem item;
  if (match.kind == InputMatch::Kind::kKey) {
    item = {true, match.key};
  } else {
    item = {false, static_cast<unsigned char>(pending_[0])};
  }
  pending_.erase(0, match.length);
  return item;
}

bool TerminalInput::readWithin(int milliseconds) {
  // A signal (a resize, say) does not end the wait: the rest of a key sequence that
  // comes after it would be taken for Esc and letters.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  pollfd terminal{fd_, POLLIN, 0};
  int ready = 0;
  do {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    ready = ::poll(&terminal, 1, static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
  } while (ready < 0 && errno == EINTR);
  if (ready == 0) return false;  // nothing within the time
  if (ready < 0) throw InputClosed();
  char bytes[256];
  ssize_t got = 0;
  do {
    got = ::read(fd_, bytes, sizeof bytes);
  } while (got < 0 && errno == EINTR);
  if (got > 0) {
    pending_.append(bytes, static_cast<std::size_t>(got));
    return true;
  }
  // Non-blocking input: another program on the terminal may have set that.
  if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
  throw InputClosed();  // end of input or a terminal that is gone
}

}  // namespace console
