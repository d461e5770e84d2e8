#pragma once

// Prices brought from elsewhere: a spreadsheet's CSV file or an earlier return proposal file of
// this program, read into one list of item codes with what each gives.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pregao {

// What one line of a price file gives an item. A value the line leaves empty (or a column the
// file lacks) is nullopt: the item's field stays as it is.
struct ItemPrice {
  std::size_t line = 0;  // counted from 1
  std::string code;
  std::optional<std::string> brand;
  std::optional<std::string> status;
  std::optional<double> unitPrice;
  std::optional<double> totalPrice;
};

struct PriceList {
  std::vector<ItemPrice> items;
  // Not empty: the first bad line, named; nothing is to be taken from the file.
  std::string error;
};

// Whether a file's name (without its folder) is that of a return proposal file.
bool IsReturnProposalName(std::string_view fileName);

// A CSV file as spreadsheet programs in Brazil write it: ";" or tab between the cells, cells
// optionally quoted ("" for a quote inside), Windows-1252, or UTF-8 after a byte-order mark. The
// first line that is not empty names the columns: the item's code, the brand and the unit price,
// and optionally the status and the total price, found by their headings whatever their case,
// accents or blanks ("Código", "Marca", "Preço Unitário", "Status", "Preço Total"). Numbers in the
// Brazilian form; the status "COTOU" or "NÃO COTOU" in any case, with or without its accent.
PriceList ReadPriceCsv(const std::vector<std::string>& lines);

// A return proposal file of this program: its lines' item code, brand, unit price, total price
// and status. An empty brand or status, or a price of 0 (what the program writes for none), gives
// nothing.
PriceList ReadReturnProposal(const std::vector<std::string>& lines);

// Reads a file by its name (Windows-1252 bytes) through the exchange reader, and takes it as a
// return proposal file when its name says so, else as CSV. Throws InOutError when it cannot be
// read.
PriceList ReadPriceFile(const std::string& fileName);

// An item code as codes are matched: without the blanks around it, in capitals, and a code of
// digits alone without its leading zeros (a spreadsheet drops them).
std::string MatchingCode(std::string_view code);

}  // namespace pregao
