// The console services every screen draws and reads through: print position, colour,
// text, numbers and numeric templates on the virtual screen; single characters, whole
// keystrokes and typed lines from the keyboard. Screens never see the terminal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/backend.h"
#include "console/keys.h"
#include "console/screen.h"

namespace console {

class Console {
 public:
  explicit Console(Backend& backend) : backend_(backend) {}

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  // Screen services. Text is code-page-437 bytes; lineEnd adds a line end after it.
  void clearScreen();
  void locate(int row, int column);
  void setColor(int foreground, int background);
  void printText(std::string_view text, bool lineEnd = false);
  void printNumber(std::int32_t value, bool lineEnd = false);
  void printUsing(std::string_view pattern, double value, bool lineEnd = false);
  void lineEnd();
  // Moves right with blanks to the column; past it, ends the line first.
  void tabTo(int column);
  // Moves right with blanks to the next 14-column print zone (1, 15, 29, 43, 57, 71).
  void nextZone();
  // Blanks rows 25 down to 26 - n in the current colours; the caller then locates.
  void clearBottomRows(int n);

  // Keyboard services. readChar delivers an extended key as two characters on two
  // calls: code 0, then the scan code.
  std::uint8_t readChar();
  // The scan code readChar holds back after giving an extended key's code 0; nullopt
  // when it holds none.
  std::optional<std::uint8_t> heldScanCode() const { return pendingChar_; }
  // One whole keystroke; a second character left over by readChar counts as a key.
  KeyCode waitForKey();
  // Prints the prompt and "? ", reads a line with echo and gives the number typed.
  // Enter alone, or Esc at any point, gives nothing: the user chose no number, and no
  // command may take that for 0. Anything else gets "Redo from start" and the prompt
  // again.
  std::optional<std::int16_t> promptNumber(std::string_view promptText);
  // As promptNumber, but the trimmed line itself, empty or not; Esc at any point gives
  // nothing, so the command changes nothing.
  std::optional<std::string> promptText(std::string_view promptText);

  // Shows the screen without waiting, so a final message is on the terminal.
  void present() { backend_.present(screen_); }

 private:
  std::optional<std::string> readLine();

  Backend& backend_;
  Screen screen_;
  std::optional<std::uint8_t> pendingChar_;
};

// The text of a typed line as a number: nullopt with overflow clear when it is not a
// whole number, nullopt with overflow set when it is one outside -32768..32767.
struct ParsedNumber {
  std::optional<std::int16_t> value;
  bool overflow = false;
};
ParsedNumber parseTypedNumber(std::string_view line);

// Upper-cases "a" to "z" and nothing else.
std::uint8_t toUpper(std::uint8_t ch);
std::string toUpper(std::string_view text);

// The text without the blanks before and after it.
std::string_view trimmedBlanks(std::string_view text);
// The text cut to width characters or filled with blanks up to it: a field of a row.
std::string fitted(std::string_view text, int width);
// A name too long for its room, cut to "..." and its end, the part that tells two
// files apart; at most room characters.
std::string shortenedFromLeft(std::string_view name, std::size_t room);

}  // namespace console
