#pragma once

// One item of the proposal (a row of IBProposta): its two statuses and their reading, its line
// total, its code as codes are matched, the supplier registered for its pregão, and the rows of a
// published file's table in the file's order. The points to check in an item are item_review.h's.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "tables/definitions.h"

namespace pregao {

class Table;

// The two statuses an item may carry, as the proposal window's list offers them (Windows-1252).
inline constexpr std::string_view kStatusCotou = "COTOU";
inline constexpr std::string_view kStatusNaoCotou = "N\xC3O COTOU";

// The sizes of the brand and the status, from the field definitions.
inline constexpr std::size_t kBrandSize = PropostaField::kMarcaSize;
inline constexpr std::size_t kStatusSize = PropostaField::kStatusSize;

// How a status is read from a text, its blanks around it (spaces, tabs, no-break) aside:
// - Whole: the text names either status whole, in any case, with or without accents ("cotou",
//   "Nao Cotou"), as a file's cell gives it; the empty text names none.
// - Beginning: as typed into a cell, in capitals once put in upper case; the beginning of either
//   is enough ("C", "N\xC3O", "NAO C") and the accent may be left out; the empty text gives the
//   empty status.
enum class StatusText { Whole, Beginning };
// The status the text names (kStatusCotou, kStatusNaoCotou, or the empty text as said above);
// nullopt for any other text.
std::optional<std::string_view> ReadStatus(std::string_view text, StatusText how);

// quantity x unit price rounded to the centavo, half away from zero: the two values' shortest
// decimal texts (for typed numbers, the digits typed) multiplied exactly, then rounded, as the
// display format rounds money: 3 x 0,375 gives 1,13 and 3 x 0,835 gives 2,51.
double LineTotal(double quantity, double unitPrice);

// An item code as codes are matched (and the item numbers and pregões too): without the blanks
// around it, in capitals, and a code of digits alone without its leading zeros (a spreadsheet drops
// them).
std::string MatchingCode(std::string_view code);

// The supplier registered for each pregão: the first row of IBFornecedor (in table order) with its
// Num_pregao, compared without the blanks around it.
class RegisteredSuppliers {
 public:
  explicit RegisteredSuppliers(const Table& IBFornecedor);
  std::optional<std::size_t> Of(std::string_view pregao) const;

 private:
  std::unordered_map<std::string, std::size_t> rows_;
};

// The row of a line of a published file in the table the import filled: the import puts each
// line in front of the one read before it, so the file's first line is the table's last row.
std::size_t RowOfFileLine(const Table& table, std::size_t line);

}  // namespace pregao
