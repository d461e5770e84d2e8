#pragma once

// The readjusted proposal (proposta readequada) the winner hands in after the session: the items it
// won, each at its final unit price, laid out on A4 pages.
#include <cstddef>
#include <string>
#include <vector>

#include "document/page_model.h"
#include "document/proposal_document.h"
#include "regional/decimal.h"
#include "tables/table.h"

namespace pregao {

// An item won, as the paper prints it (texts in Windows-1252).
struct ReadjustedItem {
  std::string item;
  std::string code;
  std::string description;
  std::string brand;
  std::string unit;
  Decimal quantity;
  Decimal unitPrice;  // the final unit price
};

// Quantity x unit price to the centavo: rounded half away from zero, or cut toward zero when the
// edital asks totals truncated.
Decimal ReadjustedLineTotal(const Decimal& quantity, const Decimal& unitPrice, bool truncate);

// "PROPOSTA READEQUADA" for the pregão of IBpregao's row given: the pregão, the supplier registered
// for it in IBFornecedor, the items in the order given with their final unit price and total
// (ReadjustedLineTotal), the sum of those totals in figures and in words, the conditions, place,
// date and signature. Every page names its pregão and "Página N de M".
Document BuildReadjustedProposal(const Table& IBpregao, std::size_t pregaoRow,
                                 const Table& IBFornecedor,
                                 const std::vector<ReadjustedItem>& items,
                                 const ProposalConditions& conditions, bool truncate,
                                 const TextMeasure& measure);

}  // namespace pregao
