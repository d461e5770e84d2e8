#pragma once

// Prices brought from elsewhere: a spreadsheet's CSV file or an earlier return proposal file of
// this program, read into one list of item codes with what each gives.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/proposal_item.h"

namespace pregao {

// What one line of a price file gives an item. A value the line leaves empty (or a column the
// file lacks) is nullopt: the item's field stays as it is.
struct ItemPrice {
  std::size_t line = 0;  // counted from 1; a CSV record's first line
  std::string code;
  std::optional<std::string> brand;
  std::optional<std::string> status;
  std::optional<double> unitPrice;
  std::optional<double> totalPrice;
  // The pregão and the item number, when the file names them (a return proposal file always, a
  // CSV file with the columns "Nº Pregão" and "Item").
  std::optional<std::string> pregao;
  std::optional<std::string> item;
};

struct PriceList {
  std::vector<ItemPrice> items;
  // Not empty: the first bad line, named; nothing is to be taken from the file.
  std::string error;
};

// Whether a brand taken from a file or a pasted cell fits its field and the return file's line:
// at most kBrandSize bytes, without a line break, a tab or any other control character, nor the
// "|" that separates the return file's fields.
bool FitsBrand(std::string_view brand);

// A CSV file as spreadsheet programs in Brazil write it: ";" or tab between the cells (or the
// separator that a first line "sep=;" names), cells optionally quoted ("" for a quote inside, line
// breaks inside a quoted cell: a record may take several lines). UTF-8 after a byte-order mark,
// or without one when the whole file is valid UTF-8 with at least one character of several bytes;
// otherwise Windows-1252. A character that Windows-1252 cannot hold is refused only in a column
// that is read. The first record that is not empty names the columns (HeadingColumn): the item's
// code, the brand and the unit price, and optionally the status, the total price, the item and
// the pregão. Prices in the Brazilian form, not negative (ReadPrice); the status "COTOU" or
// "NÃO COTOU" in any case, with or without its accent.
PriceList ReadPriceCsv(const std::vector<std::string>& lines);

// The columns a CSV file's headings name; kOtherColumn for a heading the import does not read.
enum PriceColumn {
  kCodeColumn,
  kBrandColumn,
  kUnitPriceColumn,
  kStatusColumn,
  kTotalPriceColumn,
  kItemColumn,
  kPregaoColumn,
  kPriceColumns,
  kOtherColumn = kPriceColumns
};
// A heading (Windows-1252) matched against the one table of accepted forms, whatever its case,
// accents, blanks and punctuation, and without a part in parentheses ("Preço Unitário (R$)").
PriceColumn HeadingColumn(std::string_view heading);

// A return proposal file of this program: its lines' pregão, item number, item code, brand, unit
// price, total price and status. An empty brand or status, or a price of 0 (what the program
// writes for none), gives nothing; a negative price is refused.
PriceList ReadReturnProposal(const std::vector<std::string>& lines);

// Reads a file by its name (Windows-1252 bytes) through the exchange reader, and takes it as a
// return proposal file when its name says so, else as CSV. Throws InOutError when it cannot be
// read.
PriceList ReadPriceFile(const std::string& fileName);

}  // namespace pregao
