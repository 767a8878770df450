// Fields are read straight from the text's buffer, a character at a time, so a field
// of any length costs no more than kLongestField characters of memory.
#include "console/field_reader.h"

#include <cerrno>
#include <cstdlib>

namespace console {

namespace {

constexpr int kEnd = TextInput::kEnd;

bool isBlank(int ch) { return ch == ' ' || ch == '\t'; }
bool isLineEnd(int ch) { return ch == '\r' || ch == '\n'; }

}  // namespace

// Moves on by one character and gives the next; a line end passed is counted, CR LF
// once, at its LF.
int FieldReader::step() {
  const int ch = in_.peek();
  const int following = in_.advance();
  if (ch == '\n' || (ch == '\r' && following != '\n')) {
    ++line_;
    atLineStart_ = true;
  }
  return following;
}

bool FieldReader::atEnd() {
  for (int ch = in_.peek(); ch != kEnd; ch = step()) {
    if (!isBlank(ch) && !isLineEnd(ch) && ch != 0x1a) return false;
  }
  return true;
}

// Takes one line end (CR LF, LF or CR) when ch, the character at hand, starts one.
void FieldReader::skipLineEnd(int ch) {
  if (ch == '\r') {
    if (step() == '\n') step();
  } else if (ch == '\n') {
    step();
  }
}

FieldReader::Field FieldReader::readField() {
  Field field;
  const auto keep = [&field](int ch) {
    if (field.text.size() < kLongestField) {
      field.text += static_cast<char>(ch);
    } else {
      field.cut = true;
    }
  };
  int ch = in_.peek();
  while (isBlank(ch)) ch = step();
  field.line = line_;
  field.startsLine = atLineStart_;
  atLineStart_ = false;
  if (ch == '"') {
    field.quoted = true;
    for (ch = step(); ch != kEnd && ch != '"'; ch = step()) keep(ch);
    field.unclosed = ch != '"';
    if (ch == '"') ch = step();
    // Anything between the closing quote and the separator is dropped.
    while (ch != kEnd && ch != ',' && !isLineEnd(ch)) ch = step();
  } else {
    for (; ch != kEnd && ch != ',' && !isLineEnd(ch); ch = step()) keep(ch);
    while (!field.text.empty() && isBlank(field.text.back())) field.text.pop_back();
  }
  // One separator: a comma, or a line end (CR LF, LF or CR).
  if (ch == ',') {
    ch = step();
    // A record broken after its comma goes on on the next line; the blanks skipped
    // here would be skipped before the next field anyway.
    while (isBlank(ch)) ch = step();
  }
  skipLineEnd(ch);
  return field;
}

std::string FieldReader::readText() { return readField().text; }

std::optional<long> FieldReader::readNumber() { return numberIn(readField()); }

std::optional<long> FieldReader::numberIn(const Field& field) {
  if (field.text.empty() || field.cut) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(field.text.c_str(), &end, 10);
  // The whole text: strtol stops at a NUL byte as at the end.
  if (errno != 0 || end == field.text.c_str() || end != field.text.c_str() + field.text.size()) return std::nullopt;
  return value;
}

}  // namespace console
