// The frame writer against libvterm: a screen shown and a run of screens wanted (code
// page 437 characters, the 16 colours, the cursor anywhere), each frame's bytes fed to
// the emulator, which must then hold exactly the screen wanted; on ANSI terminals with
// 256 and 8 colours and on terminals without colour.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "console/screen.h"
#include "support/emulated_screen.h"
#include "terminal/frame_writer.h"
#include "terminal/terminal_setup.h"

namespace {

using console::FrameWriter;
using console::Screen;
using console::TerminalStrings;

const char* const kTerminals[] = {"xterm-256color", "xterm",      "linux", "screen", "tmux-256color",
                                  "rxvt-unicode-256color", "vt100", "xterm-mono"};
constexpr std::size_t kTerminalCount = sizeof kTerminals / sizeof kTerminals[0];

const std::vector<TerminalStrings>& terminals() {
  static const std::vector<TerminalStrings> loaded = [] {
    std::vector<TerminalStrings> out;
    for (const char* name : kTerminals) {
      const auto strings = console::terminalStringsNamed(name);
      if (!strings) {
        std::fprintf(stderr, "no terminfo entry for %s\n", name);
        std::abort();
      }
      out.push_back(*strings);
    }
    return out;
  }();
  return loaded;
}

// The fuzzer's bytes, read one at a time; zeros once they run out.
struct Input {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool more() const { return at < size; }
  std::uint8_t next() { return at < size ? data[at++] : 0; }
  int position() { return (next() << 8 | next()) % (console::kRows * console::kColumns); }
};

void expectShown(const test_support::EmulatedScreen& emulator, const Screen& wanted, const TerminalStrings& t,
                 const char* name) {
  const std::string difference = emulator.differenceFrom(wanted, t.colors);
  if (difference.empty()) return;
  std::fprintf(stderr, "%s (%d colours) does not show the screen wanted:\n%s", name, t.colors, difference.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in{data, size};
  const std::size_t which = in.next() % kTerminalCount;
  const TerminalStrings& strings = terminals()[which];
  const char* name = kTerminals[which];

  test_support::EmulatedScreen emulator;
  FrameWriter writer(strings);
  Screen shown;
  shown.clear();
  emulator.feed(writer.frame(nullptr, shown));
  expectShown(emulator, shown, strings, name);

  Screen wanted = shown;
  std::optional<bool> fresh;  // the next frame as a full one: after the writer forgot, or after clearing
  while (in.more()) {
    switch (in.next() % 6) {
      case 0: {  // a run of cells in one colour, the characters counting up
        const int start = in.position();
        const std::uint8_t ch = in.next();
        const std::uint8_t colour = in.next();
        const int length = in.next() % 100 + 1;
        for (int i = 0; i < length && start + i < console::kRows * console::kColumns; ++i) {
          wanted.setColor(colour & 0x0F, colour >> 4);
          wanted.setPosition((start + i) / console::kColumns + 1, (start + i) % console::kColumns + 1);
          wanted.put(static_cast<std::uint8_t>(ch + (in.next() & 1 ? i : 0)));
        }
        break;
      }
      case 1: {  // the cursor anywhere, past the last column too
        const int row = in.next() % console::kRows + 1;
        const int column = in.next() % (console::kColumns + 1) + 1;
        wanted.setPosition(row, column);
        break;
      }
      case 2: {
        const std::uint8_t colour = in.next();
        wanted.setColor(colour & 0x0F, colour >> 4);
        wanted.clear();
        break;
      }
      case 3:  // the terminal drawn over by another program, as curses does after a resize
        writer.forget();
        emulator.feed("\x1b[1;4;7;35;42mdrawn over\x1b[3;5H");
        fresh = true;
        break;
      case 4:  // cleared for curses's own message
        emulator.feed(writer.clearing());
        fresh = true;
        break;
      default:  // the frame
        emulator.feed(writer.frame(fresh ? nullptr : &shown, wanted));
        expectShown(emulator, wanted, strings, name);
        shown = wanted;
        fresh.reset();
        break;
    }
  }
  emulator.feed(writer.frame(fresh ? nullptr : &shown, wanted));
  expectShown(emulator, wanted, strings, name);
  return 0;
}
