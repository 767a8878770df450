// The document is built from nlohmann's SAX events rather than by its own parser: the
// events let the depth be bounded before a level is built, a key be refused the moment
// it comes twice, and a number's text be kept.
#include "app/json_document.h"

#include <cmath>
#include <limits>
#include <unordered_set>
#include <utility>
#include <vector>

namespace app {

namespace {

using Json = JsonDocument::Json;

constexpr std::size_t kShownLength = 40;

// nlohmann's messages start with their exception's name in brackets.
std::string withoutExceptionName(const std::string& what) {
  const auto end = what.find("] ");
  return end == std::string::npos ? what : what.substr(end + 2);
}

}  // namespace

class JsonDocument::Builder final : public Json::json_sax_t {
 public:
  explicit Builder(JsonDocument& document) : document_(document) {}

  const std::string& problem() const { return problem_; }
  std::vector<std::string> floatTexts;  // in the order the document writes them

  bool null() override { return place(nullptr) != nullptr; }
  bool boolean(bool value) override { return place(value) != nullptr; }
  bool number_integer(number_integer_t value) override { return place(value) != nullptr; }
  bool number_unsigned(number_unsigned_t value) override { return place(value) != nullptr; }
  bool number_float(number_float_t value, const string_t& text) override {
    floatTexts.push_back(text);
    return place(value) != nullptr;
  }
  bool string(string_t& value) override { return place(std::move(value)) != nullptr; }
  bool binary(binary_t&) override { return false; }  // JSON text has none

  bool start_object(std::size_t) override { return open(Json::object()); }
  bool start_array(std::size_t) override { return open(Json::array()); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }

  bool key(string_t& key) override {
    Level& object = levels_.back();
    if (!object.keys.insert(key).second) {
      problem_ = pathOf(levels_.size() - 1) + ": the key \"" + key + "\" is given twice";
      return false;
    }
    object.key = std::move(key);
    return true;
  }

  bool parse_error(std::size_t, const std::string& token, const Json::exception& error) override {
    // 406: a number beyond a double's range, which nlohmann's lexer cannot hold.
    problem_ = error.id == 406 ? pathOf(levels_.size()) + ": " + token + " is outside every field's range"
                               : "not a JSON document: " + withoutExceptionName(error.what());
    return false;
  }

 private:
  struct Level {
    Json* value;
    std::unordered_set<std::string> keys;  // so that no member is ever searched for
    std::string key;                       // the member being read
  };

  // The path of the value at depth (0: the document), levels below it open inside it.
  std::string pathOf(std::size_t depth) const {
    std::string path;
    for (std::size_t i = 0; i < depth; ++i) {
      const Level& level = levels_[i];
      if (level.value->is_object()) {
        if (!path.empty()) path += '.';
        path += level.key;
      } else {
        // Below the innermost level the value is open already, its last element.
        const std::size_t size = level.value->size();
        path += '[';
        path += std::to_string(i + 1 < levels_.size() ? size - 1 : size);
        path += ']';
      }
    }
    return path.empty() ? "the document" : path;
  }

  Json* place(Json&& value) {
    if (levels_.empty()) {
      *document_.root_ = std::move(value);
      return document_.root_.get();
    }
    Json& parent = *levels_.back().value;
    if (parent.is_array()) {
      auto& elements = parent.get_ref<Json::array_t&>();
      elements.push_back(std::move(value));
      return &elements.back();
    }
    // key() has refused a repeated key, so the member is added without the search of
    // every member that ordered_json's own insert makes.
    auto& members = static_cast<Json::object_t::Container&>(parent.get_ref<Json::object_t&>());
    members.emplace_back(levels_.back().key, std::move(value));
    return &members.back().second;
  }

  bool open(Json&& container) {
    if (levels_.size() == static_cast<std::size_t>(kDeepestNesting)) {
      problem_ = pathOf(levels_.size()) + ": arrays and objects nested more than " +
                 std::to_string(kDeepestNesting) + " deep, where no field of the report is";
      return false;
    }
    Json* placed = place(std::move(container));
    levels_.push_back(Level{placed, {}, {}});
    return true;
  }

  bool close() {
    levels_.pop_back();
    return true;
  }

  JsonDocument& document_;
  std::vector<Level> levels_;
  std::string problem_;
};

std::optional<JsonDocument> JsonDocument::parse(std::string_view text, std::string& problem) {
  JsonDocument document;
  Builder builder(document);
  if (!Json::sax_parse(text, &builder)) {
    problem = builder.problem();
    return std::nullopt;
  }
  // The tree stands now, so its values keep their addresses: the texts go to them in
  // the order the document wrote them, which is the order of the tree.
  std::size_t next = 0;
  std::vector<const Json*> pending{document.root_.get()};
  while (!pending.empty()) {
    const Json* value = pending.back();
    pending.pop_back();
    if (value->is_number_float()) {
      document.written_[value] = builder.floatTexts[next++];
    } else if (value->is_structured()) {
      // Reversed, so the first child is taken next.
      for (auto child = value->crbegin(); child != value->crend(); ++child) pending.push_back(&*child);
    }
  }
  return document;
}

std::optional<std::int64_t> JsonDocument::wholeNumber(const Json& value) {
  constexpr auto kHighest = std::numeric_limits<std::int64_t>::max();
  constexpr auto kLowest = std::numeric_limits<std::int64_t>::min();
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    return number > static_cast<std::uint64_t>(kHighest) ? kHighest : static_cast<std::int64_t>(number);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (!value.is_number_float()) return std::nullopt;
  const double number = value.get<double>();
  if (number != std::trunc(number)) return std::nullopt;
  // 2^63 is the first double above the range; below -2^63 none is inside it.
  if (number >= 9223372036854775808.0) return kHighest;
  if (number < -9223372036854775808.0) return kLowest;
  return static_cast<std::int64_t>(number);
}

std::string JsonDocument::shown(const Json& value) const {
  std::string text;
  appendShown(value, text);
  return text.size() <= kShownLength ? text : text.substr(0, kShownLength - 3) + "...";
}

void JsonDocument::appendShown(const Json& value, std::string& out) const {
  // Each level writes a bracket before it goes down, so the depth is bounded by the
  // length shown as well as by the document's.
  const auto full = [&out] { return out.size() > kShownLength; };
  if (value.is_object()) {
    out += '{';
    bool first = true;
    for (const auto& member : value.items()) {
      if (full()) return;
      if (!std::exchange(first, false)) out += ',';
      out += Json(member.key()).dump() + ":";
      appendShown(member.value(), out);
    }
    out += '}';
  } else if (value.is_array()) {
    out += '[';
    bool first = true;
    for (const Json& element : value) {
      if (full()) return;
      if (!std::exchange(first, false)) out += ',';
      appendShown(element, out);
    }
    out += ']';
  } else if (const auto text = written_.find(&value); text != written_.end()) {
    out += text->second;
  } else {
    out += value.dump();
  }
}

}  // namespace app
