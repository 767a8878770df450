/*
 * Carries out printing, keyboard reading and typed prompts on one virtual screen. Printing changes
 * only screen_; the backend is handed the result when a key has to be waited for, so everything
 * drawn before a read appears together. The prompts rest on readLine, which echoes what readChar
 * delivers, and parseTypedNumber then judges a typed number. An extended key is split over two
 * readChar calls through pendingChar_, which waitForKey also empties.
 */
#include "console/console.h"

#include <algorithm>
#include <charconv>

#include "console/number_format.h"

namespace console {

namespace {
constexpr int kZoneWidth = 14;
}

std::uint8_t toUpper(std::uint8_t ch) {
  return ch >= 'a' && ch <= 'z' ? static_cast<std::uint8_t>(ch - 'a' + 'A') : ch;
}

std::string toUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(toUpper(static_cast<std::uint8_t>(c)));
  return upper;
}

std::string_view trimmedBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  // A character other than a blank was found above, so the search from the end succeeds too. The
  // result is a view into the caller's text and lasts no longer than that.
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string fitted(std::string_view text, int width) {
  const auto length = static_cast<std::size_t>(std::max(width, 0));
  std::string field(text.substr(0, length));
  field.resize(length, ' ');
  return field;
}

// With room 8, "CASTLE.DBS" keeps its last 5 characters and becomes "...E.DBS".
std::string shortenedFromLeft(std::string_view name, std::size_t room) {
  constexpr std::string_view kMark = "...";
  if (name.size() <= room) return std::string(name);
  // With no space for the mark and a character after it, the bare end of the name is given; below
  // 3 the subtraction in the next line would wrap round.
  if (room <= kMark.size()) return std::string(name.substr(name.size() - room));
  return std::string(kMark) + std::string(name.substr(name.size() - (room - kMark.size())));
}

void Console::clearScreen() { screen_.clear(); }

void Console::locate(int row, int column) { screen_.setPosition(row, column); }

void Console::setColor(int foreground, int background) {
  screen_.setColor(static_cast<std::uint8_t>(foreground), static_cast<std::uint8_t>(background));
}

void Console::printText(std::string_view text, bool lineEnd) {
  for (char c : text) screen_.put(static_cast<std::uint8_t>(c));
  if (lineEnd) screen_.lineEnd();
}

void Console::printNumber(std::int32_t value, bool lineEnd) {
  printText(formatNumber(value), lineEnd);
}

void Console::printUsing(std::string_view pattern, double value, bool lineEnd) {
  printText(formatUsing(pattern, value), lineEnd);
}

void Console::lineEnd() { screen_.lineEnd(); }

void Console::tabTo(int column) {
  if (screen_.column() > column) screen_.lineEnd();
  while (screen_.column() < column) screen_.put(' ');
}

void Console::nextZone() {
  // Column 14 gives 15, and column 15, already the start of a zone, gives 29.
  const int next = ((screen_.column() - 1) / kZoneWidth + 1) * kZoneWidth + 1;
  if (next > kColumns) {
    screen_.lineEnd();
    return;
  }
  while (screen_.column() < next) screen_.put(' ');
}

void Console::clearBottomRows(int n) {
  for (int row = kRows; row >= kRows + 1 - n; --row) {
    locate(row, 1);
    printText(std::string(kColumns, ' '));
  }
}

std::uint8_t Console::readChar() {
  // The held scan code goes out first, without presenting the screen or asking for a new key.
  if (pendingChar_) {
    const std::uint8_t ch = *pendingChar_;
    pendingChar_.reset();
    return ch;
  }
  backend_.present(screen_);
  const Keystroke key = backend_.nextKeystroke();
  if (key.extended()) pendingChar_ = key.scan;
  return key.code;
}

KeyCode Console::waitForKey() {
  // A held scan code comes back as a plain code, without the extended key it belonged to.
  if (pendingChar_) return readChar();
  backend_.present(screen_);
  const Keystroke key = backend_.nextKeystroke();
  return keyCodeOf(key);
}

// Reads one line with echo. The line stops at the end of the row, so typing never
// wraps or scrolls the screen; extended keys and control characters are not text.
// Esc ends the entry with nothing.
std::optional<std::string> Console::readLine() {
  std::string line;
  // Measured once, after the prompt is printed, and counting the last column: starting at column 1
  // it is kColumns characters.
  const int room = std::max(0, kColumns + 1 - screen_.column());
  while (true) {
    const std::uint8_t ch = readChar();
    if (ch == 0) {
      // Left unread, the scan code would come round as text: 72, for instance, as the letter H.
      readChar();  // the scan code of an extended key
    } else if (ch == kEnterChar) {
      return line;
    } else if (ch == kEscChar) {
      return std::nullopt;
    } else if (ch == kBackspace) {
      // With nothing typed, Backspace does nothing, so it cannot eat into the prompt.
      if (!line.empty()) {
        line.pop_back();
        locate(screen_.row(), screen_.column() - 1);
        screen_.put(' ');
        // Printing the blank moved the position on, so it is set back a second time for the next
        // character.
        locate(screen_.row(), screen_.column() - 1);
      }
    } else if (ch >= 32 && static_cast<int>(line.size()) < room) {
      line += static_cast<char>(ch);
      screen_.put(ch);
    }
  }
}

ParsedNumber parseTypedNumber(std::string_view line) {
  const auto first = line.find_first_not_of(' ');
  // A blank line counts as the number 0 here; promptNumber turns such lines away before calling.
  if (first == std::string_view::npos) return {0, false};
  const auto last = line.find_last_not_of(' ');
  std::string_view text = line.substr(first, last - first + 1);
  // from_chars accepts a leading minus but no plus.
  if (text.front() == '+') text.remove_prefix(1);
  if (text.empty() || (text.front() == '-' && text.size() == 1)) return {};
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Checked before the range, so that digits followed by other text, such as "99999x", are no
  // number rather than an overflow. from_chars moves past all the digits even when the value does
  // not fit.
  if (end != text.data() + text.size()) return {};
  if (error == std::errc::result_out_of_range || value < -32768 || value > 32767) {
    return {std::nullopt, true};
  }
  if (error != std::errc()) return {};
  return {static_cast<std::int16_t>(value), false};
}

std::optional<std::int16_t> Console::promptNumber(std::string_view promptText) {
  while (true) {
    printText(promptText);
    printText("? ");
    const std::optional<std::string> line = readLine();
    // This must come before parsing, which would make 0 of a blank line.
    if (!line || trimmedBlanks(*line).empty()) return std::nullopt;
    const ParsedNumber parsed = parseTypedNumber(*line);
    if (parsed.value) return *parsed.value;
    lineEnd();
    // 40000 gets both messages, "abc" only the second.
    if (parsed.overflow) printText("Overflow", true);
    printText("Redo from start", true);
  }
}

std::optional<std::string> Console::promptText(std::string_view promptText) {
  printText(promptText);
  printText("? ");
  const std::optional<std::string> typed = readLine();
  // Esc leaves here as nullopt, while Enter alone goes on and returns an empty string.
  if (!typed) return std::nullopt;
  std::string line(trimmedBlanks(*typed));
  // A name typed in double quotes keeps its blanks but loses the quotes.
  if (line.size() >= 2 && line.front() == '"' && line.back() == '"') {
    // The blanks outside the quotes are already gone, so only those inside survive. A lone quote
    // mark is kept as typed, and a pair with nothing between gives an empty line.
    line = line.substr(1, line.size() - 2);
  }
  return line;
}

}  // namespace console
