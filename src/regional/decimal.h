#pragma once

// Money and quantities as exact decimals: a stored value read as the decimal a user typed (its
// shortest decimal text), multiplied and summed without binary rounding, rounded half away from
// zero as money is rounded by hand, and read and written the Brazilian way.
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace pregao {

// digits × 10^exponent, exactly, of any size a double's text can have.
class Decimal {
 public:
  Decimal() = default;  // zero

  // The value's shortest decimal text, the one that reads back as the same double (for a typed
  // number, the digits typed): 1234.5 gives 12345 × 10^-1, 1e23 gives 1 × 10^23. The value must
  // be finite.
  static Decimal Of(double value);
  // The value as the display format writes it before rounding: the shortest text in plain digits,
  // which is the shortest text above but, from 2^53 up, the whole number the double holds
  // (1e23 gives 99999999999999991611392). The value must be finite.
  static Decimal Displayed(double value);
  static Decimal Whole(unsigned long long n);
  // Plain digits with an optional point, an optional sign in front and an optional exponent, as
  // to_chars writes a double: "-1234.5", "1.5e-07", "1e+23". The text must be such.
  static Decimal FromChars(std::string_view text);

  bool IsZero() const { return digits_.empty(); }
  bool IsNegative() const { return negative_; }
  // The count of decimals after the comma (0 for a whole number) and of digits before it.
  int Decimals() const { return exponent_ < 0 ? -exponent_ : 0; }
  int IntegerDigits() const;

  // Rounded to the given count of decimals, half away from zero: 1,125 to 2 gives 1,13 and
  // -2,675 gives -2,68.
  Decimal Rounded(int decimals) const;
  // Cut to the given count of decimals, toward zero: 1,129 to 2 gives 1,12 and -2,679 gives -2,67.
  Decimal Truncated(int decimals) const;
  // The quotient a / b rounded to the given count of decimals, half away from zero: 1 / 3 to 2
  // gives 0,33 and 2 / 3 gives 0,67. b must not be zero.
  static Decimal Quotient(const Decimal& a, const Decimal& b, int decimals);
  Decimal operator-() const;
  friend Decimal operator+(const Decimal& a, const Decimal& b);
  friend Decimal operator-(const Decimal& a, const Decimal& b) { return a + -b; }
  friend Decimal operator*(const Decimal& a, const Decimal& b);
  friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);
  friend bool operator==(const Decimal& a, const Decimal& b) = default;

  // The double nearest to the value (0 for one out of a double's range).
  double ToDouble() const;
  // The same, or nullopt for a value too large or too small (not zero) for a double.
  std::optional<double> ToDoubleInRange() const;

  // Written with the given separators (a thousands separator of 0 groups nothing), at least
  // minIntegerDigits digits before the separator (zeros in front) and at least minDecimals after
  // it (zeros added); every decimal the value has is kept, and the sign goes in front.
  void AppendText(std::string& out, char decimalSeparator, char thousandSeparator,
                  int minIntegerDigits, int minDecimals) const;

 private:
  void Normalize();

  bool negative_ = false;
  std::string digits_;  // the significant digits, neither leading nor trailing zeros; "" for 0
  int exponent_ = 0;
};

// "1.234,5" with at least minDecimals decimals (zeros added), every decimal the value has kept:
// 1234.5 with 2 gives "1.234,50", 10.005 gives "10,005"; at least one digit before the comma.
std::string BrazilianNumber(const Decimal& value, int minDecimals);
// "R$ 1.234,56", the sign before the figure: "R$ -5,00".
std::string Money(const Decimal& value);

// A number in the Brazilian form as spreadsheets write it: blanks (spaces, tabs and the no-break
// blank spreadsheets put after "R$"), an optional "R$", an optional minus sign (before or after the
// "R$"), the integer digits either plain or grouped by "." in threes, optionally "," and the
// decimals, blanks. So "1.234,56", "1234,56", "R$ 1.234,56" and "  12,5 " are read; "10.50" and
// "1,234.56", which would silently be other values, are not, nor is an empty text or an exponent.
// The zero of an accounting format, a dash alone or after "R$" (" R$ - "), reads as 0. nullopt
// for anything but such a number.
std::optional<Decimal> ReadBrazilianDecimal(std::string_view text);
// The same number as the double nearest to it.
std::optional<double> ReadBrazilianNumber(std::string_view text);

// A price from a pasted or imported cell: a number as ReadBrazilianNumber reads it, not below 0
// (a minus zero reads as 0). nullopt for anything else; negative, when given, tells whether the
// text was refused for its sign alone.
std::optional<double> ReadPrice(std::string_view text, bool* negative = nullptr);

}  // namespace pregao
