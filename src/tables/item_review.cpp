/*
 * Checks one item of the proposal and reports what a reviewer should look at. An item's status,
 * brand, quantity and prices are read from a table row into plain facts; a row of rules then tests
 * those facts and gathers the points as bits in a set. The rules are independent, so one item can
 * carry several points. The set can be listed in enum order, and each point has a short
 * Windows-1252 text.
 */
#include "tables/item_review.h"

#include <cmath>

#include "common/trim.h"
#include "regional/decimal.h"
#include "tables/definitions.h"

namespace pregao {

namespace {

// The total and the quantity times the unit price differ by more than one centavo, in exact
// decimals of the values as typed (their shortest texts): a difference of 0,01 is fine.
bool DiffersByMoreThanACentavo(double total, double quantity, double unitPrice) {
  if (!std::isfinite(total) || !std::isfinite(quantity) || !std::isfinite(unitPrice)) {
    return false;  // no decimal to compare
  }
  // Total 10,00 for 3 at 3,33 differs by exactly 0,01 and passes; 10,01 differs by 0,02 and
  // counts. In binary doubles such a limit could fall on either side.
  const Decimal difference = Decimal::Of(total) - Decimal::Of(quantity) * Decimal::Of(unitPrice);
  const Decimal centavo = Decimal::Of(0.01);
  return difference > centavo || difference < -centavo;
}

}  // namespace

std::vector<ReviewPoint> ReviewPoints::List() const {
  std::vector<ReviewPoint> points;
  for (std::size_t i = 0; i < kReviewPointCount; ++i) {
    const auto point = static_cast<ReviewPoint>(i);
    if (Has(point)) points.push_back(point);
  }
  return points;
}

ReviewPoints ReviewItem(const ItemFacts& item) {
  ReviewPoints points;
  const std::string_view status = BlankTrimmed(item.status);
  const bool quoted = status == kStatusCotou;
  const bool notQuoted = status == kStatusNaoCotou;
  if (quoted && (item.unitPrice == 0 || item.totalPrice == 0))
    points.Add(ReviewPoint::QuotedWithoutPrice);
  if (notQuoted && (item.unitPrice != 0 || item.totalPrice != 0))
    points.Add(ReviewPoint::PriceOnNotQuoted);
  // With a price or total of 0 there is nothing to compare. A quantity of 0 is still compared: a
  // total of 5,00 then differs by 5,00.
  if (item.unitPrice != 0 && item.totalPrice != 0 &&
      DiffersByMoreThanACentavo(item.totalPrice, item.quantity, item.unitPrice))
    points.Add(ReviewPoint::TotalMismatch);
  if (quoted && BlankTrimmed(item.brand).empty()) points.Add(ReviewPoint::QuotedWithoutBrand);
  if (!quoted && !notQuoted) points.Add(ReviewPoint::NoStatus);
  if (item.quantity < 0 || item.unitPrice < 0 || item.totalPrice < 0) {
    points.Add(ReviewPoint::NegativeValue);
  }
  return points;
}

ItemFacts ItemFactsAt(const Table& proposta, std::size_t position) {
  // The two texts are views, not copies, so read the facts before the table changes.
  ItemFacts item;
  item.status = proposta.StringAt(position, proposta.FieldIndex(PropostaField::STATUS));
  item.brand = proposta.StringAt(position, proposta.FieldIndex(PropostaField::MARCA));
  item.quantity = proposta.NumberAt(position, proposta.FieldIndex(PropostaField::QTD));
  item.unitPrice = proposta.NumberAt(position, proposta.FieldIndex(PropostaField::PR_UNITA));
  item.totalPrice = proposta.NumberAt(position, proposta.FieldIndex(PropostaField::PR_TOTAL));
  return item;
}

ReviewPoints ReviewItemAt(const Table& proposta, std::size_t position) {
  return ReviewItem(ItemFactsAt(proposta, position));
}

std::string_view ReviewPointText(ReviewPoint point) {
  switch (point) {
    case ReviewPoint::QuotedWithoutPrice:
      return "cotado sem pre\xE7o unit\xE1rio ou com total zero";
    case ReviewPoint::PriceOnNotQuoted:
      return "pre\xE7o em item n\xE3o cotado";
    case ReviewPoint::TotalMismatch:
      return "total difere de quantidade \xD7 pre\xE7o unit\xE1rio";
    case ReviewPoint::QuotedWithoutBrand:
      return "cotado sem marca";
    case ReviewPoint::NoStatus:
      return "sem status";
    case ReviewPoint::NegativeValue:
      return "valor negativo";
  }
  // Reached only by a value outside the enum.
  return {};
}

}  // namespace pregao
