// Writing a frame whole: the rest of a write cut short and of one refused with EAGAIN is
// written once the terminal takes more; any other failure means it is gone.
#include "terminal/terminal_output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "console/backend.h"

namespace console {

void writeWhole(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(put));
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd terminal{fd, POLLOUT, 0};
      if (::poll(&terminal, 1, -1) >= 0 || errno == EINTR) continue;
    }
    throw InputClosed();
  }
}

}  // namespace console
