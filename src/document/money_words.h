#pragma once

// A sum of money written out in words, in Portuguese, as a proposal states its value.
#include <string>

namespace pregao {

// A sum of money in whole centavos.
__extension__ using Centavos = __int128;

// The value in whole centavos in words (Windows-1252): 125050 gives "mil duzentos e cinquenta reais
// e cinquenta centavos", 1 "um centavo", 100000000 "um milhão de reais", 0 "zero reais"; a
// negative value begins with "menos". Up to 999 quintilhões of reais; beyond, throws ConvertError.
std::string ValueInWords(Centavos centavos);

}  // namespace pregao
