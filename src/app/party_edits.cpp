// Every field of the JSON report has one rule here: where it is stored and which range
// of data/field_ranges.h a changed value must lie in. The edits go to a copy, so a
// document with one bad field changes nothing.
#include "app/party_edits.h"

#include <fcntl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <span>

#include "app/json_document.h"
#include "app/party_report.h"
#include "console/code_page_437.h"
#include "console/console.h"
#include "console/dos_names.h"
#include "console/file_calls.h"
#include "console/file_error.h"
#include "console/text_escape.h"
#include "data/character_record.h"
#include "data/field_ranges.h"
#include "data/item_database.h"
#include "state/tables.h"

namespace app {

namespace {

using data::CharacterRecord;
using json = JsonDocument::Json;

// A document of every field of a party of four is some 40 KiB; 16 MiB leaves room for
// any layout a script may write, and bounds what a wrong file can take.
constexpr std::size_t kLargestDocument = 16 * 1024 * 1024;
// A document that misses throughout would fill the terminal with the same line.
constexpr std::size_t kShownErrors = 20;

using data::FieldRange;
namespace range = data::range;

std::size_t utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  return 4;
}

bool isHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// The code-page-437 bytes of a name as the report writes it: UTF-8, with \xHH for a
// control byte. Empty, with the reason in problem, when a character has no byte.
std::optional<std::string> nameBytes(std::string_view text, std::string& problem) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size();) {
    if (text.substr(i, 2) == "\\x" && i + 4 <= text.size() && isHexDigit(text[i + 2]) &&
        isHexDigit(text[i + 3])) {
      bytes += static_cast<char>(std::stoi(std::string(text.substr(i + 2, 2)), nullptr, 16));
      i += 4;
      continue;
    }
    const std::string_view character = text.substr(i, utf8Length(static_cast<unsigned char>(text[i])));
    const std::string byte = cp437::fromUtf8(character);
    if (byte == "?" && character != "?") {
      problem = "code page 437 has no " + std::string(character);
      return std::nullopt;
    }
    bytes += byte;
    i += character.size();
  }
  return bytes;
}

// A member of a JSON object the document may hold, and what its value does to the
// target the object stands for: the party, a character, one of its skills or slots.
template <typename Target>
struct Member {
  std::string_view key;
  std::function<void(Target& target, const json& value, const std::string& path)> apply;
};
template <typename Target>
using Members = std::vector<Member<Target>>;

struct SkillEdit {
  CharacterRecord& record;
  int number;
};

// A slot's item number and its bytes 1 and 2 are one value written twice in the
// report: whichever of the two the document changes is taken, and both only when they
// agree, which is known once the whole entry is read.
struct SlotEdit {
  std::span<std::uint8_t, data::kSlotSize> bytes;
  int storedItem;
  bool itemBytesChanged = false;
  std::optional<std::int64_t> newItem;
  std::string itemPath;   // where the document gives the item, when it does
  std::string bytesPath;  // where it gives the twelve bytes, when it does
};

// A byte of the record that a named field of the document sets: a byte edit of the
// same document must agree with it.
struct Claim {
  std::uint8_t value;
  std::string path;
};

// A byte set by its offset ("bytes": {"28": 255}), applied once every named field of
// its character is read.
struct ByteEdit {
  int offset;
  std::uint8_t value;
  std::string path;
};

// The edits of one document, made on a copy of the records. The tables of members are
// built once, for every character the document names.
class DocumentEdits {
 public:
  DocumentEdits(const JsonDocument& document, const data::PartyRecords& records, int partySize);

  void apply();

  const data::PartyRecords& records() const { return records_; }
  // The first kShownErrors lines, and how many more there are.
  std::vector<std::string> errors;
  std::size_t unshownErrors = 0;

 private:
  void fail(const std::string& path, const std::string& message) {
    if (errors.size() < kShownErrors) {
      errors.push_back(path + ": " + message);
    } else {
      ++unshownErrors;
    }
  }
  std::string shown(const json& value) const { return document_.shown(value); }

  bool isObject(const json& value, const std::string& path);
  bool isArray(const json& value, const std::string& path);
  template <typename Target>
  void applyMembers(Target& target, const json& object, const std::string& path, const Members<Target>& members);
  // Stores a whole number equal to the stored one or in the range.
  void applyNumber(const json& value, const std::string& path, std::int64_t stored, FieldRange range,
                   const std::function<void(std::int64_t)>& store);
  // Entries of an array picked by a number they hold under key, each given only once.
  void applyNumberedEntries(const json& array, const std::string& path, std::string_view key, FieldRange range,
                            const std::function<void(int, const json&, const std::string&)>& apply);

  // The record an entry of "characters" picks by its "index"; nullptr, with the reason
  // given, when it picks none or one picked before.
  CharacterRecord* pickedCharacter(const json& entry, const std::string& path, std::set<int>& seen);
  void applyCharacters(const json& value, const std::string& path);
  // False, with the reason given, when the name does not fit.
  bool applyName(CharacterRecord& c, const json& value, const std::string& path);
  void applySlot(CharacterRecord& c, int s, const json& entry, const std::string& path);
  void readByteEdits(const json& value, const std::string& path);
  void applyByteEdits(CharacterRecord& c);
  // The named field at path sets the record's bytes from offset on to these.
  void claim(int offset, std::span<const std::uint8_t> bytes, const std::string& path);

  template <typename Target>
  static Member<Target> readOnly(std::string_view key) {
    return {key, [](Target&, const json&, const std::string&) {}};
  }
  Member<CharacterRecord> byteField(std::string_view key, int at, FieldRange range);
  Member<CharacterRecord> wordField(std::string_view key, int at, FieldRange range);
  // {"current": n, "maximum": m}: hit points, or the spell points of a realm.
  Member<CharacterRecord> wordPairField(std::string_view key, int current, int maximum, FieldRange range);
  // {"number": n, "name": ...}: the number of a race, sex or class, the name for reading.
  Member<CharacterRecord> tableNumberField(std::string_view key, int at, FieldRange range);

  const JsonDocument& document_;
  data::PartyRecords records_;
  int partySize_;
  Members<data::PartyRecords> documentMembers_;
  Members<CharacterRecord> characterMembers_;
  Members<SkillEdit> skillMembers_;
  Members<SlotEdit> slotMembers_;
  // Of the character being read.
  std::map<int, Claim> claims_;
  std::vector<ByteEdit> byteEdits_;
};

Member<CharacterRecord> DocumentEdits::byteField(std::string_view key, int at, FieldRange range) {
  return {key, [this, at, range](CharacterRecord& c, const json& v, const std::string& p) {
            applyNumber(v, p, c.byte(at), range, [&](std::int64_t n) {
              c.setByte(at, static_cast<std::uint8_t>(n));
              claim(at, std::span(c.bytes).subspan(static_cast<std::size_t>(at), 1), p);
            });
          }};
}

Member<CharacterRecord> DocumentEdits::wordField(std::string_view key, int at, FieldRange range) {
  return {key, [this, at, range](CharacterRecord& c, const json& v, const std::string& p) {
            applyNumber(v, p, c.word(at), range, [&](std::int64_t n) {
              c.setWord(at, static_cast<std::int16_t>(n));
              claim(at, std::span(c.bytes).subspan(static_cast<std::size_t>(at), 2), p);
            });
          }};
}

Member<CharacterRecord> DocumentEdits::wordPairField(std::string_view key, int current, int maximum,
                                                     FieldRange range) {
  return {key, [this, pair = Members<CharacterRecord>{wordField("current", current, range),
                                                      wordField("maximum", maximum, range)}](
                   CharacterRecord& c, const json& v, const std::string& p) { applyMembers(c, v, p, pair); }};
}

Member<CharacterRecord> DocumentEdits::tableNumberField(std::string_view key, int at, FieldRange range) {
  return {key, [this, fields = Members<CharacterRecord>{byteField("number", at, range),
                                                        readOnly<CharacterRecord>("name")}](
                   CharacterRecord& c, const json& v, const std::string& p) { applyMembers(c, v, p, fields); }};
}

DocumentEdits::DocumentEdits(const JsonDocument& document, const data::PartyRecords& records, int partySize)
    : document_(document), records_(records), partySize_(partySize) {
  documentMembers_ = {
      readOnly<data::PartyRecords>("file"),
      {"partySize",
       [this](data::PartyRecords&, const json& v, const std::string& p) {
         const auto size = JsonDocument::wholeNumber(v);
         if (size != partySize_) {
           fail(p, "the document is of a party of " + shown(v) + ", the saved game is read as " +
                       std::to_string(partySize_) + " (--party sets it)");
         }
       }},
      {"characters", [this](data::PartyRecords&, const json& v, const std::string& p) { applyCharacters(v, p); }},
  };

  Members<CharacterRecord> attributes;
  for (int a = 0; a < data::kAttributeCount; ++a) {
    attributes.push_back(byteField(kAttributeNames[a],
                                   CharacterRecord::attributeOffset(static_cast<data::Attribute>(a)),
                                   range::kAttribute));
  }
  Members<CharacterRecord> realms;
  for (int r = 0; r < data::kRealmCount; ++r) {
    const auto realm = static_cast<data::Realm>(r);
    realms.push_back(wordPairField(kRealmNames[r], CharacterRecord::currentSpellOffset(realm),
                                   CharacterRecord::maxSpellOffset(realm), range::kSpellPoints));
  }
  characterMembers_ = {
      readOnly<CharacterRecord>("index"),
      {"name",
       [this](CharacterRecord& c, const json& v, const std::string& p) {
         if (applyName(c, v, p)) {
           claim(data::offset::kName,
                 std::span(c.bytes).subspan(data::offset::kName, data::offset::kNameLength), p);
         }
       }},
      tableNumberField("race", data::offset::kRace, range::kRace),
      tableNumberField("sex", data::offset::kSex, range::kSex),
      tableNumberField("class", data::offset::kClass, range::kClass),
      wordPairField("hitPoints", data::offset::kHitPoints, data::offset::kMaxHitPoints, range::kHitPoints),
      {"attributes", [this, attributes](CharacterRecord& c, const json& v,
                                        const std::string& p) { applyMembers(c, v, p, attributes); }},
      {"spellPoints",
       [this, realms](CharacterRecord& c, const json& v, const std::string& p) { applyMembers(c, v, p, realms); }},
      {"skills",
       [this](CharacterRecord& c, const json& v, const std::string& p) {
         applyNumberedEntries(v, p, "number", range::kSkillNumber, [&](int n, const json& entry, const std::string& at) {
           SkillEdit skill{c, n};
           applyMembers(skill, entry, at, skillMembers_);
         });
       }},
      {"slots",
       [this](CharacterRecord& c, const json& v, const std::string& p) {
         applyNumberedEntries(v, p, "slot", range::kSlotNumber,
                              [&](int s, const json& entry, const std::string& at) { applySlot(c, s, entry, at); });
       }},
      // The report's hex of the whole record is for reading; bytes are set by offset.
      {"bytes",
       [this](CharacterRecord&, const json& v, const std::string& p) {
         if (!v.is_string()) readByteEdits(v, p);
       }},
  };

  skillMembers_ = {
      readOnly<SkillEdit>("number"),
      readOnly<SkillEdit>("name"),
      {"level",
       [this](SkillEdit& skill, const json& v, const std::string& p) {
         const int at = CharacterRecord::skillOffset(skill.number);
         applyNumber(v, p, skill.record.byte(at), range::kSkillLevel, [&](std::int64_t n) {
           skill.record.setByte(at, static_cast<std::uint8_t>(n));
           claim(at, std::span(skill.record.bytes).subspan(static_cast<std::size_t>(at), 1), p);
         });
       }},
  };

  slotMembers_ = {
      readOnly<SlotEdit>("slot"),
      readOnly<SlotEdit>("name"),
      {"item",
       [this](SlotEdit& slot, const json& v, const std::string& p) {
         applyNumber(v, p, slot.storedItem, range::kItem, [&](std::int64_t n) {
           if (n != slot.storedItem) slot.newItem = n;
           slot.itemPath = p;
         });
       }},
      {"bytes",
       [this](SlotEdit& slot, const json& v, const std::string& p) {
         if (!isArray(v, p)) return;
         if (v.size() != slot.bytes.size()) {
           fail(p, "has " + std::to_string(v.size()) + " entries, a slot has " + std::to_string(slot.bytes.size()));
           return;
         }
         for (std::size_t k = 0; k < slot.bytes.size(); ++k) {
           applyNumber(v[k], p + "[" + std::to_string(k) + "]", slot.bytes[k], range::kSlotByte,
                       [&, k](std::int64_t n) {
                         if (n == slot.bytes[k]) return;
                         slot.bytes[k] = static_cast<std::uint8_t>(n);
                         slot.itemBytesChanged = slot.itemBytesChanged || k < 2;
                       });
         }
         slot.bytesPath = p;
       }},
  };
}

bool DocumentEdits::isObject(const json& value, const std::string& path) {
  if (value.is_object()) return true;
  fail(path, "must be an object, not " + shown(value));
  return false;
}

bool DocumentEdits::isArray(const json& value, const std::string& path) {
  if (value.is_array()) return true;
  fail(path, "must be an array, not " + shown(value));
  return false;
}

template <typename Target>
void DocumentEdits::applyMembers(Target& target, const json& object, const std::string& path,
                                 const Members<Target>& members) {
  if (!isObject(object, path)) return;
  for (const auto& [key, value] : object.items()) {
    const std::string memberPath = path.empty() ? key : path + "." + key;
    // The key named again for the lambda: clang 14 cannot capture a structured binding.
    const auto member = std::find_if(members.begin(), members.end(),
                                     [&k = key](const Member<Target>& m) { return m.key == k; });
    if (member == members.end()) {
      fail(memberPath, "is no field of the report");
    } else {
      member->apply(target, value, memberPath);
    }
  }
}

void DocumentEdits::applyNumber(const json& value, const std::string& path, std::int64_t stored, FieldRange range,
                                const std::function<void(std::int64_t)>& store) {
  const auto number = JsonDocument::wholeNumber(value);
  if (!number) {
    fail(path, "must be a whole number, not " + shown(value));
  } else if (*number != stored && !range.holds(*number)) {
    fail(path, shown(value) + " is outside " + range.text());
  } else {
    // What is stored stands, in range or not: a dead character's 0 hit points stay.
    store(*number);
  }
}

void DocumentEdits::applyNumberedEntries(
    const json& array, const std::string& path, std::string_view key, FieldRange range,
    const std::function<void(int, const json&, const std::string&)>& apply) {
  if (!isArray(array, path)) return;
  std::set<std::int64_t> seen;
  for (std::size_t i = 0; i < array.size(); ++i) {
    const std::string entryPath = path + "[" + std::to_string(i) + "]";
    const json& entry = array[i];
    if (!isObject(entry, entryPath)) continue;
    const auto picked = entry.find(key);
    if (picked == entry.end()) {
      fail(entryPath, "needs its \"" + std::string(key) + "\", " + range.text());
      continue;
    }
    const std::string keyPath = entryPath + "." + std::string(key);
    const auto number = JsonDocument::wholeNumber(*picked);
    if (!number) {
      fail(keyPath, "must be a whole number, not " + shown(*picked));
    } else if (!range.holds(*number)) {
      fail(keyPath, shown(*picked) + " is outside " + range.text());
    } else if (!seen.insert(*number).second) {
      fail(keyPath, std::to_string(*number) + " is given twice");
    } else {
      apply(static_cast<int>(*number), entry, entryPath);
    }
  }
}

void DocumentEdits::apply() {
  const json& document = document_.root();
  if (!document.is_object()) {
    fail("the document", "must be an object, not " + shown(document));
    return;
  }
  applyMembers(records_, document, "", documentMembers_);
}

void DocumentEdits::applyCharacters(const json& value, const std::string& path) {
  if (!isArray(value, path)) return;
  std::set<int> seen;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const std::string entryPath = path + "[" + std::to_string(i) + "]";
    if (CharacterRecord* c = pickedCharacter(value[i], entryPath, seen)) {
      claims_.clear();
      byteEdits_.clear();
      applyMembers(*c, value[i], entryPath, characterMembers_);
      applyByteEdits(*c);
    }
  }
}

CharacterRecord* DocumentEdits::pickedCharacter(const json& entry, const std::string& path, std::set<int>& seen) {
  if (!isObject(entry, path)) return nullptr;
  const FieldRange indexRange{1, partySize_};
  const auto index = entry.find("index");
  if (index == entry.end()) {
    fail(path, "needs the \"index\" of its character, " + indexRange.text());
    return nullptr;
  }
  const auto number = JsonDocument::wholeNumber(*index);
  if (!number) {
    fail(path + ".index", "must be a whole number, not " + shown(*index));
    return nullptr;
  }
  if (!indexRange.holds(*number)) {
    fail(path + ".index", shown(*index) + " is outside " + indexRange.text() + " (the party's characters)");
    return nullptr;
  }
  if (!seen.insert(static_cast<int>(*number)).second) {
    fail(path + ".index", "character " + std::to_string(*number) + " is given twice");
    return nullptr;
  }
  return &records_[static_cast<std::size_t>(*number - 1)];
}

bool DocumentEdits::applyName(CharacterRecord& c, const json& value, const std::string& path) {
  if (!value.is_string()) {
    fail(path, "must be a string, not " + shown(value));
    return false;
  }
  const std::string text = value.get<std::string>();
  const std::string stored = c.name();
  if (text == reportText(stored)) return true;
  std::string problem;
  const auto bytes = nameBytes(text, problem);
  if (!bytes) {
    fail(path, shown(value) + ": " + problem);
    return false;
  }
  if (const std::string tooLong = data::nameLengthProblem(*bytes); !tooLong.empty()) {
    fail(path, shown(value) + " " + tooLong);
    return false;
  }
  c.setName(*bytes);
  return true;
}

void DocumentEdits::applySlot(CharacterRecord& c, int s, const json& entry, const std::string& path) {
  SlotEdit slot{c.slot(s), data::slotItemNumber(c.slot(s)), false, std::nullopt, {}, {}};
  applyMembers(slot, entry, path, slotMembers_);
  if (slot.newItem) {
    if (slot.itemBytesChanged && data::slotItemNumber(slot.bytes) != *slot.newItem) {
      fail(path + ".item", std::to_string(*slot.newItem) +
                               " disagrees with its bytes 1 and 2, which the document changes to " +
                               std::to_string(data::slotItemNumber(slot.bytes)));
      return;
    }
    slot.bytes[0] = static_cast<std::uint8_t>(*slot.newItem & 0xFF);
    slot.bytes[1] = static_cast<std::uint8_t>((*slot.newItem >> 8) & 0xFF);
  }
  const int at = CharacterRecord::slotOffset(s);
  if (!slot.itemPath.empty()) claim(at, slot.bytes.first(2), slot.itemPath);
  if (!slot.bytesPath.empty()) claim(at, slot.bytes, slot.bytesPath);
}

void DocumentEdits::claim(int offset, std::span<const std::uint8_t> bytes, const std::string& path) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    claims_.try_emplace(offset + static_cast<int>(i), Claim{bytes[i], path});
  }
}

void DocumentEdits::readByteEdits(const json& value, const std::string& path) {
  if (!value.is_object()) {
    fail(path, "must be an object of record offsets and byte values (\"28\": 255), not " + shown(value));
    return;
  }
  for (const auto& member : value.items()) {
    const std::string& key = member.key();
    const std::string bytePath = path + "." + key;
    // One spelling for each offset: decimal, no sign, no leading zero.
    const bool decimal = !key.empty() && key.size() <= 3 &&
                         std::all_of(key.begin(), key.end(), [](char d) { return d >= '0' && d <= '9'; }) &&
                         (key == "0" || key[0] != '0');
    if (!decimal || !range::kRecordOffset.holds(std::stoi(key))) {
      fail(bytePath, "is no offset of the record, " + range::kRecordOffset.text());
      continue;
    }
    const auto number = JsonDocument::wholeNumber(member.value());
    if (!number) {
      fail(bytePath, "must be a whole number, not " + shown(member.value()));
    } else if (!range::kRecordByte.holds(*number)) {
      fail(bytePath, shown(member.value()) + " is outside " + range::kRecordByte.text());
    } else {
      byteEdits_.push_back({std::stoi(key), static_cast<std::uint8_t>(*number), bytePath});
    }
  }
}

void DocumentEdits::applyByteEdits(CharacterRecord& c) {
  for (const ByteEdit& edit : byteEdits_) {
    const auto claimed = claims_.find(edit.offset);
    if (claimed != claims_.end() && claimed->second.value != edit.value) {
      fail(edit.path, std::to_string(edit.value) + " clashes with " + claimed->second.path + ", which sets byte " +
                          std::to_string(edit.offset) + " to " + std::to_string(claimed->second.value));
    } else {
      c.setByte(edit.offset, edit.value);
    }
  }
}

// The text of the document, or why there is none and the exit status that says so.
struct DocumentText {
  std::string text;
  std::string problem;
  int status = kExitDone;
};

std::string quotedName(const std::string& documentFile) {
  return documentFile == "-" ? "standard input" : console::quoted(documentFile);
}

DocumentText tooLarge(const std::string& documentFile) {
  return {{}, quotedName(documentFile) + " is larger than 16 MiB, more than any document of the report needs",
          kExitBadRequest};
}

// Any kind of file will do (a pipe from a script, /dev/stdin); a reading that fails
// is the file's trouble, one that goes on past kLargestDocument the document's.
DocumentText readDocument(const std::string& documentFile, std::istream& in, console::FileCalls& calls) {
  DocumentText document;
  std::vector<char> block(64 * 1024);
  if (documentFile == "-") {
    while (in && document.text.size() <= kLargestDocument) {
      in.read(block.data(), static_cast<std::streamsize>(block.size()));
      document.text.append(block.data(), static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) return {{}, "cannot read standard input", kExitFileTrouble};
    return document.text.size() > kLargestDocument ? tooLarge(documentFile) : document;
  }
  const auto cannotRead = [&documentFile] {
    return DocumentText{{}, "cannot read " + quotedName(documentFile) + ": " + std::strerror(errno),
                        kExitFileTrouble};
  };
  const int fd = calls.open(documentFile.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) return cannotRead();
  struct Closer {
    console::FileCalls& calls;
    int fd;
    ~Closer() { calls.close(fd); }
  } closer{calls, fd};
  while (document.text.size() <= kLargestDocument) {
    const ssize_t n = calls.read(fd, block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return cannotRead();
    if (n == 0) return document;
    document.text.append(block.data(), static_cast<std::size_t>(n));
  }
  return tooLarge(documentFile);
}

std::string escaped(const std::string& text) { return console::escapeControlCharacters(text); }

// Carrying values from one game into another is what a document is for, so one printed
// from another saved game is applied; but it is said, in case the wrong game was named.
void warnOfAnotherGame(std::string_view document, const std::string& saveFile, std::ostream& err) {
  std::string problem;
  const auto parsed = JsonDocument::parse(document, problem);
  if (!parsed || !parsed->root().is_object()) return;
  const auto file = parsed->root().find("file");
  if (file == parsed->root().end() || !file->is_string()) return;
  const std::string from = file->get<std::string>();
  const auto nameOf = [](const std::string& path) { return console::toUpper(console::dosPath(path).filename().string()); };
  if (nameOf(from) == nameOf(saveFile)) return;
  err << "v7edit: the document was printed from " << console::printableQuoted(from) << "; applying it to "
      << console::printableQuoted(saveFile) << " all the same\n";
}

}  // namespace

std::vector<std::string> applyPartyEdits(std::string_view document, data::PartyRecords& records,
                                         int partySize) {
  std::string problem;
  const auto parsed = JsonDocument::parse(document, problem);
  if (!parsed) return {problem};
  DocumentEdits edits(*parsed, records, partySize);
  edits.apply();
  if (edits.errors.empty()) records = edits.records();
  if (edits.unshownErrors > 0) edits.errors.push_back("and " + std::to_string(edits.unshownErrors) + " more");
  return edits.errors;
}

int applyEditsCommand(const std::string& documentFile, const std::string& saveFile,
                      const PartyWriteOptions& options, std::istream& in, std::ostream& out,
                      std::ostream& err, console::FileCalls& calls) {
  const DocumentText document = readDocument(documentFile, in, calls);
  if (document.status != kExitDone) {
    err << "v7edit: " << escaped(document.problem) << "\n";
    if (document.status == kExitBadRequest) err << "v7edit: nothing was written\n";
    return document.status;
  }
  EditorState state;
  try {
    loadForWrite(state, saveFile, options);
  } catch (const console::FileError& error) {
    err << "v7edit: " << escaped(error.what()) << "\n";
    return kExitFileTrouble;
  }
  data::PartyRecords edited = state.party.records;
  const auto errors = applyPartyEdits(document.text, edited, options.partySize);
  if (!errors.empty()) {
    for (const std::string& error : errors) err << "v7edit: " << escaped(error) << "\n";
    err << "v7edit: nothing was written\n";
    return kExitBadRequest;
  }
  warnOfAnotherGame(document.text, saveFile, err);
  return writeEditedParty(state, edited, options, out, err);
}

}  // namespace app
