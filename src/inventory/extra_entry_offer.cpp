// The two-row question of the extra item database, answered with one key.
#include "inventory/extra_entry_offer.h"

#include "console/row_prompt.h"

namespace inventory {

std::optional<data::SlotImage> offerExtraEntry(console::Console& con, const data::ExtraItemDatabase& extra,
                                               int itemNumber) {
  const auto entry = extra.entry(itemNumber);
  if (!entry) return std::nullopt;
  con.clearBottomRows(2);
  con.locate(console::prompt_row::kNumber, 1);
  con.printText("There is an Entry in the Extra Item Database for the selected item.");
  con.locate(console::prompt_row::kFollowUp, 1);
  con.printText("Do you wish to use this data, or default? [Y=use Extra Item DB Data]:");
  if (console::toUpper(con.readChar()) != 'Y') return std::nullopt;
  return entry;
}

}  // namespace inventory
