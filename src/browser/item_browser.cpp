// The item browser's key loop: one table row per key, each handler saying how much to
// draw again (list rows, page, or everything); the category walk, order switch and find.
#include "browser/item_browser.h"

#include <algorithm>

#include "browser/browser_screen.h"
#include "console/key_table.h"
#include "console/list_window.h"
#include "console/screen_loop.h"
#include "state/tables.h"

namespace browser {

struct BrowserSession {
  BrowserScreen screen;
  BrowseResult result;
  // A find's question or answer stands where the command lines do, until the next draw.
  bool commandLinesHidden = false;
};

namespace {

using console::KeyCode;
using console::Next;

// Every position the browser keeps lies in the list, so no table is read outside it.
void setCursor(app::ItemListView& view, int itemCount, int position) {
  view.browserPosition = static_cast<std::int16_t>(std::clamp(position, 1, itemCount));
}

Next move(BrowserSession& s, KeyCode key) {
  app::ItemListView& view = s.screen.view;
  const auto movement = console::applyMovementKey(view.browserWindow, key, s.screen.itemCount, view.browserPosition);
  if (!movement) return Next::kListRows;
  setCursor(view, s.screen.itemCount, movement->cursor);
  return console::nextAfter(*movement);
}

Next walkCategory(BrowserSession& s, KeyCode) {
  BrowserScreen& screen = s.screen;
  setCursor(screen.view, screen.itemCount, categoryWalk(screen.catalogue, screen.view, screen.itemCount));
  return Next::kEverything;
}

Next toggleWideView(BrowserSession& s, KeyCode) {
  app::ItemListView& view = s.screen.view;
  view.wideView = !view.wideView;
  return Next::kEverything;
}

Next toggleOrder(BrowserSession& s, KeyCode) {
  setCursor(s.screen.view, s.screen.itemCount, switchOrder(s.screen.catalogue, s.screen.view));
  return Next::kEverything;
}

Next toggleHexView(BrowserSession& s, KeyCode) {
  app::ItemListView& view = s.screen.view;
  view.hexView = !view.hexView;
  return Next::kEverything;
}

Next accept(BrowserSession& s, KeyCode) {
  s.result.accepted = true;
  const BrowserScreen& screen = s.screen;
  const int item = screen.catalogue.order(screen.view).itemAt(screen.view.browserPosition);
  s.result.itemNumber = static_cast<std::int16_t>(item);
  return Next::kLeave;
}

Next abort(BrowserSession& s, KeyCode) {
  s.result = BrowseResult{};
  return Next::kLeave;
}

// Asks on row 25 for a part of a name; nothing typed looks for the last text again, and
// Esc looks for nothing. A text no name holds leaves the cursor and says so there.
Next find(BrowserSession& s, KeyCode) {
  console::Console& con = s.screen.con;
  std::string& lastFind = s.screen.view.browserFind;
  s.commandLinesHidden = true;
  con.setColor(7, 9);
  con.clearBottomRows(1);
  con.locate(console::kRows, 1);
  const std::optional<std::string> typed = con.promptText("Find Item Name");
  if (!typed) return Next::kPage;
  if (!typed->empty()) lastFind = *typed;
  if (lastFind.empty()) return Next::kPage;
  if (const auto found = findName(s.screen.catalogue, s.screen.view, s.screen.itemCount, lastFind)) {
    setCursor(s.screen.view, s.screen.itemCount, *found);
    return Next::kPage;
  }
  con.clearBottomRows(1);
  con.locate(console::kRows, 1);
  con.printText(console::fitted("No item name holds \"" + lastFind + "\"", console::kColumns - 1));
  return Next::kNothing;
}

using console::eitherCase;
using console::keyRow;

constexpr auto kBrowserKeys = console::keyRows(
    keyRow(console::key::kUp, "Up", move, "Up one item"),
    keyRow(console::key::kDown, "Dn", move, "Down one item"),
    keyRow(console::key::kHome, "Home", move, "The first item"),
    keyRow(console::key::kEnd, "End", move, "The last item"),
    keyRow(console::key::kPgUp, "PgUp", move, "Up one page"),
    keyRow(console::key::kPgDn, "PgDn", move, "Down one page"),
    keyRow(console::key::kTab, "[Tab]", walkCategory, "The next category; in number order, the next item of this one"),
    eitherCase('H', "H", toggleHexView, "The record bytes in hexadecimal or in decimal"),
    eitherCase('S', "S", toggleOrder, "Index order or item-number order, the same item kept"),
    eitherCase('W', "W", toggleWideView, "The full race, sex and class tables, or the compact panel"),
    keyRow('/', "[/]", find, "Find the next item whose name holds a text"),
    keyRow(console::key::kEsc, "[Esc]", abort, "Leave without choosing"),
    keyRow(console::key::kEnter, "[Enter]", accept, "Choose the highlighted item"),
    console::keyReferenceRow<BrowserSession>(),
    // Any other key changes nothing; the rows are drawn again all the same.
    console::otherKeysRow<Next::kListRows, BrowserSession>());

void redrawList(BrowserSession& s) {
  drawBrowserList(s.screen);
  if (s.commandLinesHidden) drawCommandLines(s.screen.con);
  s.commandLinesHidden = false;
}

void redrawPage(BrowserSession& s) {
  drawBrowserPage(s.screen);
  redrawList(s);
}

// The command lines' meaning or the panel's layout changed.
void redrawFull(BrowserSession& s) {
  drawCommandLines(s.screen.con);
  clearBrowserPanel(s.screen.con);
  redrawPage(s);
}

constexpr console::Redraws<BrowserSession> kRedraws{redrawFull, redrawPage, redrawList};

}  // namespace

std::span<const console::KeyBinding<BrowserSession>> browserKeys() { return kBrowserKeys; }

int categoryWalk(const app::ItemCatalogue& catalogue, const app::ItemListView& view, int itemCount) {
  const int cursor = view.browserPosition;
  const app::ItemOrder order = catalogue.order(view);
  const auto categoryAt = [&](int position) { return catalogue.items.category(order.itemAt(position)); };
  const std::uint8_t category = categoryAt(cursor);
  if (order.byIndex()) {
    for (int p = cursor; p <= itemCount; ++p) {
      if (categoryAt(p) != category) return p;
    }
    return 1;
  }
  for (int p = cursor + 1; p <= itemCount; ++p) {
    if (categoryAt(p) == category) return p;
  }
  // Reaches the cursor's own item at the latest.
  for (int p = 1; p <= itemCount; ++p) {
    if (categoryAt(p) == category) return p;
  }
  return cursor;
}

std::optional<int> findName(const app::ItemCatalogue& catalogue, const app::ItemListView& view, int itemCount,
                            std::string_view text) {
  const std::string wanted = console::toUpper(text);
  const app::ItemOrder order = catalogue.order(view);
  const int cursor = view.browserPosition;
  // From the one after the cursor round to the cursor itself.
  for (int step = 1; step <= itemCount; ++step) {
    const int position = (cursor - 1 + step) % itemCount + 1;
    if (console::toUpper(catalogue.items.itemName(order.itemAt(position))).find(wanted) != std::string::npos) {
      return position;
    }
  }
  return std::nullopt;
}

int switchOrder(const app::ItemCatalogue& catalogue, app::ItemListView& view) {
  const app::ItemOrder order = catalogue.order(view);
  const app::ItemOrder other = order.switched();
  view.sortByIndex = other.byIndex();
  return other.positionOf(order.itemAt(view.browserPosition));
}

BrowseResult browseItems(console::Console& con, const app::ItemCatalogue& catalogue, app::ItemListView& view,
                         const data::CharacterRecord& character, int itemCount) {
  itemCount = std::clamp(itemCount, 1, data::kItemCount);
  // A slot's item number can put the start outside the list; open at the nearer end.
  setCursor(view, itemCount, view.browserPosition);
  BrowserSession session{BrowserScreen{con, catalogue, view, character, itemCount, {}}, {}};

  drawBrowserFrame(session.screen);
  console::runScreen(con, kBrowserKeys, session, kRedraws);
  return session.result;
}

}  // namespace browser
