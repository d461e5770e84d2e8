/*
 * Checks which review points an item earns from its status, brand, quantity, unit price and total.
 * A table of plain values covers the rules one by one and combined, a second test covers the point
 * set itself, and the last reads items out of a proposal table, where fields may hold no value.
 */
#include "tables/item_review.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "tables/definitions.h"

namespace pregao {
namespace {

using P = ReviewPoint;

ReviewPoints Points(std::initializer_list<ReviewPoint> list) {
  ReviewPoints points;
  for (ReviewPoint p : list) points.Add(p);
  return points;
}

struct Case {
  const char* what;
  ItemFacts item;
  ReviewPoints expected;
};

TEST(ItemReview, PointsOfAnItem) {
  const std::string naoCotou(kStatusNaoCotou);
  // The numbers are quantity, unit price and total. A total may differ from quantity times price
  // by 0,01: 2 x 10.005 is 20.01, so 20.02 passes and 20.03 does not. A zero price or total brings
  // no TotalMismatch, as 3, 0, 30 shows. The negative rows multiply out exactly (3 x -10 = -30),
  // which leaves NegativeValue as their only point.
  const Case cases[] = {
      {"complete quoted item", {"COTOU", "ACME", 3, 10, 30}, {}},
      {"status with blanks around it", {" COTOU  ", "ACME", 3, 10, 30}, {}},
      {"not quoted, no prices", {naoCotou, "", 3, 0, 0}, {}},
      {"quoted without unit price", {"COTOU", "ACME", 3, 0, 30}, Points({P::QuotedWithoutPrice})},
      {"quoted with total 0", {"COTOU", "ACME", 3, 10, 0}, Points({P::QuotedWithoutPrice})},
      {"quoted, blank brand", {"COTOU", "   ", 3, 10, 30}, Points({P::QuotedWithoutBrand})},
      {"price on an item not quoted", {naoCotou, "", 3, 10, 30}, Points({P::PriceOnNotQuoted})},
      {"total alone on an item not quoted", {naoCotou, "", 3, 0, 5}, Points({P::PriceOnNotQuoted})},
      {"no status", {"", "", 3, 0, 0}, Points({P::NoStatus})},
      {"a status of neither kind", {"COTADO", "ACME", 3, 10, 30}, Points({P::NoStatus})},
      {"small letters are not the status", {"cotou", "ACME", 3, 10, 30}, Points({P::NoStatus})},
      {"total off by 0,01 is fine", {"COTOU", "ACME", 2, 10.005, 20.02}, {}},
      {"total off by 0,01 the other way", {"COTOU", "ACME", 3, 0.1, 0.29}, {}},
      {"total off by 0,02", {"COTOU", "ACME", 2, 10.005, 20.03}, Points({P::TotalMismatch})},
      {"price typed a hundred times too small",
       {"COTOU", "ACME", 1, 7534, 75.34},
       Points({P::TotalMismatch})},
      {"fractional quantity", {"COTOU", "ACME", 2.5, 3.333, 8.33}, {}},
      {"big total, exact", {"COTOU", "ACME", 1000000, 1234.5678, 1234567800}, {}},
      {"every point of a quoted item at once",
       {"COTOU", "", 3, 0, 0},
       Points({P::QuotedWithoutPrice, P::QuotedWithoutBrand})},
      {"no status, with prices that disagree",
       {"", "", 3, 10, 20},
       Points({P::TotalMismatch, P::NoStatus})},
      {"a negative price", {"COTOU", "ACME", 3, -10, -30}, Points({P::NegativeValue})},
      {"a negative quantity", {"COTOU", "ACME", -3, 10, -30}, Points({P::NegativeValue})},
  };
  // EXPECT_EQ lets the loop go on after a failure, and the text names the case that failed.
  for (const Case& c : cases) {
    EXPECT_EQ(ReviewItem(c.item), c.expected) << c.what;
  }
}

// NoStatus is added first yet listed last: the list follows a fixed order, whatever the order of
// adding.
TEST(ItemReview, ListKeepsTheOrderOfThePoints) {
  const ReviewPoints points = Points({P::NoStatus, P::QuotedWithoutPrice, P::TotalMismatch});
  EXPECT_EQ(points.List(),
            (std::vector<ReviewPoint>{P::QuotedWithoutPrice, P::TotalMismatch, P::NoStatus}));
  EXPECT_TRUE(ReviewPoints().Empty());
  // The cast counts on the points being numbered from 0 without gaps.
  for (std::size_t i = 0; i < kReviewPointCount; ++i)
    EXPECT_FALSE(ReviewPointText(static_cast<ReviewPoint>(i)).empty());
}

TEST(ItemReview, ReadsTheRowsOfTheProposalTable) {
  Table proposta("IBProposta", PropostaFields());
  proposta.CreateEmpty();
  const int status = proposta.FieldIndex(PropostaField::STATUS);
  const int brand = proposta.FieldIndex(PropostaField::MARCA);
  const int qtd = proposta.FieldIndex(PropostaField::QTD);
  const int unit = proposta.FieldIndex(PropostaField::PR_UNITA);
  const int total = proposta.FieldIndex(PropostaField::PR_TOTAL);
  // Inserted in front of each other: the untouched row ends up at position 1, the priced one at 0.
  proposta.Insert();
  // Only the quantity is set, so status, brand and both prices stay without a value.
  proposta.SetNumber(qtd, 4);
  proposta.Post();
  proposta.Insert();
  proposta.SetText(status, "COTOU");
  proposta.SetText(brand, "ACME");
  proposta.SetNumber(qtd, 4);
  proposta.SetNumber(unit, 2.5);
  // 4 x 2.5 is 10, so a total of 11 is off by 1; with status, brand and prices filled in, the
  // mismatch is the only point.
  proposta.SetNumber(total, 11);
  proposta.Post();

  EXPECT_EQ(ReviewItemAt(proposta, 0), Points({P::TotalMismatch}));
  // Prices with no value read 0: the item with nothing typed has no status, and nothing more.
  EXPECT_EQ(ReviewItemAt(proposta, 1), Points({P::NoStatus}));
}

}  // namespace
}  // namespace pregao
