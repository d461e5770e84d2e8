#pragma once

// The number conversions' fast paths beside the plain paths they must agree with. The program
// goes through AppendFloatText and TryTextToFloat, which try the fast path first; the tests
// compare each fast path with its plain path over many values.
#include <string>
#include <string_view>

namespace pregao {

// Writing in the general form. The fast path: a value that is exactly the double nearest to a
// decimal of at most 15 digits, at most four of them after the separator, written at once;
// false, writing nothing, for any other value. The plain path: any finite value other than zero
// rounded once to fifteen significant digits.
bool AppendShortDecimal(std::string& out, double value);
void AppendRoundedFloat(std::string& out, double value);

// Reading a number. The fast path: nothing but digits, at most 15 of them, and at most one
// decimal separator among them with a digit on each side; false for anything else. The plain
// path: the whole rule (blanks, sign, digits, separator and digits, exponent, blanks).
bool TryPlainDecimal(std::string_view text, char decimalSeparator, double& out);
bool TryGeneralFloat(std::string_view text, char decimalSeparator, double& out);

}  // namespace pregao
