#pragma once

// Texts as a document for people prints them: a date in words, a CPF or CNPJ punctuated.
#include <string>
#include <string_view>

#include "regional/regional.h"

namespace pregao {

// "17 de dezembro de 2026".
std::string DateInWords(Date date);
// Where a paper left undated is dated by hand.
inline constexpr std::string_view kDateByHand = "____ de ________________ de ______";

// A CPF or CNPJ with its punctuation, whatever punctuation it was stored with: 11 digits as
// "999.999.999-99", 14 as "99.999.999/9999-99"; any other text as it stands, blanks trimmed.
std::string FormattedCpf(std::string_view text);
std::string FormattedCnpj(std::string_view text);

}  // namespace pregao
