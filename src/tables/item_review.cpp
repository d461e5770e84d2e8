#include "tables/item_review.h"

#include <algorithm>
#include <cmath>

#include "common/trim.h"
#include "tables/definitions.h"

namespace pregao {

namespace {

// The total and the quantity times the unit price differ by more than one centavo. The values
// are binary floating point: a difference of exactly 0,01 in decimal may come out a hair above it,
// so the comparison allows for the rounding of values of that size.
bool DiffersByMoreThanACentavo(double total, double product) {
  const double scale = std::max({1.0, std::fabs(total), std::fabs(product)});
  return std::fabs(total - product) > 0.01 + scale * 1e-12;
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
  if (item.unitPrice != 0 && item.totalPrice != 0 &&
      DiffersByMoreThanACentavo(item.totalPrice, item.quantity * item.unitPrice))
    points.Add(ReviewPoint::TotalMismatch);
  if (quoted && BlankTrimmed(item.brand).empty()) points.Add(ReviewPoint::QuotedWithoutBrand);
  if (!quoted && !notQuoted) points.Add(ReviewPoint::NoStatus);
  if (item.quantity < 0 || item.unitPrice < 0 || item.totalPrice < 0) {
    points.Add(ReviewPoint::NegativeValue);
  }
  return points;
}

ItemFacts ItemFactsAt(const Table& proposta, std::size_t position) {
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
  return {};
}

}  // namespace pregao
