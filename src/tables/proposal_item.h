#pragma once

// One item of the proposal (a row of IBProposta): its line total.
namespace pregao {

// quantity x unit price rounded to the centavo, half away from zero: the two values' shortest
// decimal texts (for typed numbers, the digits typed) multiplied exactly, then rounded, as the
// display format rounds money: 3 x 0,375 gives 1,13 and 3 x 0,835 gives 2,51.
double LineTotal(double quantity, double unitPrice);

}  // namespace pregao
