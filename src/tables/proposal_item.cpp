// One item of the proposal.
#include "tables/proposal_item.h"

#include <cmath>

#include "regional/decimal.h"

namespace pregao {

double LineTotal(double quantity, double unitPrice) {
  if (!std::isfinite(quantity) || !std::isfinite(unitPrice)) return quantity * unitPrice;
  return (Decimal::Of(quantity) * Decimal::Of(unitPrice)).Rounded(2).ToDouble();
}

}  // namespace pregao
