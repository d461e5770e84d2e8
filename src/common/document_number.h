#pragma once

// CPF and CNPJ check-digit tests.
#include <string>

namespace pregao {

// Check-digit tests of a CPF ("999.999.999-99") or a CNPJ ("99.999.999/9999-99"), masked or as
// bare digits. The last two characters are the check digits; everything before them is the body,
// in which "/", "-" and "." are skipped wherever they stand. True when the last two characters
// equal, as text, the check digits computed from the body's digits.
// A body character that is neither a digit nor one of that punctuation throws ConvertError
// "'%s' is not a valid integer value" naming that one character.
bool IsValidCpf(std::string text);
bool IsValidCnpj(std::string text);

}  // namespace pregao
