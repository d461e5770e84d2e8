// One item of the proposal.
#include "tables/proposal_item.h"

#include <cmath>

#include "common/cp1252.h"
#include "common/trim.h"
#include "regional/decimal.h"
#include "tables/table.h"

namespace pregao {

namespace {

// A text in capitals without accents.
std::string Plain(std::string_view text) {
  std::string plain;
  for (const char c : text) plain += WithoutAccent(UpperCase1252(c));
  return plain;
}

}  // namespace

std::optional<std::string_view> ReadStatus(std::string_view text, StatusText how) {
  text = TrimCell(text);
  // Whole drops the accents on both sides. Beginning keeps those typed, so an accented start is
  // compared with the status itself and an unaccented one with its plain form.
  const std::string typed = how == StatusText::Whole ? Plain(text) : UpperCase1252(text);
  // Every text starts with the empty text, so without this check a blank cell would read as COTOU.
  if (typed.empty()) {
    return how == StatusText::Whole ? std::nullopt : std::optional(std::string_view{});
  }
  // The two statuses differ in their first letter, so a beginning fits at most one.
  for (const std::string_view status : {kStatusCotou, kStatusNaoCotou}) {
    const std::string plain = Plain(status);
    if (how == StatusText::Whole ? typed == plain
                                 : status.starts_with(typed) || plain.starts_with(typed)) {
      return status;
    }
  }
  return std::nullopt;
}

double LineTotal(double quantity, double unitPrice) {
  if (!std::isfinite(quantity) || !std::isfinite(unitPrice)) return quantity * unitPrice;
  return (Decimal::Of(quantity) * Decimal::Of(unitPrice)).Rounded(2).ToDouble();
}

std::string MatchingCode(std::string_view code) {
  code = TrimCell(code);
  bool digits = !code.empty();
  for (const char c : code) digits = digits && c >= '0' && c <= '9';
  // The last digit stays: "007" gives "7" and "000" gives "0".
  if (digits) {
    while (code.size() > 1 && code.front() == '0') code.remove_prefix(1);
  }
  return UpperCase1252(code);
}

RegisteredSuppliers::RegisteredSuppliers(const Table& IBFornecedor) {
  const int pregao = IBFornecedor.FieldIndex(FornecedorField::Num_pregao);
  for (std::size_t r = 0; r < IBFornecedor.RowCount(); ++r) {
    // emplace leaves an existing key alone, which keeps the first row of a repeated number.
    rows_.emplace(std::string(BlankTrimmed(IBFornecedor.StringAt(r, pregao))), r);
  }
}

std::optional<std::size_t> RegisteredSuppliers::Of(std::string_view pregao) const {
  // Only the rows' numbers were trimmed; this text is looked up as given.
  const auto found = rows_.find(std::string(pregao));
  if (found == rows_.end()) return std::nullopt;
  return found->second;
}

std::size_t RowOfFileLine(const Table& table, std::size_t line) {
  return table.RowCount() - 1 - line;
}

}  // namespace pregao
