// Numbers as text: the general form written and read, and the display format.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "regional/decimal.h"
#include "regional/number_paths.h"
#include "regional/regional.h"

namespace pregao {

namespace {

bool IsBlank(char c) {
  return c == ' ';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

namespace {

constexpr double kPow10[] = {1, 10, 100, 1000, 10000};

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The four digits of v < 10^4, zeros in front.
void PutFourDigits(char* p, std::uint32_t v) {
  std::memcpy(p, kDigitPairs + 2 * (v / 100), 2);
  std::memcpy(p + 2, kDigitPairs + 2 * (v % 100), 2);
}

// How many of the four digits of v < 10^4 written with zeros in front are trailing zeros: those
// of its last pair, or two more than those of its first pair when the last is "00".
int TrailingZeros(std::uint32_t v) {
  // For a pair: 2 for "00", 1 for one that ends in 0, else 0.
  static constexpr std::array<std::uint8_t, 100> kPairZeros = [] {
    std::array<std::uint8_t, 100> zeros{};
    for (int i = 0; i < 100; i += 10) zeros[static_cast<std::size_t>(i)] = 1;
    zeros[0] = 2;
    return zeros;
  }();
  const std::uint32_t high = v / 100;
  const std::uint32_t low = v % 100;
  return low == 0 ? 2 + kPairZeros[high] : kPairZeros[low];
}

// How many digits v < 10^12 has (one for 0).
int DigitCount(std::uint64_t v) {
  int n = 1;
  std::uint64_t power = 10;
  for (int i = 1; i < 12; ++i, power *= 10) n += v >= power;
  return n;
}

// The nearest integer to a scaled value below 1e15 (scaled + 0.5 is exact below 2^52); where
// scaled lies halfway between two integers, neither of them gives back the value, so how the tie
// goes does not matter.
std::int64_t NearestInteger(double scaled) {
  return static_cast<std::int64_t>(scaled + 0.5);
}

}  // namespace

// A value that is exactly the double nearest to a decimal of at most 15 digits with at most four
// of them after the comma: that decimal is also its 15-digit rounding, written at once.
bool AppendShortDecimal(std::string& out, double value) {
  const double a = value < 0 ? -value : value;
  if (!(a >= 1e-4 && a < 1e15)) return false;
  char text[24];
  char* start;
  char* end;
  if (a < 1e11) {
    // Four decimals keep a below 1e15, and then the scaled value is off an integer by less than
    // 0.2 whenever fewer decimals give a back: four give a back exactly when some number of
    // them does, and the fewest is four less the trailing zeros. One division instead of one
    // per count, and no branch on the digits: the whole part is written twelve digits wide and
    // taken from its first significant one.
    const std::int64_t r = NearestInteger(a * kPow10[4]);
    if (static_cast<double>(r) / kPow10[4] != a) return false;
    const auto whole = static_cast<std::uint64_t>(r) / 10000;
    const auto decimals = static_cast<std::uint32_t>(static_cast<std::uint64_t>(r) % 10000);
    const int k = 4 - TrailingZeros(decimals);
    // text: a sign's place, twelve digits, the separator, four decimals.
    PutFourDigits(text + 1, static_cast<std::uint32_t>(whole / 100000000));
    PutFourDigits(text + 5, static_cast<std::uint32_t>(whole / 10000 % 10000));
    PutFourDigits(text + 9, static_cast<std::uint32_t>(whole % 10000));
    text[13] = Regional().decimalSeparator;
    PutFourDigits(text + 14, decimals);
    start = text + 13 - DigitCount(whole);
    end = text + 13 + (k != 0) + k;
  } else {
    std::int64_t r = 0;
    int k = 0;
    for (;; ++k) {
      if (k > 4) return false;
      const double scaled = a * kPow10[k];
      if (scaled >= 1e15) return false;
      r = NearestInteger(scaled);
      if (static_cast<double>(r) / kPow10[k] == a) break;
    }
    // The digits from the last, the decimal separator after the k-th.
    char* p = text + sizeof text;
    end = p;
    auto rest = static_cast<std::uint64_t>(r);
    int written = 0;
    do {
      *--p = static_cast<char>('0' + rest % 10);
      rest /= 10;
      if (++written == k) *--p = Regional().decimalSeparator;
    } while (rest != 0 || written <= k);
    start = p;
  }
  if (value < 0) *--start = '-';
  out.append(start, static_cast<std::size_t>(end - start));
  return true;
}

// Any other finite value: rounded once to fifteen significant digits.
[[gnu::noinline]] void AppendRoundedFloat(std::string& out, double value) {
  // Fifteen significant digits, rounded once: d.dddddddddddddde±x
  char buf[40];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
  const char* p = buf;
  const bool negative = *p == '-';
  if (negative) ++p;
  char digits[15];
  int nd = 0;
  for (; p < res.ptr && *p != 'e'; ++p) {
    if (IsDigit(*p)) digits[nd++] = *p;
  }
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), res.ptr, exponent);
  while (nd > 1 && digits[nd - 1] == '0') --nd;

  const char dec = Regional().decimalSeparator;
  if (negative) out += '-';
  if (exponent >= 15 || exponent < -4) {
    out += digits[0];
    if (nd > 1) {
      out += dec;
      out.append(digits + 1, static_cast<std::size_t>(nd - 1));
    }
    out += 'E';
    char eb[8];
    auto e = std::to_chars(eb, eb + sizeof eb, exponent);
    out.append(eb, e.ptr);
  } else if (exponent >= 0) {
    const int intDigits = exponent + 1;
    for (int i = 0; i < intDigits; ++i) out += i < nd ? digits[i] : '0';
    if (nd > intDigits) {
      out += dec;
      out.append(digits + intDigits, static_cast<std::size_t>(nd - intDigits));
    }
  } else {
    out += '0';
    out += dec;
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out.append(digits, static_cast<std::size_t>(nd));
  }
}

void AppendFloatText(std::string& out, double value) {
  if (AppendShortDecimal(out, value)) return;  // neither zero, nor NaN, nor infinite
  if (value == 0) {
    out += '0';
    return;
  }
  if (std::isnan(value)) {
    out += "NAN";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-INF" : "INF";
    return;
  }
  AppendRoundedFloat(out, value);
}

std::string FloatToText(double value) {
  std::string s;
  AppendFloatText(s, value);
  return s;
}

namespace {

// The powers of ten that a double holds exactly, as far as a 15-digit number needs them.
constexpr double kExactPow10[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

}  // namespace

// The usual number of an exchange file: nothing but digits, at most 15 of them, and at most one
// decimal separator among them with a digit on each side. Read in one pass, as the general reading
// below reads it; false for anything else, which the general reading then decides.
bool TryPlainDecimal(std::string_view s, char dec, double& out) {
  const std::size_t n = s.size();
  if (n == 0 || n > 16) return false;
  std::uint64_t m = 0;
  std::size_t decimalPos = n;  // none
  for (std::size_t k = 0; k < n; ++k) {
    const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(s[k])) - '0';
    if (digit < 10) {
      m = m * 10 + digit;
    } else if (s[k] == dec && decimalPos == n) {
      decimalPos = k;
    } else {
      return false;
    }
  }
  if (decimalPos == 0 || decimalPos == n - 1) return false;  // no digit before or after it
  const std::size_t digits = decimalPos == n ? n : n - 1;
  if (digits > 15) return false;
  out = static_cast<double>(m) / kExactPow10[decimalPos == n ? 0 : n - 1 - decimalPos];
  return true;
}

namespace {

// An exponent's digits as a number, held at a bound far beyond any exponent a double can take and
// any count of digits a text can hold.
std::int64_t ExponentValue(std::string_view digits) {
  constexpr std::int64_t kCap = 1000000000000000;
  std::int64_t e = 0;
  for (char c : digits) e = std::min<std::int64_t>(e * 10 + (c - '0'), kCap);
  return e;
}

}  // namespace

// The reading by the rule: blanks, an optional sign, digits, optionally the decimal separator
// followed by more digits, optionally an exponent (E or e, an optional sign, digits), blanks.
bool TryGeneralFloat(std::string_view s, char dec, double& out) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n && IsBlank(s[i])) ++i;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  const std::size_t mantissaStart = i;
  while (i < n && IsDigit(s[i])) ++i;
  const std::size_t intDigits = i - mantissaStart;
  if (intDigits == 0) return false;
  std::size_t decimalPos = std::string_view::npos;
  std::size_t fractionDigits = 0;
  if (i < n && s[i] == dec) {
    decimalPos = i++;
    while (i < n && IsDigit(s[i])) ++i, ++fractionDigits;
    if (fractionDigits == 0) return false;
  }
  const std::size_t digitCount = intDigits + fractionDigits;
  const std::size_t mantissaEnd = i;
  bool negativeExponent = false;
  std::size_t exponentStart = n;
  if (i < n && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) negativeExponent = s[i++] == '-';
    exponentStart = i;
    while (i < n && IsDigit(s[i])) ++i;
    if (i == exponentStart) return false;
  }
  const std::size_t numberEnd = i;
  while (i < n && IsBlank(s[i])) ++i;
  if (i != n) return false;

  // Plain digits with a comma and no exponent, at most 15 digits: one exact division.
  if (mantissaEnd == numberEnd && digitCount <= 15) {
    std::uint64_t m = 0;
    for (std::size_t k = mantissaStart; k < mantissaEnd; ++k) {
      if (k != decimalPos) m = m * 10 + static_cast<std::uint64_t>(s[k] - '0');
    }
    const double v = static_cast<double>(m) / kExactPow10[fractionDigits];
    out = negative ? -v : v;
    return true;
  }
  // from_chars wants a point and no leading "+": copy the number with the point in place.
  std::string buf(s.substr(mantissaStart, numberEnd - mantissaStart));
  if (decimalPos != std::string_view::npos) buf[decimalPos - mantissaStart] = '.';
  double v = 0;
  auto [ptr, ec] = std::from_chars(buf.data(), buf.data() + buf.size(), v);
  if (ec == std::errc::result_out_of_range) {
    // Too big or too small for a double: which, from the place of the first significant digit.
    // Too big is a failure, too small reads as zero.
    const std::string_view mantissa = s.substr(mantissaStart, mantissaEnd - mantissaStart);
    const std::size_t lead = mantissa.find_first_of("123456789");
    if (lead == std::string_view::npos) return false;  // zero is never out of range
    // The power of ten of the first significant digit, before the exponent.
    const std::int64_t place = lead < intDigits ? static_cast<std::int64_t>(intDigits - lead) - 1
                                                : -static_cast<std::int64_t>(lead - intDigits);
    const std::int64_t exponent =
        exponentStart == n ? 0 : ExponentValue(s.substr(exponentStart, numberEnd - exponentStart));
    if (place + (negativeExponent ? -exponent : exponent) >= 0) return false;
    v = 0;
  } else if (ec != std::errc() || ptr != buf.data() + buf.size()) {
    return false;
  }
  out = negative ? -v : v;
  return true;
}

bool TryTextToFloat(std::string_view s, double& out) {
  const char dec = Regional().decimalSeparator;
  // A separator that is also a blank or a sign would change the meaning of a leading one.
  if (dec != ' ' && dec != '+' && dec != '-' && TryPlainDecimal(s, dec, out)) return true;
  return TryGeneralFloat(s, dec, out);
}

double TextToFloat(std::string_view text) {
  double v = 0;
  if (!TryTextToFloat(text, v)) {
    throw ConvertError(QuotedMessage(text, "is not a valid floating point value"));
  }
  return v;
}

std::string FormatFloat(std::string_view format, double value) {
  // Only the parts of a display format that the fields use: optional grouping (a "," among the
  // integer placeholders), a minimum of integer digits ("0"s) and a fixed count of decimals.
  std::size_t point = format.find('.');
  std::string_view intPart = format.substr(0, point);
  std::string_view fracPart =
      point == std::string_view::npos ? std::string_view{} : format.substr(point + 1);
  const bool grouping = intPart.find(',') != std::string_view::npos;
  int minInt = 0;
  for (char c : intPart) minInt += c == '0';
  int decimals = 0;
  for (char c : fracPart) decimals += (c == '0' || c == '#');

  if (!std::isfinite(value)) return FloatToText(value);
  // Rounded from the value's shortest decimal text, the one that reads back as the same double
  // (for a number that was typed, the digits typed), half away from zero: 0,125 shows 0,13,
  // 1,005 shows 1,01 and -2,675 shows -2,68, as money is rounded by hand, wherever the nearest
  // double lies: on the tie (0,125), just below it (1,005) or just above it (0,005).
  std::string out;
  Decimal::Displayed(value).Rounded(decimals).AppendText(
      out, Regional().decimalSeparator, grouping ? Regional().thousandSeparator : '\0', minInt,
      decimals);
  return out;
}

}  // namespace pregao
