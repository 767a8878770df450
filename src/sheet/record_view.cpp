// Layout: row 1 the character and the saved game, row 2 the column heads, rows 3-22 a
// page of 20 rows of 16 bytes (offset, hex, glyphs), row 23 the keys, row 25 the field
// under the cursor.
#include "sheet/record_view.h"

#include <algorithm>
#include <string_view>

#include "console/bottom_rows.h"
#include "console/screen_loop.h"
#include "data/record_fields.h"
#include "help/help_pages.h"
#include "state/record_field_text.h"
#include "state/save_service.h"
#include "state/undo_redo.h"

namespace sheet {

namespace {

using console::KeyCode;
using console::Next;

constexpr int kBytesPerRow = 16;
constexpr int kFirstRow = 3;
constexpr int kPageRows = 20;
// 320 bytes make a page, so the 584-byte record takes two: offsets 0-319, then 320-583, whose last
// row is only half filled.
constexpr int kPageBytes = kPageRows * kBytesPerRow;
constexpr int kLastOffset = data::kRecordSize - 1;
constexpr int kHexColumn = 6;     // byte k of a row at kHexColumn + 3k
// A row's hex cells end at column 52 (6 + 3 * 15, two digits wide), which leaves a gap before the
// glyphs in columns 56-71.
constexpr int kGlyphColumn = 56;  // and its glyph at kGlyphColumn + k

// Colours: the named fields in two colours by turns, so neighbours stand apart from
// each other as well as from the bytes no field names; the cursor reversed.
constexpr int kPlain = 7;
constexpr int kFieldColours[] = {14, 11};
constexpr int kCursorForeground = 0;
constexpr int kCursorBackground = 7;

// A field's colour comes from its position in the field table, found by pointer subtraction, so
// fieldAt must return a pointer into the same array recordFields() exposes. Every byte of one
// field gets the same colour: index 3 gives 3 % 2 = 1, colour 11.
int fieldColour(int offset) {
  const data::RecordField* field = data::fieldAt(offset);
  if (!field) return kPlain;
  const auto index = field - data::recordFields().data();
  return kFieldColours[index % 2];
}

constexpr std::string_view kHexDigits = "0123456789ABCDEF";

// High digit first; masking with 0xF keeps both table indexes within 0-15. 167 is 0xA7: 167 >> 4 =
// 10 gives 'A', and 167 & 0xF = 7 gives '7'.
std::string hexByte(int value) {
  return {kHexDigits[static_cast<std::size_t>(value >> 4 & 0xF)], kHexDigits[static_cast<std::size_t>(value & 0xF)]};
}

void drawTitle(RecordViewContext& c) {
  const app::EditorState& state = c.state;
  c.con.locate(1, 1);
  c.con.printText('[' + std::to_string(state.party.currentIndex) + "/" + std::to_string(state.party.partySize) +
                  "] " + app::shownName(state.party.current()) + ": the record's 584 bytes");
  c.con.tabTo(50);
  std::string game = "Saved Game:" + state.savedGame.shownName();
  if (app::hasUnsavedChanges(state)) game += std::string(app::kUnsavedMark);
  // The mark is appended before the text is shortened from the left, so a long name loses its
  // beginning and the mark at the end survives.
  c.con.printText(console::shortenedFromLeft(game, console::kColumns - 50));
  // The heads are hex while the row offsets are decimal: the byte under +A in the row marked 320
  // is offset 330.
  for (int k = 0; k < kBytesPerRow; ++k) {
    c.con.locate(2, kHexColumn + 3 * k);
    c.con.printText(std::string("+") + kHexDigits[static_cast<std::size_t>(k)]);
  }
}

// Places a byte by its offset alone, the page dropping out through % kPageRows: offset 330 is row
// 20 of the record, so screen row 3, with k = 10, hex at column 36 and glyph at column 66. The
// caller must pass offsets of the cursor's page only, since other pages map to the same cells.
void drawByte(RecordViewContext& c, int offset) {
  const data::CharacterRecord& record = c.state.party.current();
  const int row = kFirstRow + (offset / kBytesPerRow) % kPageRows;
  const int k = offset % kBytesPerRow;
  const bool atCursor = offset == c.cursor;
  if (atCursor) {
    c.con.setColor(kCursorForeground, kCursorBackground);
  } else {
    c.con.setColor(fieldColour(offset), 9);
  }
  c.con.locate(row, kHexColumn + 3 * k);
  // A half-typed byte shows its digit and a placeholder: 10 becomes "0A", then "A", then "A_". The
  // record is untouched until the second digit, so the glyph still shows the stored value.
  const std::string hex =
      atCursor && c.firstDigit ? hexByte(*c.firstDigit).substr(1) + "_" : hexByte(record.byte(offset));
  c.con.printText(hex);
  c.con.locate(row, kGlyphColumn + k);
  c.con.printText(std::string(1, static_cast<char>(record.byte(offset))));
  c.con.setColor(7, 9);
}

void drawEverything(RecordViewContext& c) {
  app::recordEdits(c.state);
  c.con.setColor(7, 9);
  c.con.clearScreen();
  drawTitle(c);
  // Integer division rounds the cursor down to its page start: 330 / 320 * 320 = 320. The page is
  // derived at each draw, so no scroll position has to be kept in step with the cursor.
  const int pageStart = c.cursor / kPageBytes * kPageBytes;
  for (int offset = pageStart; offset < std::min(pageStart + kPageBytes, data::kRecordSize); ++offset) {
    if (offset % kBytesPerRow == 0) {
      c.con.locate(kFirstRow + (offset - pageStart) / kBytesPerRow, 1);
      const std::string number = std::to_string(offset);
      // Right-aligns the offset in three columns. The padding count is unsigned, so an offset of
      // four digits would wrap it round to a huge length.
      c.con.printText(std::string(3 - number.size(), ' ') + number);
    }
    drawByte(c, offset);
  }
  c.con.locate(23, 1);
  c.con.printText("Arrows Home End PgUp PgDn=Move  0-9 A-F=Set Byte  -/+=Character  Esc/Tab=Sheet");
  c.con.locate(24, 1);
  c.con.printText("U=Undo  Ctrl-R=Redo  F1=Keys");
  c.con.locate(console::kRows, 1);
  c.con.printText(byteDescription(c.state.party.current(), c.cursor).substr(0, console::kColumns - 1));
  // The print position stands on the cursor's byte, where the digits go.
  const int row = kFirstRow + (c.cursor / kBytesPerRow) % kPageRows;
  // With one digit typed the position moves one cell right, onto the "_" that awaits the second.
  c.con.locate(row, kHexColumn + 3 * (c.cursor % kBytesPerRow) + (c.firstDigit ? 1 : 0));
  // What an undo or redo changed, over the field's line until the next key.
  if (!c.state.notice.empty()) console::showNotice(c.con, c.state.notice);
  // Cleared once shown, otherwise the next redraw would put the old notice over the field's line
  // again.
  c.state.notice.clear();
}

// Every cursor move ends here, so a pending digit can't be carried to another byte and the cursor
// stays within the record. Moves past an end stop at that end and not in the same column: up from
// 5 gives -11, clamped to 0.
Next moveTo(RecordViewContext& c, int offset) {
  c.firstDigit.reset();
  c.cursor = std::clamp(offset, 0, kLastOffset);
  return Next::kEverything;
}

Next left(RecordViewContext& c, KeyCode) { return moveTo(c, c.cursor - 1); }
Next right(RecordViewContext& c, KeyCode) { return moveTo(c, c.cursor + 1); }
Next up(RecordViewContext& c, KeyCode) { return moveTo(c, c.cursor - kBytesPerRow); }
Next down(RecordViewContext& c, KeyCode) { return moveTo(c, c.cursor + kBytesPerRow); }
Next home(RecordViewContext& c, KeyCode) { return moveTo(c, 0); }
Next end(RecordViewContext& c, KeyCode) { return moveTo(c, kLastOffset); }
Next pageUp(RecordViewContext& c, KeyCode) { return moveTo(c, c.cursor - kPageBytes); }
Next pageDown(RecordViewContext& c, KeyCode) { return moveTo(c, c.cursor + kPageBytes); }

// Moving to the same offset keeps the cursor on the same byte of the other record and drops a
// pending digit, which would otherwise be completed in the wrong character.
Next previousCharacter(RecordViewContext& c, KeyCode) {
  c.state.party.previousCharacter();
  return moveTo(c, c.cursor);
}
Next nextCharacter(RecordViewContext& c, KeyCode) {
  c.state.party.nextCharacter();
  return moveTo(c, c.cursor);
}

// The first digit shows at once; the second sets the byte and moves the cursor on.
Next hexDigit(RecordViewContext& c, KeyCode key) {
  // Setting bit 0x20 folds capitals to small letters: 'B' (0x42) becomes 'b' (0x62), giving 1 + 10
  // = 11. Only the key ranges 0-9, A-F and a-f may lead here; other keys would give values outside
  // 0-15.
  const int digit = key <= '9' ? key - '0' : (key | 0x20) - 'a' + 10;
  if (!c.firstDigit) {
    c.firstDigit = digit;
    return Next::kEverything;
  }
  // 'A' then '7' stores 10 * 16 + 7 = 167; the largest pair gives 255, so the cast loses nothing.
  // On the last byte the clamp keeps the cursor in place, and further digits overwrite that byte.
  c.state.party.current().setByte(c.cursor, static_cast<std::uint8_t>(*c.firstDigit * 16 + digit));
  return moveTo(c, c.cursor + 1);
}

// A byte set by mistake is taken back here as on the sheet; a digit typed half-way goes.
Next undo(RecordViewContext& c, KeyCode) {
  c.firstDigit.reset();
  c.state.notice = app::undoEdit(c.state);
  return Next::kEverything;
}

Next redo(RecordViewContext& c, KeyCode) {
  c.firstDigit.reset();
  c.state.notice = app::redoEdit(c.state);
  return Next::kEverything;
}

// Esc drops a first digit typed; without one it goes back to the sheet.
Next escape(RecordViewContext& c, KeyCode) {
  if (!c.firstDigit) return Next::kLeave;
  c.firstDigit.reset();
  return Next::kEverything;
}

Next showHelpPages(RecordViewContext& c, KeyCode) {
  showHelp(c.con, c.state.catalogue.extraDbFileName);
  return Next::kEverything;
}

namespace key = console::key;
using console::keyRange;
using console::keyRow;

// Letters have a row for each case because this screen doesn't ask for upper-cased keys. A to F
// are taken by the digits, so a new command needs another key.
constexpr auto kKeys = console::keyRows(
    keyRow(console::extendedKeyCode(console::scan::kLeft), "Left", left, "Back one byte"),
    keyRow(console::extendedKeyCode(console::scan::kRight), "Right", right, "On one byte"),
    keyRow(key::kUp, "Up", up, "Up one row"),
    keyRow(key::kDown, "Dn", down, "Down one row"),
    keyRow(key::kHome, "Home", home, "The first byte"),
    keyRow(key::kEnd, "End", end, "The last byte"),
    keyRow(key::kPgUp, "PgUp", pageUp, "Up one page"),
    keyRow(key::kPgDn, "PgDn", pageDown, "Down one page"),
    keyRange<'0', '9', RecordViewContext>("0-9", hexDigit, "Two hex digits set the byte"),
    keyRange<'A', 'F', RecordViewContext>("A-F", hexDigit, "Two hex digits set the byte"),
    keyRange<'a', 'f', RecordViewContext>("", hexDigit),
    keyRow('-', "-", previousCharacter, "Previous character"),
    keyRow('+', "+", nextCharacter, "Next character"),
    keyRow('U', "U", undo, "Undo the last edit"),
    keyRow('u', "", undo),
    keyRow(console::key::kCtrlR, "Ctrl-R", redo, "Redo what was undone"),
    keyRow('?', "", showHelpPages, "The help pages"),
    keyRow(key::kEsc, "Esc", escape, "Drop the digit, or the sheet"),
    keyRow(key::kTab, "Tab", console::answer<Next::kLeave, RecordViewContext>, "Back to the sheet"),
    console::keyReferenceRow<RecordViewContext>());

}  // namespace

std::span<const console::KeyBinding<RecordViewContext>> recordViewKeys() { return kKeys; }

// The text describes the whole field, so both bytes of a word give the same line, beginning with
// the field's first offset rather than the one asked for.
std::string byteDescription(const data::CharacterRecord& record, int offset) {
  const data::RecordField* field = data::fieldAt(offset);
  if (!field) return std::to_string(offset) + " not used by the editor";
  std::string text = std::to_string(field->first);
  if (field->size > 1) text += "-" + std::to_string(field->last());
  text += " " + app::fieldLabel(*field);
  if (field->kind == data::RecordField::Kind::kWord) text += " (word)";
  const std::string value = app::fieldValue(*field, record);
  if (!value.empty()) text += " = " + value;
  return text;
}

// The cursor and the pending digit live only for this call: each opening starts at offset 0, and
// leaving with Tab discards a half-typed byte. Completed bytes are already in the party's record,
// so nothing is copied back.
void runRecordView(console::Console& con, app::EditorState& state) {
  RecordViewContext context{con, state, 0, std::nullopt};
  console::runScreen(con, recordViewKeys(), context, {drawEverything});
}

}  // namespace sheet
