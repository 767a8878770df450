// Terminal input to DOS keystrokes: curses keys and characters, Alt chords, and the Esc
// that is either a key of its own or the start of a chord. Nothing here opens a terminal.
#include "terminal/terminal_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/code_page_437_characters.h"

namespace console {
namespace {

namespace cc = curses_code;

// One row of input as curses would report it. The status decides how ch is read: with kKeyCodeYes
// it is a function-key code, with kOk a character, so L'a' is a keystroke under kOk and nothing
// under kKeyCodeYes. An expected std::nullopt means the input must yield no keystroke at all,
// which differs from a keystroke with code 0.
struct KeyCase {
  std::string name;
  int status;
  wint_t ch;
  std::optional<Keystroke> expected;
};

TEST(TerminalKeys, CursesInputBecomesDosKeystrokes) {
  // Expected values are DOS codes: extendedKey takes the scan code, ordinaryKey a code page 437
  // byte. The function keys run in step on both sides, so kF1 + 4 (F5) gives 59 + 4 = 63.
  // Characters go through the code page, as U+00E9 to 0x82, and different inputs may meet in one
  // key: CR, LF and keypad Enter all give 13.
  const std::vector<KeyCase> cases = {
      {"Up", cc::kKeyCodeYes, static_cast<wint_t>(cc::kUp), extendedKey(72)},
      {"Down", cc::kKeyCodeYes, static_cast<wint_t>(cc::kDown), extendedKey(80)},
      {"Left", cc::kKeyCodeYes, static_cast<wint_t>(cc::kLeft), extendedKey(75)},
      {"Right", cc::kKeyCodeYes, static_cast<wint_t>(cc::kRight), extendedKey(77)},
      {"Home", cc::kKeyCodeYes, static_cast<wint_t>(cc::kHome), extendedKey(71)},
      {"End", cc::kKeyCodeYes, static_cast<wint_t>(cc::kEnd), extendedKey(79)},
      {"PgUp", cc::kKeyCodeYes, static_cast<wint_t>(cc::kPgUp), extendedKey(73)},
      {"PgDn", cc::kKeyCodeYes, static_cast<wint_t>(cc::kPgDn), extendedKey(81)},
      {"Ins", cc::kKeyCodeYes, static_cast<wint_t>(cc::kIns), extendedKey(82)},
      {"Del", cc::kKeyCodeYes, static_cast<wint_t>(cc::kDel), extendedKey(83)},
      {"F1", cc::kKeyCodeYes, static_cast<wint_t>(cc::kF1), extendedKey(59)},
      {"F2", cc::kKeyCodeYes, static_cast<wint_t>(cc::kF1 + 1), extendedKey(60)},
      {"F3", cc::kKeyCodeYes, static_cast<wint_t>(cc::kF1 + 2), extendedKey(61)},
      {"F4", cc::kKeyCodeYes, static_cast<wint_t>(cc::kF1 + 3), extendedKey(62)},
      {"F5", cc::kKeyCodeYes, static_cast<wint_t>(cc::kF1 + 4), extendedKey(63)},
      {"F6", cc::kKeyCodeYes, static_cast<wint_t>(cc::kF1 + 5), extendedKey(64)},
      {"F7", cc::kKeyCodeYes, static_cast<wint_t>(cc::kF1 + 6), extendedKey(65)},
      {"F8", cc::kKeyCodeYes, static_cast<wint_t>(cc::kF1 + 7), extendedKey(66)},
      {"F9", cc::kKeyCodeYes, static_cast<wint_t>(cc::kF1 + 8), extendedKey(67)},
      {"F10", cc::kKeyCodeYes, static_cast<wint_t>(cc::kF10), extendedKey(68)},
      {"Enter as CR", cc::kOk, L'\r', ordinaryKey(13)},
      {"Enter as LF", cc::kOk, L'\n', ordinaryKey(13)},
      {"keypad Enter", cc::kKeyCodeYes, static_cast<wint_t>(cc::kEnter), ordinaryKey(13)},
      {"Backspace key", cc::kKeyCodeYes, static_cast<wint_t>(cc::kBackspace), ordinaryKey(8)},
      {"Backspace as DEL", cc::kOk, 0x7F, ordinaryKey(8)},
      {"Backspace as Ctrl-H", cc::kOk, 0x08, ordinaryKey(8)},
      {"Esc", cc::kOk, 0x1B, ordinaryKey(27)},
      {"Tab", cc::kOk, L'\t', ordinaryKey(9)},
      {"Ctrl-N", cc::kOk, 0x0E, ordinaryKey(14)},
      {"Ctrl-A", cc::kOk, 0x01, ordinaryKey(1)},
      {"letter", cc::kOk, L'a', ordinaryKey('a')},
      {"blank", cc::kOk, L' ', ordinaryKey(' ')},
      {"e acute", cc::kOk, L'\u00E9', ordinaryKey(0x82)},
      {"box drawing", cc::kOk, L'\u2554', ordinaryKey(0xC9)},
      {"Ctrl-Space (NUL)", cc::kOk, 0, std::nullopt},
      {"character outside the code page", cc::kOk, L'\u20AC', std::nullopt},
      // The glyphs of the control codes: pasted, they must not act as Esc, Enter or Backspace.
      {"arrow glyph of Esc", cc::kOk, L'\u2190', std::nullopt},
      {"note glyph of Enter", cc::kOk, L'\u266A', std::nullopt},
      {"glyph of Backspace", cc::kOk, L'\u25D8', std::nullopt},
      {"house glyph of DEL", cc::kOk, L'\u2302', std::nullopt},
      {"resize is no keystroke", cc::kKeyCodeYes, static_cast<wint_t>(cc::kResize), std::nullopt},
      {"letter code read as a function key", cc::kKeyCodeYes, L'a', std::nullopt},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(keystrokeForCursesInput(c.status, c.ch), c.expected);
  }
}

// Alt+key, sent by the terminal as Esc and the key, becomes the key's DOS Alt chord.
TEST(AltChords, KeysBecomeTheDosAltScanCodes) {
  // The key is the one that followed Esc, already turned into a keystroke; the Esc itself is not
  // passed. An expected std::nullopt means there is no chord, and the plain key must not come back
  // in its place.
  struct Case {
    std::string name;
    Keystroke key;
    std::optional<Keystroke> expected;
  };
  // The numbers follow keyboard position, not the alphabet: q to p are 16 to 25, a to l are 30 to
  // 38, z to m are 44 to 50. Digits start at 120 for 1, and 0 follows 9 as 129. F1 to F10 move up
  // by 45 (59 to 104, 68 to 113), and the cursor keys listed by 80 (72 to 152). Shift makes no
  // difference, so 'X' and 'x' share 45 and '!' counts as 1.
  const std::vector<Case> cases = {
      {"Alt+Q, first of the top row", ordinaryKey('q'), extendedKey(16)},
      {"Alt+P, last of the top row", ordinaryKey('p'), extendedKey(25)},
      {"Alt+A, first of the home row", ordinaryKey('a'), extendedKey(30)},
      {"Alt+L, last of the home row", ordinaryKey('l'), extendedKey(38)},
      {"Alt+Z, first of the bottom row", ordinaryKey('z'), extendedKey(44)},
      {"Alt+X", ordinaryKey('x'), extendedKey(45)},
      {"Alt+M, last of the bottom row", ordinaryKey('m'), extendedKey(50)},
      {"Alt+Shift+X is Alt+X", ordinaryKey('X'), extendedKey(45)},
      {"Alt+1", ordinaryKey('1'), extendedKey(120)},
      {"Alt+9", ordinaryKey('9'), extendedKey(128)},
      {"Alt+0", ordinaryKey('0'), extendedKey(129)},
      {"Alt+Shift+1 is Alt+1", ordinaryKey('!'), extendedKey(120)},
      {"Alt+minus", ordinaryKey('-'), extendedKey(130)},
      {"Alt+equals", ordinaryKey('='), extendedKey(131)},
      {"Alt+slash", ordinaryKey('/'), extendedKey(53)},
      {"Alt+Enter", ordinaryKey(13), extendedKey(28)},
      {"Alt+Backspace", ordinaryKey(8), extendedKey(14)},
      {"Alt+Tab", ordinaryKey(9), extendedKey(165)},
      {"Alt+Up", extendedKey(72), extendedKey(152)},
      {"Alt+PgDn", extendedKey(81), extendedKey(161)},
      {"Alt+Del", extendedKey(83), extendedKey(163)},
      {"Alt+F1", extendedKey(59), extendedKey(104)},
      {"Alt+F2", extendedKey(60), extendedKey(105)},
      {"Alt+F3", extendedKey(61), extendedKey(106)},
      {"Alt+F4", extendedKey(62), extendedKey(107)},
      {"Alt+F5", extendedKey(63), extendedKey(108)},
      {"Alt+F6", extendedKey(64), extendedKey(109)},
      {"Alt+F7", extendedKey(65), extendedKey(110)},
      {"Alt+F8", extendedKey(66), extendedKey(111)},
      {"Alt+F9", extendedKey(67), extendedKey(112)},
      {"Alt+F10", extendedKey(68), extendedKey(113)},
      {"Alt+Ctrl-A has no chord", ordinaryKey(1), std::nullopt},
      {"Alt+space has no chord", ordinaryKey(' '), std::nullopt},
      {"Alt+e acute has no chord", ordinaryKey(0x82), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(altChordFor(c.key), c.expected);
  }
}

// What the terminal delivers, in order: a keystroke, input that is no keystroke, or the
// moment nothing more is waiting.
struct Input {
  // kNoKeystroke and kIdle are separate because the decoder treats them differently after an Esc:
  // the first discards the held Esc, the second releases it as a key.
  enum class Kind { kKey, kNoKeystroke, kIdle } kind;
  // Read for kKey alone; the other kinds leave it at its default.
  Keystroke key{};
};
Input key(Keystroke k) { return {Input::Kind::kKey, k}; }
// The cast goes through an unsigned byte because plain char may be signed, and a value above 0x7F
// would otherwise turn negative.
Input ch(char c) { return key(ordinaryKey(static_cast<std::uint8_t>(c))); }
const Input kEsc = ch('\x1b');
const Input kIdle{Input::Kind::kIdle};
const Input kNoKeystroke{Input::Kind::kNoKeystroke};

// Runs one row through a fresh decoder, so an Esc held at the end of one row cannot leak into the
// next. Each input yields at most one keystroke, and nothing is flushed after the last input: a
// row that expects a final lone Esc has to end with kIdle.
std::vector<Keystroke> decode(const std::vector<Input>& inputs) {
  AltChordDecoder decoder;
  std::vector<Keystroke> out;
  for (const Input& input : inputs) {
    std::optional<Keystroke> result;
    switch (input.kind) {
      case Input::Kind::kKey: result = decoder.feed(input.key); break;
      // An empty feed stands for input that was read but maps to no key. It still counts as what
      // followed the Esc, so the Esc is used up.
      case Input::Kind::kNoKeystroke: result = decoder.feed(std::nullopt); break;
      case Input::Kind::kIdle: result = decoder.inputIdle(); break;
    }
    if (result) out.push_back(*result);
  }
  return out;
}

TEST(AltChords, OnlyALoneEscIsEsc) {
  const Keystroke esc = ordinaryKey(27);
  struct Case {
    std::string name;
    std::vector<Input> inputs;
    std::vector<Keystroke> expected;
  };
  // An Esc is held until the next input settles it. In Esc Esc the second releases the first and
  // is held in turn, so kIdle then yields the second. After Esc, '[' or 'O' is held too, since it
  // may open a sequence: idle makes it a chord (26 or 24), more input makes it a sequence to
  // swallow. A CSI sequence is swallowed up to its final byte, '@' to '~': in Esc [ 2 9 ~ s the
  // '~' ends it and s is an ordinary key. An Esc or an idle also ends the swallowing.
  const std::vector<Case> cases = {
      {"Esc with nothing behind it", {kEsc, kIdle}, {esc}},
      {"Esc with x waiting behind it", {kEsc, ch('x'), kIdle}, {extendedKey(45)}},
      {"Esc, a pause, then x", {kEsc, kIdle, ch('x'), kIdle}, {esc, ordinaryKey('x')}},
      {"Esc Esc", {kEsc, kEsc, kIdle}, {esc, esc}},
      {"Esc, then Alt+Q", {kEsc, kEsc, ch('q'), kIdle}, {esc, extendedKey(16)}},
      {"Alt+Up", {kEsc, key(extendedKey(72))}, {extendedKey(152)}},
      {"Esc before a key with no chord: both dropped", {kEsc, ch(' '), ch('a'), kIdle},
       {ordinaryKey('a')}},
      {"Esc before input that is no keystroke: both dropped", {kEsc, kNoKeystroke, kIdle}, {}},
      {"plain keys pass at once", {ch('S'), ch('\t'), key(extendedKey(80))},
       {ordinaryKey('S'), ordinaryKey(9), extendedKey(80)}},
      {"idle without an Esc held gives nothing", {kIdle, ch('a'), kIdle}, {ordinaryKey('a')}},
      // Sequences curses did not know must not leave their last letter as a command.
      {"unknown CSI sequence dropped whole", {kEsc, ch('['), ch('1'), ch(';'), ch('9'), ch('A'), kIdle}, {}},
      {"unknown CSI sequence, then a key", {kEsc, ch('['), ch('2'), ch('9'), ch('~'), ch('s'), kIdle},
       {ordinaryKey('s')}},
      {"CSI with an intermediate blank dropped whole", {kEsc, ch('['), ch(' '), ch('q'), kIdle}, {}},
      {"CSI ended by @, the first final byte, then a key", {kEsc, ch('['), ch('@'), ch('x'), kIdle},
       {ordinaryKey('x')}},
      {"unknown SS3 sequence dropped whole", {kEsc, ch('O'), ch('P'), kIdle}, {}},
      {"Esc [ alone is Alt+[", {kEsc, ch('['), kIdle}, {extendedKey(26)}},
      {"Esc O alone is Alt+Shift+O", {kEsc, ch('O'), kIdle}, {extendedKey(24)}},
      {"Esc o is Alt+O", {kEsc, ch('o'), kIdle}, {extendedKey(24)}},
      {"CSI cut short by an Esc", {kEsc, ch('['), ch('1'), kEsc, kIdle}, {esc}},
      {"CSI cut short by the end of input", {kEsc, ch('['), ch('1'), kIdle, ch('x')}, {ordinaryKey('x')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Comparing whole vectors checks order and count as well, so a stray extra keystroke from a
    // swallowed sequence fails the row.
    EXPECT_EQ(decode(c.inputs), c.expected);
  }
}

TEST(AltChords, DecoderSaysWhileItHoldsAnEsc) {
  AltChordDecoder decoder;
  EXPECT_FALSE(decoder.holdingEsc());
  // Feeding Esc returns nothing yet, since the next input may make it a chord.
  EXPECT_EQ(decoder.feed(ordinaryKey(27)), std::nullopt);
  EXPECT_TRUE(decoder.holdingEsc());
  // Going idle both hands out the Esc and clears the hold; a second idle would have nothing to
  // give.
  EXPECT_EQ(decoder.inputIdle(), ordinaryKey(27));
  EXPECT_FALSE(decoder.holdingEsc());
}

// Terminal input as curses reads it, byte by byte with key codes between, through the
// UTF-8 assembly and the Alt chords.
struct Read {
  // Bytes and key codes are kept apart because the same number can mean either, and they enter the
  // decoder by different calls.
  enum class Kind { kByte, kKeyCode, kPause } kind;
  // The byte or the key code, according to kind; unused for kPause.
  int value = 0;
};
Read bytes1(unsigned char b) { return {Read::Kind::kByte, b}; }
// Splits text into single byte reads. Without the cast to unsigned char, a byte such as 0xC3 could
// arrive as a negative value where char is signed.
std::vector<Read> bytes(const std::string& text) {
  std::vector<Read> out;
  for (char c : text) out.push_back(bytes1(static_cast<unsigned char>(c)));
  return out;
}
Read keyCode(int code) { return {Read::Kind::kKeyCode, code}; }
const Read kPause{Read::Kind::kPause};

// Feeds all parts in order to one decoder. The division into parts only lets byte strings be mixed
// with key codes and pauses; no pause is implied between them, so a character or chord may span
// two parts. As in decode, nothing is flushed at the end.
std::vector<Keystroke> read(const std::vector<std::vector<Read>>& parts) {
  TerminalInputDecoder decoder;
  std::vector<Keystroke> out;
  for (const auto& part : parts) {
    for (const Read& r : part) {
      std::optional<Keystroke> result;
      switch (r.kind) {
        case Read::Kind::kByte: result = decoder.feedByte(static_cast<std::uint8_t>(r.value)); break;
        case Read::Kind::kKeyCode: result = decoder.feedKeyCode(r.value); break;
        case Read::Kind::kPause: result = decoder.inputIdle(); break;
      }
      if (result) out.push_back(*result);
    }
  }
  return out;
}

TEST(TerminalInput, BytesBecomeCharactersAndStrayBytesAreDropped) {
  const Keystroke down = extendedKey(80);
  struct Case {
    std::string name;
    std::vector<std::vector<Read>> parts;
    std::vector<Keystroke> expected;
  };
  // A partial character is dropped when a byte that cannot continue it arrives, and that byte is
  // then taken afresh: in E9 C3 A9 the E9 is lost and C3 A9 gives 0x82. Complete characters
  // without a usable code, such as E2 86 90 (U+2190), are dropped as well, so the '*' after it is
  // a plain key and not a chord. The literal "\xe9" "a" is split because a hex escape would
  // otherwise take in the a as another digit.
  const std::vector<Case> cases = {
      {"ASCII", {bytes("Ab1")}, {ordinaryKey('A'), ordinaryKey('b'), ordinaryKey('1')}},
      {"e acute in UTF-8", {bytes("\xc3\xa9")}, {ordinaryKey(0x82)}},
      {"box drawing in UTF-8", {bytes("\xe2\x95\x90")}, {ordinaryKey(0xCD)}},
      {"a stray lead byte, then Down", {bytes("\xe9"), {keyCode(cc::kDown)}}, {down}},
      {"a stray lead byte, then a letter", {bytes("\xe9" "a")}, {ordinaryKey('a')}},
      {"two stray lead bytes, then Del", {bytes("\xc3\xe9"), {keyCode(cc::kDel)}}, {extendedKey(83)}},
      {"a byte no UTF-8 starts with", {bytes("\xff" "x")}, {ordinaryKey('x')}},
      {"a lone continuation byte", {bytes("\x82" "x")}, {ordinaryKey('x')}},
      {"a stray byte, then a character", {bytes("\xe9\xc3\xa9")}, {ordinaryKey(0x82)}},
      {"a stray byte, then Esc alone", {bytes("\xe9\x1b"), {kPause}}, {ordinaryKey(27)}},
      {"a stray byte, then Alt+X", {bytes("\xc3\x1bx")}, {extendedKey(45)}},
      {"a character cut short by a pause", {bytes("\xe2\x95"), {kPause}, bytes("a")}, {ordinaryKey('a')}},
      {"a surrogate is no character", {bytes("\xed\xa0\x80" "b")}, {ordinaryKey('b')}},
      {"a character the code page lacks", {bytes("\xe2\x82\xac" "c")}, {ordinaryKey('c')}},
      {"the glyph of Esc, then a key", {bytes("\xe2\x86\x90" "*")}, {ordinaryKey('*')}},
      {"Down as a key code", {{keyCode(cc::kDown)}}, {down}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read(c.parts), c.expected);
  }
}

TEST(TerminalInput, EachCodePageCharacterAboveAsciiTypedIsItsByte) {
  for (const test_support::CodePageCharacter& c : test_support::kCodePageAboveAscii) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    // The pause would discard an unfinished character, so the result is a single keystroke only if
    // the bytes formed a complete one. The trace above shows the code as a number.
    EXPECT_EQ(read({bytes(std::string(c.utf8)), {kPause}}), std::vector<Keystroke>{ordinaryKey(c.byte)});
  }
}

// holding() covers two states: an unfinished UTF-8 character and a held Esc. The test passes
// through both with one decoder.
TEST(TerminalInput, DecoderHoldsWhileACharacterIsIncomplete) {
  TerminalInputDecoder decoder;
  EXPECT_FALSE(decoder.holding());
  EXPECT_EQ(decoder.feedByte(0xC3), std::nullopt);
  EXPECT_TRUE(decoder.holding()) << "only input already waiting may complete it";
  // Idle drops the unfinished character and returns nothing, unlike a held Esc, which idle would
  // hand out as a key.
  EXPECT_EQ(decoder.inputIdle(), std::nullopt);
  EXPECT_FALSE(decoder.holding());
  // The dropped 0xC3 leaves no trace: the Esc is held just as it would be in a new decoder.
  EXPECT_EQ(decoder.feedByte(0x1B), std::nullopt);
  EXPECT_TRUE(decoder.holding());
}

}  // namespace
}  // namespace console
