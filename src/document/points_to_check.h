#pragma once

// The lines of "Pontos a conferir" under a proposal: each item's points, and a point shared by
// many items written once with the items as ranges.
#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "tables/item_review.h"

namespace pregao {

// The kinds of point: those of the review, and one of the document's own, a value it cannot print
// as money.
inline constexpr std::size_t kUnprintablePoint = kReviewPointCount;
inline constexpr std::size_t kPointKinds = kReviewPointCount + 1;

// The lines of "Pontos a conferir": the items' points, each item's number and its points in the
// order of the table.
class PointsToCheck {
 public:
  // An item's points, in the order of their kinds; none is nothing.
  void AddItem(const std::string& item, std::vector<std::size_t> kinds) {
    if (kinds.empty()) return;
    for (const std::size_t kind : kinds) byKind_[kind].push_back(item);
    items_.push_back({item, std::move(kinds)});
  }

  bool Empty() const { return items_.empty(); }

  // The points of a few items, one line for each item, then each point shared by many in a line
  // of its own: "Sem status: itens 1–1.999 (1.999 itens)." (the dash an en dash).
  std::vector<std::string> Lines() const;

 private:
  // A point shared by more items than this is written once, with the items as ranges; the points
  // of one item or of a few are written item by item, first.
  static constexpr std::size_t kGroupedAbove = 3;

  bool Grouped(std::size_t kind) const { return byKind_[kind].size() > kGroupedAbove; }
  struct ItemPoints {
    std::string item;
    std::vector<std::size_t> kinds;
  };
  std::vector<ItemPoints> items_;
  std::array<std::vector<std::string>, kPointKinds> byKind_;
};

}  // namespace pregao
