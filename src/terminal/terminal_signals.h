// The signals around the terminal: giving it back on every way out (fatal signals, exit,
// std::terminate) and over Ctrl-Z, and the resize and resume notes the key wait reads.
#pragma once

#include <signal.h>
#include <termios.h>

#include <optional>
#include <string_view>

namespace console {

// Remembers the line settings the terminal has now, as the user's shell left them: what
// every way out puts back. Called before the editor changes them. Gives them, or nothing
// when they cannot be read.
std::optional<termios> rememberShellMode();

// From now on every way out gives the terminal back with these bytes (leaving the
// alternate screen, the cursor shown, the keypad and colours as they were) and the
// remembered line settings. Called again when they change (a new size).
void armTerminalRestore(std::string_view restoreBytes);
// The ways out leave the terminal alone from now on.
void disarmTerminalRestore();
// Gives the terminal back now, as the ways out do (the ordinary end of the program),
// and disarms them; nothing when they are not armed.
void restoreTerminal();

// Handlers for every signal that ends the program, for Ctrl-Z, for exit() and for
// std::terminate.
void installRestoreHandlers();
void removeRestoreHandlers();

// Notes SIGWINCH for the key wait, and calls on to the handler that was there before.
void installResizeNote();
void removeResizeNote();

// True once after the program came back from Ctrl-Z with the terminal given back: the
// key loop then takes it again and repaints.
bool takeResumeNote();

// Ctrl-Z held back while it lives: stopped in the middle of a frame, the rest of it would
// land on the shell's screen after fg.
class SuspendHeldBack {
 public:
  SuspendHeldBack();
  ~SuspendHeldBack();
  SuspendHeldBack(const SuspendHeldBack&) = delete;
  SuspendHeldBack& operator=(const SuspendHeldBack&) = delete;

 private:
  sigset_t before_;
};

enum class Wake { kInput, kResize, kResume };

// Blocks until the keyboard has something to read (or has hung up, which the read then
// tells), the terminal has been resized, or the program is back from Ctrl-Z.
Wake waitForInputOrSignal();

}  // namespace console
