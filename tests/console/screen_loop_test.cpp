// Tests of the screen loop: each answer of a key row draws its own level and nothing
// more, a key no row takes draws nothing unless a row for any other key says otherwise,
// and the sheet's way of reading keys upper-cases letters.
#include "console/screen_loop.h"

#include <gtest/gtest.h>

#include <string>

#include "console/scripted_backend.h"

namespace console {
namespace {

struct Recorder {
  std::string drawn;  // one letter a draw step: E, P or R
  std::string keys;   // the keys the rows saw
};

Next answer(Recorder& r, KeyCode key, Next next) {
  r.keys += static_cast<char>(key);
  return next;
}
Next nothing(Recorder& r, KeyCode key) { return answer(r, key, Next::kNothing); }
Next rows(Recorder& r, KeyCode key) { return answer(r, key, Next::kListRows); }
Next page(Recorder& r, KeyCode key) { return answer(r, key, Next::kPage); }
Next everything(Recorder& r, KeyCode key) { return answer(r, key, Next::kEverything); }
Next leave(Recorder& r, KeyCode key) { return answer(r, key, Next::kLeave); }

constexpr auto kKeys = keyRows(keyRow('N', "", nothing), keyRow('R', "", rows), keyRow('P', "", page),
                               keyRow('E', "", everything), keyRow('Q', "", leave));
constexpr auto kKeysWithOther = keyRows(keyRow('Q', "", leave), keyRow(kAnyOtherKey, "", rows));

constexpr Redraws<Recorder> kDraws{[](Recorder& r) { r.drawn += 'E'; }, [](Recorder& r) { r.drawn += 'P'; },
                                   [](Recorder& r) { r.drawn += 'R'; }};

struct LoopCase {
  const char* name;
  const char* typed;  // ends with the key that leaves
  std::span<const KeyBinding<Recorder>> table;
  KeyRead read;
  const char* expectedDrawn;
  const char* expectedKeys;
};

TEST(RunScreen, EachAnswerDrawsItsOwnLevel) {
  const LoopCase cases[] = {
      {"opening only", "Q", kKeys, KeyRead::kKeystroke, "E", "Q"},
      {"each level once", "NRPEQ", kKeys, KeyRead::kKeystroke, "ERPE", "NRPEQ"},
      {"a key of no row draws nothing", "xyQ", kKeys, KeyRead::kKeystroke, "E", "Q"},
      {"a row for any other key takes the rest", "xyQ", kKeysWithOther, KeyRead::kKeystroke, "ERR", "xyQ"},
      {"keystrokes keep their case", "rQ", kKeys, KeyRead::kKeystroke, "E", "Q"},
      {"characters are upper-cased", "rpq", kKeys, KeyRead::kUpperCaseChar, "ERP", "RPQ"},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedBackend keys;
    keys.type(c.typed);
    Console con(keys);
    Recorder recorder;
    runScreen(con, c.table, recorder, kDraws, c.read);
    EXPECT_EQ(recorder.drawn, c.expectedDrawn);
    EXPECT_EQ(recorder.keys, c.expectedKeys);
    EXPECT_TRUE(keys.exhausted());
  }
}

TEST(KeyRows, EitherCaseGivesBothLettersOneLabel) {
  constexpr auto rowsOf = keyRows(eitherCase('D', "D", nothing), keyRow('7', "7", nothing));
  ASSERT_EQ(rowsOf.size(), 3u);
  EXPECT_EQ(rowsOf[0].key, 'D');
  EXPECT_EQ(rowsOf[0].label, "D");
  EXPECT_EQ(rowsOf[1].key, 'd');
  EXPECT_EQ(rowsOf[1].label, "");
  EXPECT_EQ(rowsOf[2].key, '7');
}

}  // namespace
}  // namespace console
