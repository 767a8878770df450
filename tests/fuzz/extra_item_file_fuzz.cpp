// ItemOthr.DB as any text: the loader reads it record by record without crashing; every
// entry it keeps is a slot image of an item 1 to 570 that stands in the file as a run of
// thirteen number fields; and a good record appended to the text is kept when it is
// loaded again, with every other entry as it was, whatever went before it.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "data/extra_item_database.h"

namespace {

constexpr std::size_t kNumbers = 13;  // the item number and the 12 bytes
using Numbers = std::array<long, kNumbers>;

void check(bool condition) {
  if (!condition) std::abort();
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// The number field that starts at `at` by the file's field syntax, its value kept to a
// size that tells 0 to 570 from the rest; `at` moves past its separator. Before it,
// blanks, line ends and the DOS end-of-file mark, which the records may be split by
// whatever the lines; then a sign, decimal digits and blanks up to a comma, a line end
// or the end. False for a field that is no number.
bool readNumber(std::string_view text, std::size_t& at, long& value) {
  while (at < text.size() && (isBlank(text[at]) || isLineEnd(text[at]) || text[at] == '\x1a')) ++at;
  while (at < text.size() && (isBlank(text[at]) || text[at] == '\v' || text[at] == '\f')) ++at;
  const bool negative = at < text.size() && text[at] == '-';
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
  const std::size_t digits = at;
  value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = std::min(value * 10 + (text[at] - '0'), 100000L);
  }
  if (at == digits) return false;
  if (negative) value = -value;
  while (at < text.size() && isBlank(text[at])) ++at;
  if (at == text.size()) return true;
  if (text[at] != ',' && !isLineEnd(text[at])) return false;
  ++at;
  return true;
}

// Every run of thirteen number fields in the text that begins where a field may: at the
// start, or after a comma or a line end. A quoted field around it or not, every record
// the loader can keep is among them.
std::set<Numbers> numberRuns(std::string_view text) {
  std::set<Numbers> runs;
  for (std::size_t start = 0; start < text.size(); ++start) {
    if (start > 0 && text[start - 1] != ',' && !isLineEnd(text[start - 1])) continue;
    Numbers numbers{};
    std::size_t at = start;
    std::size_t n = 0;
    while (n < kNumbers && readNumber(text, at, numbers[n])) ++n;
    if (n == kNumbers) runs.insert(numbers);
  }
  return runs;
}

data::ExtraItemDatabase loaded(const std::string& text) {
  data::ExtraItemDatabase extra;
  extra.loadText(text);
  return extra;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const data::ExtraItemDatabase extra = loaded(text);
  const std::set<Numbers> runs = numberRuns(text);
  for (int item = -2; item <= data::kItemCount + 2; ++item) {
    const auto entry = extra.entry(item);
    if (!entry) continue;
    check(item >= 1 && item <= data::kItemCount);
    check((*entry)[0] != 0 || (*entry)[1] != 0);  // absent, yet offered
    Numbers record{item};
    for (std::size_t i = 0; i < entry->size(); ++i) record[i + 1] = (*entry)[i];
    check(runs.count(record) == 1);
  }

  // A record as the C command writes it, on a line of its own after the text, for an
  // item and bytes the input picks.
  std::uint32_t hash = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
  const int item = static_cast<int>(1 + hash % data::kItemCount);
  data::SlotImage image{static_cast<std::uint8_t>(item & 0xFF), static_cast<std::uint8_t>(item >> 8)};
  for (std::size_t i = 2; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(hash >> (i * 2));
  std::string record = "\r\n\"Appended Record     \"";
  record += ", " + std::to_string(item) + " ";
  for (const std::uint8_t byte : image) record += ", " + std::to_string(byte) + " ";
  record += "\r\n";
  const data::ExtraItemDatabase appended = loaded(text + record);
  for (int other = 1; other <= data::kItemCount; ++other) {
    check(appended.entry(other) == (other == item ? std::optional(image) : extra.entry(other)));
  }
  return 0;
}
