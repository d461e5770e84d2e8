/*
 * Turns doubles into exact decimals held as an integer and a scale, adds them, rounds them to
 * centavos and writes them with Brazilian separators. DecimalOf reads the shortest text of a
 * double, so binary noise does not get into the units. Add brings both operands to the larger
 * scale before summing. RoundedCentavos and BrazilianNumber read the result, and Money puts the
 * currency sign before it. Values out of range end in a ConvertError.
 */
#include "document/decimal.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "regional/regional.h"

namespace pregao {

namespace {

using Units = Decimal::Units;

// A 128-bit integer reaches about 1.7 × 10^38, so 36 digits leave room for adding two values or
// multiplying one by 100.
constexpr int kMaxDigits = 36;

[[noreturn]] void FailValue(double value) {
  throw ConvertError(QuotedMessage(FloatToText(value), "is not a valid floating point value"));
}

Units PowerOfTen(int n) {
  Units p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

Units Magnitude(Units u) {
  return u < 0 ? -u : u;
}

// Zero counts as one digit, and the sign is ignored.
int DigitCount(Units u) {
  u = Magnitude(u);
  int n = 1;
  while (u >= 10) u /= 10, ++n;
  return n;
}

// The value at a larger scale; false when its digits would leave the range.
bool Rescale(const Decimal& d, int scale, Units& out) {
  const int more = scale - d.scale;
  if (DigitCount(d.units) + more > kMaxDigits) return false;
  out = d.units * PowerOfTen(more);
  return true;
}

}  // namespace

Decimal DecimalOf(double value) {
  if (!std::isfinite(value)) FailValue(value);
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) FailValue(value);
  std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
  bool negative = false;
  if (!text.empty() && text.front() == '-') negative = true, text.remove_prefix(1);
  // Digits with an optional point, then an optional exponent: "1.5e-07", "1e+20", "1234.5".
  Units units = 0;
  int digits = 0;
  int exponent = 0;
  bool point = false;
  std::size_t i = 0;
  // For "1.5e-07" this gives units 15 and exponent -1; the written exponent then makes it -8, so
  // the result is 15 × 10^-8.
  for (; i < text.size() && text[i] != 'e'; ++i) {
    if (text[i] == '.') {
      point = true;
      continue;
    }
    // Leading zeros are not counted, so "0.001" has one digit.
    if (units != 0 || text[i] != '0') ++digits;
    units = units * 10 + (text[i] - '0');
    if (point) --exponent;
  }
  if (i < text.size()) {
    int e = 0;
    // from_chars accepts a leading "-" but not a "+", which is stepped over.
    std::from_chars(text.data() + i + 1 + (text[i + 1] == '+' ? 1 : 0), text.data() + text.size(),
                    e);
    exponent += e;
  }
  // The scale cannot be negative, so a positive exponent is multiplied into the units.
  if (exponent > 0) {
    if (digits + exponent > kMaxDigits) FailValue(value);
    units *= PowerOfTen(exponent);
    exponent = 0;
  }
  if (-exponent > Decimal::kMaxScale) FailValue(value);
  return Decimal{negative ? -units : units, -exponent};
}

Decimal Add(const Decimal& a, const Decimal& b) {
  const int scale = a.scale > b.scale ? a.scale : b.scale;
  Units x = 0;
  Units y = 0;
  if (!Rescale(a, scale, x) || !Rescale(b, scale, y)) {
    throw ConvertError("Floating point overflow");
  }
  Decimal sum{x + y, scale};
  // Two operands of 36 digits can carry into a 37th.
  if (DigitCount(sum.units) > kMaxDigits) throw ConvertError("Floating point overflow");
  return sum;
}

Units RoundedCentavos(const Decimal& value) {
  if (value.scale <= 2) return value.units * PowerOfTen(2 - value.scale);
  const Units divisor = PowerOfTen(value.scale - 2);
  Units whole = value.units / divisor;
  // Division truncates toward zero, so the remainder's magnitude decides: -1.125 gives -112 with
  // rest 5 of 10, hence -113.
  const Units rest = Magnitude(value.units % divisor);
  if (rest * 2 >= divisor) whole += value.units < 0 ? -1 : 1;
  return whole;
}

std::string BrazilianNumber(const Decimal& value, int minDecimals) {
  // The digits of the magnitude, least significant first, then read back with the separators.
  std::string digits;
  Units u = Magnitude(value.units);
  do {
    digits += static_cast<char>('0' + static_cast<int>(u % 10));
    u /= 10;
  } while (u != 0);
  // Drop the trailing zeros of the decimals down to minDecimals.
  std::size_t decimals = static_cast<std::size_t>(value.units == 0 ? minDecimals : value.scale);
  std::size_t skip = 0;
  while (decimals > static_cast<std::size_t>(minDecimals) && skip < digits.size() &&
         digits[skip] == '0') {
    ++skip, --decimals;
  }
  digits.erase(0, skip);
  while (digits.size() <= decimals) digits += '0';  // a zero before the comma
  std::string out;
  if (value.units < 0) out += '-';
  // For 0.05 the digits "5" were padded to "500", leaving one integer digit.
  const std::size_t integerDigits = digits.size() - decimals;
  for (std::size_t k = 0; k < integerDigits; ++k) {
    out += digits[digits.size() - 1 - k];
    const std::size_t left = integerDigits - 1 - k;
    if (left > 0 && left % 3 == 0) out += '.';
  }
  if (decimals > 0 || minDecimals > 0) out += ',';
  for (std::size_t k = decimals; k > 0; --k) out += digits[k - 1];
  for (int k = static_cast<int>(decimals); k < minDecimals; ++k) out += '0';
  return out;
}

std::string Money(const Decimal& value) {
  return "R$ " + BrazilianNumber(value, 2);
}

}  // namespace pregao
