#include "console/number_format.h"

#include <cmath>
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

std::string groupThousands(const std::string& digits) {
  std::string grouped;
  const auto count = digits.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0 && (count - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

// The number as the field prints it, before padding: sign, digits, grouping, decimals.
std::string fieldText(const Field& field, double value) {
  const double scale = std::pow(10.0, field.decimals);
  // Round half away from zero, as the templates always have.
  const double rounded = std::round(std::fabs(value) * scale);
  const bool negative = value < 0 && rounded != 0;
  const auto whole = static_cast<long long>(rounded / scale);
  std::string digits = std::to_string(whole);
  if (field.thousands) digits = groupThousands(digits);
  if (field.decimals > 0) {
    const auto fraction = static_cast<long long>(rounded - static_cast<double>(whole) * scale);
    std::string decimals = std::to_string(fraction);
    decimals.insert(0, static_cast<std::size_t>(field.decimals) - decimals.size(), '0');
    digits += "." + decimals;
  }
  return negative ? "-" + digits : digits;
}

}  // namespace

std::string formatUsing(std::string_view pattern, double value) {
  const Field field = findField(pattern);
  if (field.start == std::string_view::npos) return std::string(pattern);
  std::string number = fieldText(field, value);
  if (number.size() > field.length) {
    number = "%" + number;
  } else {
    number.insert(0, field.length - number.size(), ' ');
  }
  return std::string(pattern.substr(0, field.start)) + number +
         std::string(pattern.substr(field.start + field.length));
}

}  // namespace console
