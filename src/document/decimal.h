#pragma once

// Money and quantities as exact decimals: a stored value read as the decimal a user typed (its
// shortest decimal text), summed without binary rounding, and written the Brazilian way.
#include <cstdint>
#include <string>

namespace pregao {

// units × 10^-scale, exactly. Values of up to 36 significant digits with up to 24 decimals.
struct Decimal {
  __extension__ using Units = __int128;
  Units units = 0;
  int scale = 0;

  static constexpr int kMaxScale = 24;
};

// The value's shortest decimal text as a decimal (1234.5 gives 12345 × 10^-1). Throws ConvertError
// "'%s' is not a valid floating point value" for a value that is not finite or lies beyond the
// range above.
Decimal DecimalOf(double value);

// a + b, exactly. Throws ConvertError when the sum leaves the range.
Decimal Add(const Decimal& a, const Decimal& b);

// The value rounded to whole centavos, half away from zero (1,125 gives 113).
Decimal::Units RoundedCentavos(const Decimal& value);

// "1.234,5" with at least minDecimals decimals (zeros added), every decimal the value has kept:
// 1234.5 with 2 gives "1.234,50", 10.005 gives "10,005".
std::string BrazilianNumber(const Decimal& value, int minDecimals);
// "R$ 1.234,56", the sign before the figure: "R$ -5,00".
std::string Money(const Decimal& value);

}  // namespace pregao
