#pragma once

// A sum of money written out in words, in Portuguese, as a proposal states its value.
#include <string>

#include "document/decimal.h"

namespace pregao {

// The value in whole centavos in words (Windows-1252): 125050 gives "mil duzentos e cinquenta reais
// e cinquenta centavos", 1 "um centavo", 100000000 "um milhão de reais", 0 "zero reais"; a
// negative value begins with "menos". Up to 999 quintilhões of reais; beyond, throws ConvertError.
std::string ValueInWords(Decimal::Units centavos);

}  // namespace pregao
