// The editor's built-in tables: skill groups and names, race and class names, and the
// "Index" order in which item lists run.
#pragma once

#include <array>
#include <string_view>

#include "data/character_record.h"
#include "data/item_database.h"

namespace app {

struct SkillGroup {
  std::string_view name;  // a label only; no screen shows it
  int size;
};

struct SkillTable {
  static constexpr int kGroupCount = 4;
  // Groups 1-4 at indices 0-3; skill numbers run through the groups in order.
  static const std::array<SkillGroup, kGroupCount> groups;
  // Skill n (1-34) at index n - 1; no name is longer than 12 characters.
  static const std::array<std::string_view, data::kSkillCount> names;

  static int groupSize(int group) { return groups.at(group - 1).size; }
  // Number of the first skill of a group (1-4): one more than the sizes before it.
  static int firstSkillOf(int group);
  static std::string_view skillName(int n) { return names.at(n - 1); }
};

// Indexed by the race byte; index 11 is empty text.
extern const std::array<std::string_view, 12> RaceNames;
// Indexed by the class byte; index 14 is empty text.
extern const std::array<std::string_view, 15> ClassNames;

// The name for a race or class byte; empty for a byte beyond the table.
std::string_view raceName(int race);
std::string_view className(int characterClass);

// The built-in "Index" order of the item numbers 1 to 570, and its inverse.
class IndexOrder {
 public:
  // The item number at position p (1-570).
  int itemAtPosition(int position) const { return tables().itemAt.at(position); }
  // The position (1-570) of item number i (1-570).
  int positionOfItem(int item) const { return tables().positionOf.at(item); }

  struct Tables {
    std::array<int, data::kItemCount + 1> itemAt{};
    std::array<int, data::kItemCount + 1> positionOf{};
  };

 private:
  // Both built by the compiler, which refuses a built-in list that is not a permutation
  // of 1 to 570.
  static const Tables& tables();
};

// The order an item list runs in: the "Index" order, or item-number order, in which
// position p holds item p. Positions and item numbers are 1 to 570.
class ItemOrder {
 public:
  ItemOrder(const IndexOrder& index, bool byIndex) : index_(&index), byIndex_(byIndex) {}

  bool byIndex() const { return byIndex_; }
  int itemAt(int position) const { return byIndex_ ? index_->itemAtPosition(position) : position; }
  int positionOf(int item) const { return byIndex_ ? index_->positionOfItem(item) : item; }
  // The other of the two orders.
  ItemOrder switched() const { return ItemOrder(*index_, !byIndex_); }

 private:
  const IndexOrder* index_;
  bool byIndex_;
};

}  // namespace app
