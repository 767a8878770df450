#include "console/number_format.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <cstdio>

namespace console {

std::string bareDigits(std::int32_t value) { return std::to_string(value); }

std::string formatNumber(std::int32_t value) {
  std::string text = value < 0 ? "" : " ";
  return text + bareDigits(value) + " ";
}

namespace {

// The numeric field of a template: where it starts, how long it is, and what it asks
// for. A field is a run of "#" with at most one "." and any "," between positions.
struct Field {
  std::size_t start = std::string_view::npos;
  std::size_t length = 0;
  int decimals = 0;
  bool thousands = false;
};

Field findField(std::string_view pattern) {
  Field field;
  field.start = pattern.find('#');
  if (field.start == std::string_view::npos) return field;
  bool seenPoint = false;
  std::size_t end = field.start;
  for (; end < pattern.size(); ++end) {
    const char c = pattern[end];
    const bool nextIsDigit = end + 1 < pattern.size() && pattern[end + 1] == '#';
    if (c == '#') {
      if (seenPoint) ++field.decimals;
    } else if (c == ',' && !seenPoint && nextIsDigit) {
      field.thousands = true;
    } else if (c == '.' && !seenPoint && nextIsDigit) {
      seenPoint = true;
    } else {
      break;
    }
  }
  field.length = end - field.start;
  return field;
}

// The number as the field prints it, before padding: sign, digits, grouping, decimals.
// Built in place: the sheet prints some sixty of them on every key.
std::string fieldText(const Field& field, double value) {
  const double scale = field.decimals == 0 ? 1.0 : std::pow(10.0, field.decimals);
  // Round half away from zero, as the templates always have.
  const double rounded = std::round(std::fabs(value) * scale);
  const auto whole = static_cast<long long>(rounded / scale);
  char digits[24];
  const std::size_t count = static_cast<std::size_t>(std::to_chars(digits, std::end(digits), whole).ptr - digits);

  std::string text;
  text.reserve(count + count / 3 + static_cast<std::size_t>(field.decimals) + 2);
  if (value < 0 && rounded != 0) text += '-';
  for (std::size_t i = 0; i < count; ++i) {
    if (field.thousands && i > 0 && (count - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  if (field.decimals > 0) {
    const auto fraction = static_cast<long long>(rounded - static_cast<double>(whole) * scale);
    char decimals[24];
    const auto shown = static_cast<std::size_t>(std::to_chars(decimals, std::end(decimals), fraction).ptr - decimals);
    text += '.';
    text.append(static_cast<std::size_t>(field.decimals) - shown, '0');
    text.append(decimals, shown);
  }
  return text;
}

}  // namespace

std::string formatUsing(std::string_view pattern, double value) {
  const Field field = findField(pattern);
  if (field.start == std::string_view::npos) return std::string(pattern);
  const std::string number = fieldText(field, value);
  std::string text(pattern.substr(0, field.start));
  if (number.size() > field.length) {
    text += '%';
  } else {
    text.append(field.length - number.size(), ' ');
  }
  text += number;
  text += pattern.substr(field.start + field.length);
  return text;
}

}  // namespace console
