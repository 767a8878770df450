// A JSON document read within the bounds a document of the JSON report keeps: nesting
// a few levels deep, each key once, numbers quoted in messages as they were written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace app {

// The report nests five arrays and objects in one another; a document that nests more
// than this many holds nothing a report has.
inline constexpr int kDeepestNesting = 16;

class JsonDocument {
 public:
  using Json = nlohmann::ordered_json;

  // The document in text, or nullopt with the reason in problem: not JSON, nested
  // deeper than kDeepestNesting, a key given twice in one object, or a number too large
  // for a double, each with the JSON path where it stands ("characters[0]: the key
  // \"index\" is given twice").
  static std::optional<JsonDocument> parse(std::string_view text, std::string& problem);

  const Json& root() const { return *root_; }

  // The value as a message quotes it: at most 40 characters, with "..." where it is cut,
  // numbers as the document wrote them. Never writes out more of a value than it shows.
  std::string shown(const Json& value) const;

  // An integer, or a number with no fraction (1e3, 2.0), held to the range of
  // std::int64_t (a larger one stands outside every range a field has); nullopt for a
  // fraction and for what is no number.
  static std::optional<std::int64_t> wholeNumber(const Json& value);

 private:
  class Builder;
  JsonDocument() : root_(std::make_unique<Json>()) {}
  void appendShown(const Json& value, std::string& out) const;

  // On the heap, so that the addresses the texts below are kept under stay the same.
  std::unique_ptr<Json> root_;
  // The text of each number with a fraction or an exponent, which a double holds only
  // approximately (and an integer beyond 64 bits, which becomes one).
  std::unordered_map<const Json*, std::string> written_;
};

}  // namespace app
