// Reading pasted and imported numbers, and the exact product behind a line's total.
#include "proposal/sheet_numbers.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <system_error>

namespace pregao {

namespace {

// The no-break blank is matched as the single byte A0, so the text is expected in a one-byte
// encoding such as Latin-1.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\xA0';
}

// A plain range test does not depend on the locale and accepts any char, whereas std::isdigit is
// undefined for negative values, which accented bytes can be.
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// When the prefix is absent the view stays untouched, so callers can try optional parts one after
// another. A text shorter than the prefix is no special case, since substr cuts at the end.
bool TakePrefix(std::string_view& s, std::string_view prefix) {
  if (s.substr(0, prefix.size()) != prefix) return false;
  s.remove_prefix(prefix.size());
  return true;
}

// The integer digits, plain or grouped by "." in threes (the first group of one to three).
bool TakeIntegerDigits(std::string_view& s, std::string& digits) {
  // Counts the digits since the last point. In "1.234" it is 1 at the point and 3 at the end,
  // which is accepted; "10.50" ends with 2 and is refused.
  std::size_t group = 0;
  bool grouped = false;
  while (!s.empty()) {
    const char c = s.front();
    if (IsDigit(c)) {
      digits += c;
      ++group;
    } else if (c == '.') {
      // A point needs digits before it: one to three in the first group, exactly three in later
      // ones. "1234.567" fails here because its first group has four.
      if (group == 0 || (grouped && group != 3) || (!grouped && group > 3)) return false;
      grouped = true;
      group = 0;
    } else {
      break;
    }
    s.remove_prefix(1);
  }
  if (grouped && group != 3) return false;
  return !digits.empty();
}

// A value as digits times a power of ten.
struct Decimal {
  bool negative = false;
  std::string digits;  // without leading zeros; empty for zero
  // The value is digits x 10^exponent, so 0.375 is "375" with exponent -3.
  int exponent = 0;
};

// The shortest decimal text that reads back as the value, as digits and exponent.
Decimal ShortestDecimal(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  Decimal d;
  if (!text.empty() && text.front() == '-') {
    d.negative = true;
    text.remove_prefix(1);
  }
  int exponent = 0;
  if (const auto e = text.find('e'); e != std::string_view::npos) {
    std::string_view rest = text.substr(e + 1);
    // to_chars may choose scientific form and writes a plus sign, as in 1e+22, but from_chars does
    // not accept one.
    if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
    std::from_chars(rest.data(), rest.data() + rest.size(), exponent);
    text = text.substr(0, e);
  }
  bool afterPoint = false;
  for (const char c : text) {
    if (c == '.') {
      afterPoint = true;
      continue;
    }
    // Zeros skipped by the next line count here too: 0.05 becomes "5" with exponent -2.
    if (afterPoint) --exponent;
    if (d.digits.empty() && c == '0') continue;
    d.digits += c;
  }
  d.exponent = exponent;
  return d;
}

// The exact product of two decimals (at most 17 digits each).
Decimal Multiply(const Decimal& a, const Decimal& b) {
  Decimal p;
  p.negative = a.negative != b.negative;
  p.exponent = a.exponent + b.exponent;
  // A zero factor has no digits. Returning now also guarantees a non-zero digit for the search at
  // the end.
  if (a.digits.empty() || b.digits.empty()) return p;
  std::string sum(a.digits.size() + b.digits.size(), '\0');  // digit values, last one last
  // Long multiplication from the last digit. Each step is at most 9 + 81 + 9 = 99, so the carry
  // stays a single digit and the sums fit a char.
  for (std::size_t i = a.digits.size(); i-- > 0;) {
    int carry = 0;
    for (std::size_t j = b.digits.size(); j-- > 0;) {
      const int at =
          static_cast<int>(sum[i + j + 1]) + (a.digits[i] - '0') * (b.digits[j] - '0') + carry;
      sum[i + j + 1] = static_cast<char>(at % 10);
      carry = at / 10;
    }
    sum[i] = static_cast<char>(sum[i] + carry);
  }
  for (char& c : sum) c = static_cast<char>(c + '0');
  p.digits = sum.substr(sum.find_first_not_of('0'));
  return p;
}

double ToDouble(const Decimal& d) {
  if (d.digits.empty()) return 0.0;
  std::string text = d.negative ? "-" : "";
  text += d.digits;
  text += 'e';
  text += std::to_string(d.exponent);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// Rounded to two decimals, half away from zero.
Decimal RoundToCentavos(Decimal d) {
  if (d.exponent >= -2 || d.digits.empty()) return d;
  // Digits beyond the second decimal: 1.125 is "1125" with exponent -3, so one is dropped, and its
  // 5 turns 112 into 113.
  const std::size_t dropped = static_cast<std::size_t>(-2 - d.exponent);
  // With more places to drop than digits, the value is below 0.001 and rounds to zero. When the
  // counts are equal it goes on, since 0.005 must still become 0.01.
  if (dropped > d.digits.size()) return Decimal{};
  const bool up = dropped > 0 && d.digits[d.digits.size() - dropped] >= '5';
  std::string kept = d.digits.substr(0, d.digits.size() - dropped);
  if (up) {
    std::size_t i = kept.size();
    while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
    if (i == 0) {
      // The carry ran through every digit, or none was kept: 9.995 turns 999 into 000 and then
      // 1000.
      kept.insert(kept.begin(), '1');
    } else {
      ++kept[i - 1];
    }
  }
  const auto first = kept.find_first_not_of('0');
  Decimal r;
  if (first == std::string::npos) return r;
  r.negative = d.negative;
  r.digits = kept.substr(first);
  r.exponent = -2;
  return r;
}

}  // namespace

std::string_view TrimCell(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::optional<double> ReadBrazilianNumber(std::string_view s) {
  s = TrimCell(s);
  // The zero of an accounting format: a dash where the digits would be ("-", " R$ - ").
  std::string_view zero = s;
  // Works on a copy, so a text that is not a dash is still whole for the steps below.
  TakePrefix(zero, "R$");
  if (TrimCell(zero) == "-") return 0.0;
  bool negative = TakePrefix(s, "-");
  if (TakePrefix(s, "R$")) {
    s = TrimCell(s);
    // Only one sign is taken. In "-R$ -5" the second dash reaches TakeIntegerDigits, which refuses
    // it.
    if (!negative) negative = TakePrefix(s, "-");
  }
  // Rebuilds the number in the form from_chars reads: "R$ 1.234,56" becomes "1234.56".
  std::string number = negative ? "-" : "";
  std::string digits;
  if (!TakeIntegerDigits(s, digits)) return std::nullopt;
  number += digits;
  if (TakePrefix(s, ",")) {
    number += '.';
    const std::size_t before = number.size();
    while (!s.empty() && IsDigit(s.front())) {
      number += s.front();
      s.remove_prefix(1);
    }
    if (number.size() == before) return std::nullopt;
  }
  // Anything left over refuses the whole text: "1,234.56" stops at ".56".
  if (!s.empty()) return std::nullopt;
  double value = 0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec != std::errc() || result.ptr != number.data() + number.size()) return std::nullopt;
  return value;
}

std::optional<double> ReadPrice(std::string_view text, bool* negative) {
  auto value = ReadBrazilianNumber(text);
  // Unreadable text gives false here. Minus zero does not count as below 0 either, so it passes.
  const bool below = value && *value < 0;
  if (negative != nullptr) *negative = below;
  if (!value || below) return std::nullopt;
  return *value + 0.0;  // -0 as 0
}

double LineTotal(double quantity, double unitPrice) {
  // Infinity and NaN have no decimal digits for ShortestDecimal to split, so plain multiplication
  // deals with them.
  if (!std::isfinite(quantity) || !std::isfinite(unitPrice)) return quantity * unitPrice;
  return ToDouble(RoundToCentavos(Multiply(ShortestDecimal(quantity), ShortestDecimal(unitPrice))));
}

}  // namespace pregao
