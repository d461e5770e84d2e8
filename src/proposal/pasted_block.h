#pragma once

// A block of cells as spreadsheet programs put it on the clipboard.
#include <string>
#include <string_view>
#include <vector>

namespace pregao {

// The rows of a pasted block, each a list of cells, read as LibreOffice Calc and Excel write
// them: cells separated by tabs, rows ended by CR LF, LF or a lone CR. A cell that opens with a
// quote and ends with the quote that closes it (right before a tab, a line end or the end of the
// text) is quoted: "" inside stands for one quote, and tabs and line breaks inside are the cell's
// own (as a cell with Alt+Enter in it is copied). Any other cell is taken as it stands, its
// quotes too: a quote never closed shifts no row. The line end after the last row adds no row,
// nor do empty lines at the end; a tab before a line end gives an empty cell.
std::vector<std::vector<std::string>> ReadPastedBlock(std::string_view text);

}  // namespace pregao
