// ItemOthr.DB as any text: the loader reads it record by record without crashing,
// and every entry it keeps is a slot image of an item 1 to 570.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "data/extra_item_database.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  data::ExtraItemDatabase extra;
  extra.loadStream(in);
  for (int item = -2; item <= data::kItemCount + 2; ++item) {
    const auto entry = extra.entry(item);
    if (entry && (item < 1 || item > data::kItemCount)) std::abort();
    if (entry && (*entry)[0] == 0 && (*entry)[1] == 0) std::abort();  // absent, yet offered
  }
  return 0;
}
