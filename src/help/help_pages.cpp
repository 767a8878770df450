// The help text, page by page, and the pager that shows it. Each page is drawn from
// row 1 of a cleared screen, one line per row, with the key hint on row 24.
#include "help/help_pages.h"

#include <array>
#include <filesystem>
#include <span>

#include "console/screen_loop.h"

namespace sheet {

namespace {

using console::Next;

// Stands in a page line for the extra item database's file name, which the user may
// have under another name than the usual one.
constexpr std::string_view kFileNameMark = "{extraDb}";

// Each page is a constexpr array at namespace scope, so its lines live as long as the program and
// the views in kPages can point at them without copying. to_array takes the length from the list,
// and an empty string holds a row blank: here row 2, between the title and the text.
constexpr auto kPage1 = std::to_array<std::string_view>({
    "Orlo's Help File",
    "",
    "I wrote this editor from scratch, with nothing to go on but hex dumps and a",
    "lot of trial and error, so take it for what it is.  Items that you create",
    "with it come out about 90 percent right.  The reason is simple: a slot in",
    "your inventory holds only 12 bytes, while the item's record in the game's",
    "database has 52 bytes of properties on top of its 20 bytes of description.",
    "So the program has to guess at some of the slot bytes from what it sees in",
    "the record, and now and then it guesses wrong.  If an item doesn't duplicate",
    "correctly, or an item you created doesn't work the way it should, go into",
    "the item menu and adjust its numbers by hand until it does.  Some of the",
    "items you create will come out cursed.  I honestly can't tell you whether",
    "those items are cursed in the game anyway or whether it's something I got",
    "wrong, since I never had the real ones to compare with.  Either way, keep a",
    "copy of your saved game around before you start playing with items.",
    "If you find out more about the cursed ones, let me know.",
});

constexpr auto kPage2 = std::to_array<std::string_view>({
    // "Byte's" (sic) is kept on purpose, like the author's other slips in these pages.
    "Byte's 7 and 8 are two bytes that I've had problems solving.",
    "7 is usually a quantity number but in keys, is usually 1 or 2.",
    "There are keys that are multiple objects (byte #8=132)",
    "8 is a hex number",
    "(Decimal notation here: 0=unidentified, 128=identified, 132=Multiple Item",
    "                        192=Special [has something to do with using...])",
    "10 and 11 are unknown for I haven't found items to my knowledge that have",
    "used them",
    "",
    "All the rest of the bytes I think I have figured out.  The workaround for bytes",
    "7 and 8 was I used an algorithm to look at the object category, then specific",
    // "ALOT" (sic) is kept on purpose.
    "type and used a more intelligent version for category 14.  There are ALOT more",
    "Subcategories in that one.",
    "",
    "Edit the items all you want, there's no limit, but you do it at your own risk!",
    "",
    "When in doubt, look at the command lines at the bottom of the screens, and try",
    "the W and S keys while you're in the item database.  For now you can only view",
    "the item database; maybe a later version will let you edit it too.",
    "",
});

// The longest page, 21 lines on rows 1 to 21, which leaves rows 22 and 23 blank above the hint.
// The keys it describes are bound in the inventory editor's kCommands, and nothing ties this text
// to that table, so a key changed there has to be changed here by hand.
constexpr auto kPage3 = std::to_array<std::string_view>({
    "",
    "Item Menu",
    "=========",
    "A=Add Item, sequentially (through sort) adds items starting from your current",
    "position to a position you specify.  Don't know if I've put any debugging into",
    "this procedure, so be careful!",
    "",
    "*=Ident Toggle, toggles byte #8 taking 128 away from the number. 128=identified",
    "",
    "/=Edit byte individually",
    "7=Edit byte 7 [Shortcut]",
    "8=Edit byte 8 [Shortcut]",
    "",
    "Insert brings up database on item you are currently on",
    "Return brings up database on last record you viewed or #1 if haven't viewed yet",
    "Delete key zaps current item to 0's",
    "",
    "command(s) left out of menu:",
    "S=Sort Toggle",
    "?=This help file",
    "",
});

constexpr auto kPage4 = std::to_array<std::string_view>({
    "",
    "Game Item Database Screen",
    "=========================",
    "Hitting W Toggles wide display of information on current item.",
    "",
    "When off, Right side of screen shows Races and Classes and Highlights the ones",
    "that can use the item and darkens the ones that can't, just like in game.",
    "I show the weight value, the AC value if applicable and on both toggles, the",
    "full 52 byte record corresponding to your item on the bottom.  Use this to",
    "figure out things that I've missed.  If you find more information, let me know.",
    "",
    "When W Toggle is turned on, the upper part of screen is replaced with full",
    "written out versions of the race/profession tables and highlighted like above.",
    "Arrows will point to your current character's own race/sex/occupation so that",
    "you may find item suitable to each character.",
    "",
    "[/] finds the next item whose name holds a text; Enter alone repeats the find.",
});

// Row 6 is the one line in the help that carries kFileNameMark. Without the mark it has 62
// characters, and the file name put in its place adds its own length to that.
constexpr auto kPage5 = std::to_array<std::string_view>({
    "",
    "A new feature to contend with my inability to decipher the number scheme was",
    "to create a command [C] while viewing the items.  THIS COMMAND IS NOT ON THE",
    "MENU, so you will only learn about it from reading this help file.  When the",
    "program initializes, it reads in the Scenario.DBS file to pull in all of the",
    "database items, then reads in a file called {extraDb} that consists of:",
    "",
    "first is text, isn't read in, just there for you to look at",
    "Second is the number of the item",
    "and then there are 12 bytes to represent the byte code you find in the item",
    // "a item" (sic) is kept on purpose.
    "listing in the item menu.  You can hit C while viewing items to dump a item",
    "that was either found and not created correctly with my program or you may",
    "either manipulate the file or manipulate the item through my program and do",
    "a C command to copy the data to the file.  The file is read in sequentially",
    // "supercede" and "eroneous" two lines down (sic) are kept on purpose.
    "and there can be as many records as you wish, but later records supercede",
    "earlier records and may necessitate you to go back to dos and edit the file",
    "and to remove excess or eroneous data sets.",
});

constexpr auto kPage6 = std::to_array<std::string_view>({
    "Another thing I added was the # command from the main menu.",
    "I never really delved into where it keeps record of how many characters",
    "are in your party since I always have had 4.  If you have less than 4",
    "characters, load your file and then type the pound key [#] and type the",
    "number of characters that you have in your party.",
    "",
    "I don't see this as too much of a problem so I am not creating a",
    "command line option to change it. :)",
    "",
});

constexpr auto kPage7 = std::to_array<std::string_view>({
    "",
    "That's about it.  If you have any ideas for enhancements, or things you'd",
    "like to see in here, let me know and I'll see what I can do for the next",
    "version.  I'm also working on another editor, along the same lines as this",
    "one, but I haven't decided when it will be done, so don't hold your breath.",
    "It'll be out when it's out, and I'll make sure to let everyone know when it",
    "is.  Until then, enjoy this one.",
    "",
    "Also, I have taken out some debug commands, and if there were any left,",
    "they will be activated by the D key if appropriate.",
    "",
    "This program is by no means complete, so some debugging commands have been",
    "left in to aid whoever.",
    "",
    "Happy hunting, and may your swords stay sharp and your items uncursed!",
    "                                                  -- Orlo",
    "                                                  October 1998",
});

// Pins the length of each page as line n is meant for row n. It also catches a slip the compiler
// would accept: with a comma missing between two lines, the adjacent literals join into one
// string, and the page comes out one line short. A line added or removed on purpose needs its
// count changed here, and a page has to end above kHintRow.
static_assert(kPage1.size() == 16 && kPage2.size() == 20 && kPage3.size() == 21 &&
              kPage4.size() == 17 && kPage5.size() == 17 && kPage6.size() == 9 &&
              kPage7.size() == 17);

// Page n stands at index n - 1. The pages differ in length, so the table holds spans rather than
// arrays of one size. One page too many for kHelpPageCount does not compile, but one too few does:
// the entry left over would be an empty span, shown as a blank page with only the hint.
constexpr std::array<std::span<const std::string_view>, kHelpPageCount> kPages = {
    kPage1, kPage2, kPage3, kPage4, kPage5, kPage6, kPage7,
};

constexpr int kHintRow = 24;
constexpr int kHintColumn = 30;
constexpr std::string_view kHint = "Hit a key or Esc to Quit";

// The file's name without its directory, which would run the line off the screen when
// the databases are read from beside a saved game elsewhere.
std::string withFileName(std::string_view line, std::string_view extraDbFileName) {
  std::string text(line);
  // Only the first mark in a line is replaced, and a line without one comes back as it was.
  if (const auto at = text.find(kFileNameMark); at != std::string::npos) {
    // With "games/ItemOthr.DB" the 9 characters of the mark give way to "ItemOthr.DB". A name that
    // ends in a separator has no file name part, so the mark would then simply vanish.
    text.replace(at, kFileNameMark.size(), std::filesystem::path(extraDbFileName).filename().string());
  }
  return text;
}

}  // namespace

// Defined outside the unnamed namespaces because the header declares sheet::HelpPager; inside one
// it would be a different type, and helpPagerKeys would not match its declaration. It borrows the
// console and the characters of the name, so both must outlive it. page counts from 1.
struct HelpPager {
  console::Console& console;
  std::string_view extraDbFileName;
  int page;
};

namespace {

// Clearing comes first because pages differ in length: going from page 3 to page 4, rows 18 to 21
// would otherwise keep the old text.
void drawPage(HelpPager& p) {
  p.console.clearScreen();
  for (const std::string& line : helpPageLines(p.page, p.extraDbFileName)) p.console.printText(line, true);
  // The hint is placed by row and column, so it stands in the same place however many lines the
  // page has.
  p.console.locate(kHintRow, kHintColumn);
  p.console.printText(kHint);
}

// Passing the last page leaves the screen cleared.
Next turnPage(HelpPager& p, console::KeyCode) {
  // The page is advanced before the test: from 6 it becomes 7 and is drawn, from 7 it becomes 8
  // and the pager leaves. Page 8 must never reach drawPage, since helpPageLines would throw for
  // it.
  if (++p.page <= kHelpPageCount) return Next::kEverything;
  p.console.clearScreen();
  return Next::kLeave;
}

// Esc leaves with the page on the screen.
constexpr auto kPagerKeys =
    console::keyRows(console::keyRow(console::key::kEsc, "Esc", console::answer<Next::kLeave, HelpPager>, "Leave the help"),
                     console::keyReferenceRow<HelpPager>(), console::keyRow(console::kAnyOtherKey, "", turnPage, "Next page; after the last, leave"));
// One redraw is enough, as turnPage answers either kEverything, for a whole new page, or kLeave.
constexpr console::Redraws<HelpPager> kPagerDraws{drawPage};

}  // namespace

// Gives a view of the same static table that showHelp runs on, so the span stays valid after the
// call.
std::span<const console::KeyBinding<HelpPager>> helpPagerKeys() { return kPagerKeys; }

// Builds new strings, since the file name is known only at run time, and so the result does not
// depend on the caller's name afterwards. A page outside 1 to kHelpPageCount throws
// std::out_of_range from at(): 8 asks for index 7, and 0 becomes -1, which turns into a huge index
// when cast to std::size_t.
std::vector<std::string> helpPageLines(int page, std::string_view extraDbFileName) {
  std::vector<std::string> lines;
  for (std::string_view line : kPages.at(static_cast<std::size_t>(page - 1))) {
    lines.push_back(withFileName(line, extraDbFileName));
  }
  return lines;
}

// Every call starts again at page 1, as the pager lives only for this call. The borrowed name
// therefore has to stay valid just until runScreen returns. What is left on the screen depends on
// how the user left, so the caller redraws its own, as the inventory editor does by answering
// kEverything.
void showHelp(console::Console& console, std::string_view extraDbFileName) {
  HelpPager pager{console, extraDbFileName, 1};
  console::runScreen(console, kPagerKeys, pager, kPagerDraws, console::KeyRead::kUpperCaseChar);
}

}  // namespace sheet
