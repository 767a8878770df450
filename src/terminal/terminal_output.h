// Frames onto the terminal: written whole, waited for where the terminal takes them only
// a part at a time, and a terminal that is gone told from one that is only full.
#pragma once

#include <string_view>

namespace console {

// Writes every byte to fd, in order. A terminal in non-blocking mode (another program on
// it may have set that) refuses with EAGAIN while its buffer is full, and any write may
// take only a part: both are waited out. Throws InputClosed when the terminal is gone
// (hung up, closed), as a key read then would.
void writeWhole(int fd, std::string_view bytes);

}  // namespace console
