// Typed number lines and the numeric templates: any line parses to a number, an
// overflow or a refusal, and every value the editor stores prints through every
// template at the width the screens lay out, or with the "%" overflow mark.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/number_format.h"

namespace {

constexpr std::string_view kTemplates[] = {"##", "###", "### ", "####", "##,###", "###.#", "[###|", "##] "};

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const console::ParsedNumber parsed = console::parseTypedNumber(line);
  check(!(parsed.value && parsed.overflow));

  // Interpret the first bytes as a 16-bit value, as the records hold them.
  std::int16_t value = 0;
  if (size >= 2) value = static_cast<std::int16_t>(data[0] | (data[1] << 8));
  if (parsed.value) value = *parsed.value;
  for (std::string_view pattern : kTemplates) {
    const std::string shown = console::formatUsing(pattern, value);
    // A number that fits keeps the template's width; one that does not is marked.
    check(shown.size() == pattern.size() || shown.front() == '%' ||
          shown.find('%') != std::string::npos);
  }
  const std::string plain = console::formatNumber(value);
  check(plain.back() == ' ' && (plain.front() == ' ' || plain.front() == '-'));
  return 0;
}
