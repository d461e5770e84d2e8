#pragma once

// The points a reviewer should look at in one item of the proposal (proposal_item.h) before it is
// handed in. They
// are advice only: the proposal window and the export keep their own rules.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "tables/proposal_item.h"
#include "tables/table.h"

namespace pregao {

enum class ReviewPoint : std::uint8_t {
  QuotedWithoutPrice,  // quoted ("COTOU") with no unit price, or with a total of 0
  PriceOnNotQuoted,    // "NÃO COTOU" with a unit price or a total other than 0
  TotalMismatch,       // total differs from quantity × unit price by more than 0,01
  QuotedWithoutBrand,  // quoted with a blank brand
  NoStatus,            // the status is neither of the two (blank, above all)
  NegativeValue,       // a quantity, unit price or total below 0
};
inline constexpr std::size_t kReviewPointCount = 6;

// The points found in one item, in the order of the enum.
class ReviewPoints {
 public:
  bool Has(ReviewPoint point) const { return (bits_ >> Bit(point)) & 1u; }
  bool Empty() const { return bits_ == 0; }
  void Add(ReviewPoint point) { bits_ = static_cast<std::uint8_t>(bits_ | (1u << Bit(point))); }
  std::vector<ReviewPoint> List() const;
  bool operator==(const ReviewPoints&) const = default;

 private:
  static unsigned Bit(ReviewPoint point) { return static_cast<unsigned>(point); }
  std::uint8_t bits_ = 0;
};

// What the review reads of an item. A price or quantity with no value reads 0.
struct ItemFacts {
  std::string_view status;
  std::string_view brand;
  double quantity = 0;
  double unitPrice = 0;
  double totalPrice = 0;
};

ReviewPoints ReviewItem(const ItemFacts& item);

// The item at a row position of IBProposta (a table with its fields).
ItemFacts ItemFactsAt(const Table& proposta, std::size_t position);
ReviewPoints ReviewItemAt(const Table& proposta, std::size_t position);

// The point in a few words of Portuguese (Windows-1252), as a reviewer reads it in a list.
std::string_view ReviewPointText(ReviewPoint point);

}  // namespace pregao
