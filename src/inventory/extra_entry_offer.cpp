// The two-row question of the extra item database, answered with one key.
#include "inventory/extra_entry_offer.h"

#include "console/row_prompt.h"
#include "console/yes_no_question.h"

namespace inventory {

// Looks the item up first, so the user is asked only when there is something to choose. No entry
// and a refused entry give the same empty result: the caller cannot tell them apart, and builds
// the default image in both cases.
std::optional<data::SlotImage> offerExtraEntry(console::Console& con, const data::ExtraItemDatabase& extra,
                                               int itemNumber) {
  const auto entry = extra.entry(itemNumber);
  if (!entry) return std::nullopt;
  const bool use = console::askYesNo(con, console::prompt_row::kNumber,
                                     {"There is an Entry in the Extra Item Database for the selected item.",
                                      "Do you wish to use this data, or default? [Y=use Extra Item DB Data]:"},
                                     console::Answered::kLeftShown);
  if (!use) return std::nullopt;
  return entry;
}

}  // namespace inventory
