#pragma once

// Numbers as Brazilian spreadsheets write them, and a line's total rounded to the centavo.
#include <optional>
#include <string_view>

namespace pregao {

// A cell's text without the blanks around it: spaces, tabs and the no-break blank that spreadsheets
// write.
std::string_view TrimCell(std::string_view text);

// A number in the Brazilian form: blanks (also the no-break blank spreadsheets put after "R$"),
// an optional "R$", an optional minus sign (before or after the "R$"), the integer digits either
// plain or grouped by "." in threes, optionally "," and the decimals, blanks. So "1.234,56",
// "1234,56", "R$ 1.234,56" and "  12,5 " are read; "10.50" and "1,234.56", which would silently be
// other values, are not, nor is an empty text or an exponent. The zero of an accounting format, a
// dash alone or after "R$" (" R$ - "), reads as 0. nullopt for anything but such a number.
std::optional<double> ReadBrazilianNumber(std::string_view text);

// A price from a pasted or imported cell: a number as ReadBrazilianNumber reads it, not below 0
// (a minus zero reads as 0). nullopt for anything else; negative, when given, tells whether the
// text was refused for its sign alone.
std::optional<double> ReadPrice(std::string_view text, bool* negative = nullptr);

// quantity x unit price rounded to the centavo, half away from zero: the two values' shortest
// decimal texts (for typed numbers, the digits typed) multiplied exactly, then rounded, as the
// display format rounds money: 3 x 0,375 gives 1,13 and 3 x 0,835 gives 2,51.
double LineTotal(double quantity, double unitPrice);

}  // namespace pregao
