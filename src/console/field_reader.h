// The fields of a text database such as ItemOthr.DB, read one at a time.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "console/text_file.h"

namespace console {

// Reads comma- or line-separated fields from a text, a field at a time: blanks before
// a field are skipped, a text field may be quoted (commas and line ends inside belong
// to it), a number field is decimal. A field keeps at most kLongestField characters, so
// a file without separators cannot fill the memory. Lines are counted from 1, a CR LF,
// LF or lone CR ending one, so a reader can say where a field stood.
class FieldReader {
 public:
  static constexpr std::size_t kLongestField = 255;

  struct Field {
    std::string text;
    bool cut = false;        // longer than kLongestField
    bool quoted = false;     // began with a double quote
    bool unclosed = false;   // quoted, and the input ended before the closing quote
    int line = 1;            // the line its first character stands on
    bool startsLine = false; // nothing but blanks before it on that line
  };

  explicit FieldReader(TextInput& in) : in_(in) {}
  // Skips blanks and line ends (and a DOS end-of-file mark); true when nothing else is
  // left. Called between records, so blank lines between them do not count as fields.
  bool atEnd();
  // The next field, whatever it holds.
  Field readField();
  // The field's text, cut at kLongestField characters.
  std::string readText();
  // The field as a whole number, or nullopt when it is not one (a field too long to
  // keep is none).
  std::optional<long> readNumber();
  static std::optional<long> numberIn(const Field& field);

 private:
  int step();
  void skipLineEnd(int ch);
  TextInput& in_;
  int line_ = 1;
  bool atLineStart_ = true;
};

}  // namespace console
