// Exact decimals: their arithmetic, their rounding and the Brazilian form read and written.
#include "regional/decimal.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <system_error>

namespace pregao {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The magnitudes of two digit runs of the same length compared (most significant first).
std::strong_ordering CompareRuns(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() <=> b.size();
  const int c = a.compare(b);
  return c < 0   ? std::strong_ordering::less
         : c > 0 ? std::strong_ordering::greater
                 : std::strong_ordering::equal;
}

// a + b for digit runs of the same length; the result one digit longer.
std::string AddRuns(std::string_view a, std::string_view b) {
  std::string sum(a.size() + 1, '0');
  int carry = 0;
  for (std::size_t i = a.size(); i-- > 0;) {
    const int d = (a[i] - '0') + (b[i] - '0') + carry;
    sum[i + 1] = static_cast<char>('0' + d % 10);
    carry = d / 10;
  }
  sum[0] = static_cast<char>('0' + carry);
  return sum;
}

// a - b for digit runs of the same length, a not below b.
std::string SubtractRuns(std::string_view a, std::string_view b) {
  std::string diff(a.size(), '0');
  int borrow = 0;
  for (std::size_t i = a.size(); i-- > 0;) {
    int d = (a[i] - '0') - (b[i] - '0') - borrow;
    borrow = d < 0;
    if (borrow) d += 10;
    diff[i] = static_cast<char>('0' + d);
  }
  return diff;
}

}  // namespace

void Decimal::Normalize() {
  const std::size_t first = digits_.find_first_not_of('0');
  if (first == std::string::npos) {
    *this = Decimal{};
    return;
  }
  const std::size_t last = digits_.find_last_not_of('0');
  exponent_ += static_cast<int>(digits_.size() - 1 - last);
  digits_ = digits_.substr(first, last + 1 - first);
}

// A double's text as to_chars writes it: "-1234.5", "1.5e-07", "1e+23".
Decimal Decimal::FromChars(std::string_view text) {
  Decimal d;
  if (!text.empty() && text.front() == '-') {
    d.negative_ = true;
    text.remove_prefix(1);
  }
  if (const auto e = text.find('e'); e != std::string_view::npos) {
    std::string_view rest = text.substr(e + 1);
    if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
    std::from_chars(rest.data(), rest.data() + rest.size(), d.exponent_);
    text = text.substr(0, e);
  }
  d.digits_.reserve(text.size());
  bool afterPoint = false;
  for (const char c : text) {
    if (c == '.') {
      afterPoint = true;
      continue;
    }
    if (afterPoint) --d.exponent_;
    d.digits_ += c;
  }
  d.Normalize();
  return d;
}

Decimal Decimal::Of(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return FromChars(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

Decimal Decimal::Displayed(double value) {
  // At most 309 integer digits, or "0." and 324 decimals.
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return FromChars(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

Decimal Decimal::Whole(unsigned long long n) {
  Decimal d;
  d.digits_ = std::to_string(n);
  d.Normalize();
  return d;
}

int Decimal::IntegerDigits() const {
  const int n = static_cast<int>(digits_.size()) + exponent_;
  return n > 0 ? n : 0;
}

Decimal Decimal::Rounded(int decimals) const {
  if (Decimals() <= decimals) return *this;
  const int dropped = -exponent_ - decimals;  // digits dropped, at least 1
  Decimal r;
  if (static_cast<std::size_t>(dropped) > digits_.size()) return r;  // below half a unit
  const std::size_t kept = digits_.size() - static_cast<std::size_t>(dropped);
  r.digits_ = "0" + digits_.substr(0, kept);  // a zero in front for a carry
  if (digits_[kept] >= '5') {
    std::size_t i = r.digits_.size();
    while (r.digits_[i - 1] == '9') r.digits_[--i] = '0';
    ++r.digits_[i - 1];
  }
  r.negative_ = negative_;
  r.exponent_ = -decimals;
  r.Normalize();
  return r;
}

Decimal Decimal::Truncated(int decimals) const {
  if (Decimals() <= decimals) return *this;
  const int dropped = -exponent_ - decimals;  // digits dropped, at least 1
  Decimal r;
  if (static_cast<std::size_t>(dropped) >= digits_.size()) return r;  // below one unit kept
  r.digits_ = digits_.substr(0, digits_.size() - static_cast<std::size_t>(dropped));
  r.negative_ = negative_;
  r.exponent_ = -decimals;
  r.Normalize();
  return r;
}

Decimal Decimal::Quotient(const Decimal& a, const Decimal& b, int decimals) {
  if (a.IsZero()) return Decimal{};
  // Long division of whole numbers: a's digits, with zeros after them for the decimals asked and
  // one more to round on, by b's digits; the exponent puts the point back.
  // a / b = (A / B) x 10^(ea - eb) for the digit runs A and B: A gets zeros after it until the
  // quotient's last digit stands at the place after the last asked (none when it already stands
  // at a finer place).
  const int shift = std::max(decimals + 1 + a.exponent_ - b.exponent_, 0);
  std::string dividend = a.digits_;
  dividend.append(static_cast<std::size_t>(shift), '0');
  const int exponent = a.exponent_ - b.exponent_ - shift;
  const std::string& divisor = b.digits_;
  std::string quotient;
  quotient.reserve(dividend.size());
  std::string rest;  // the running remainder, without leading zeros
  for (const char digit : dividend) {
    if (!(rest.empty() && digit == '0')) rest += digit;
    int times = 0;
    for (;;) {
      std::string d = divisor;
      if (rest.size() < d.size()) break;
      d.insert(0, rest.size() - d.size(), '0');
      if (CompareRuns(rest, d) < 0) break;
      rest = SubtractRuns(rest, d);
      rest.erase(0, std::min(rest.find_first_not_of('0'), rest.size()));
      ++times;
    }
    quotient += static_cast<char>('0' + times);
  }
  Decimal q;
  q.digits_ = std::move(quotient);
  q.exponent_ = exponent;
  q.negative_ = a.negative_ != b.negative_;
  q.Normalize();
  // Only the digit after the last asked decides: the remainder left is below one of it.
  return q.Rounded(decimals);
}

Decimal Decimal::operator-() const {
  Decimal d = *this;
  if (!d.IsZero()) d.negative_ = !d.negative_;
  return d;
}

Decimal operator+(const Decimal& a, const Decimal& b) {
  if (a.IsZero()) return b;
  if (b.IsZero()) return a;
  // Both as digit runs of one length at the smaller exponent.
  const int exponent = std::min(a.exponent_, b.exponent_);
  std::string x = a.digits_ + std::string(static_cast<std::size_t>(a.exponent_ - exponent), '0');
  std::string y = b.digits_ + std::string(static_cast<std::size_t>(b.exponent_ - exponent), '0');
  const std::size_t width = std::max(x.size(), y.size());
  x.insert(0, width - x.size(), '0');
  y.insert(0, width - y.size(), '0');
  Decimal sum;
  sum.exponent_ = exponent;
  if (a.negative_ == b.negative_) {
    sum.digits_ = AddRuns(x, y);
    sum.negative_ = a.negative_;
  } else if (CompareRuns(x, y) >= 0) {
    sum.digits_ = SubtractRuns(x, y);
    sum.negative_ = a.negative_;
  } else {
    sum.digits_ = SubtractRuns(y, x);
    sum.negative_ = b.negative_;
  }
  sum.Normalize();
  return sum;
}

Decimal operator*(const Decimal& a, const Decimal& b) {
  if (a.IsZero() || b.IsZero()) return Decimal{};
  Decimal p;
  p.negative_ = a.negative_ != b.negative_;
  p.exponent_ = a.exponent_ + b.exponent_;
  std::string sum(a.digits_.size() + b.digits_.size(), '\0');  // digit values, last one last
  for (std::size_t i = a.digits_.size(); i-- > 0;) {
    int carry = 0;
    for (std::size_t j = b.digits_.size(); j-- > 0;) {
      const int at =
          static_cast<int>(sum[i + j + 1]) + (a.digits_[i] - '0') * (b.digits_[j] - '0') + carry;
      sum[i + j + 1] = static_cast<char>(at % 10);
      carry = at / 10;
    }
    sum[i] = static_cast<char>(sum[i] + carry);
  }
  for (char& c : sum) c = static_cast<char>(c + '0');
  p.digits_ = std::move(sum);
  p.Normalize();
  return p;
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
  const Decimal diff = a - b;
  if (diff.IsZero()) return std::strong_ordering::equal;
  return diff.negative_ ? std::strong_ordering::less : std::strong_ordering::greater;
}

std::optional<double> Decimal::ToDoubleInRange() const {
  if (IsZero()) return 0.0;
  std::string text = negative_ ? "-" : "";
  text += digits_;
  text += 'e';
  text += std::to_string(exponent_);
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc()) return std::nullopt;
  return value;
}

double Decimal::ToDouble() const {
  return ToDoubleInRange().value_or(0.0);
}

void Decimal::AppendText(std::string& out, char decimalSeparator, char thousandSeparator,
                         int minIntegerDigits, int minDecimals) const {
  const int integerDigits = IntegerDigits();
  const int decimals = Decimals();
  // The digit at a place: 0 the units, 1 the tens, -1 the tenths.
  const auto digitAt = [this](int place) {
    const int index = static_cast<int>(digits_.size()) - 1 - (place - exponent_);
    return index >= 0 && index < static_cast<int>(digits_.size())
               ? digits_[static_cast<std::size_t>(index)]
               : '0';
  };
  const int shownInteger = std::max(integerDigits, minIntegerDigits);
  if (negative_) out += '-';
  for (int place = shownInteger - 1; place >= 0; --place) {
    out += digitAt(place);
    if (thousandSeparator != 0 && place > 0 && place % 3 == 0) out += thousandSeparator;
  }
  const int shownDecimals = std::max(decimals, minDecimals);
  if (shownDecimals > 0) {
    out += decimalSeparator;
    for (int place = -1; place >= -shownDecimals; --place) out += digitAt(place);
  }
}

std::string BrazilianNumber(const Decimal& value, int minDecimals) {
  std::string out;
  value.AppendText(out, ',', '.', 1, minDecimals);
  return out;
}

std::string Money(const Decimal& value) {
  return "R$ " + BrazilianNumber(value, 2);
}

namespace {

bool IsCellBlank(char c) {
  return c == ' ' || c == '\t' || c == '\xA0';
}

std::string_view WithoutBlanks(std::string_view s) {
  while (!s.empty() && IsCellBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsCellBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool TakePrefix(std::string_view& s, std::string_view prefix) {
  if (s.substr(0, prefix.size()) != prefix) return false;
  s.remove_prefix(prefix.size());
  return true;
}

// The integer digits, plain or grouped by "." in threes (the first group of one to three).
bool TakeIntegerDigits(std::string_view& s, std::string& digits) {
  std::size_t group = 0;
  bool grouped = false;
  while (!s.empty()) {
    const char c = s.front();
    if (IsDigit(c)) {
      digits += c;
      ++group;
    } else if (c == '.') {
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

}  // namespace

std::optional<Decimal> ReadBrazilianDecimal(std::string_view s) {
  s = WithoutBlanks(s);
  // The zero of an accounting format: a dash where the digits would be ("-", " R$ - ").
  std::string_view zero = s;
  TakePrefix(zero, "R$");
  if (WithoutBlanks(zero) == "-") return Decimal{};
  bool negative = TakePrefix(s, "-");
  if (TakePrefix(s, "R$")) {
    s = WithoutBlanks(s);
    if (!negative) negative = TakePrefix(s, "-");
  }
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
  if (!s.empty()) return std::nullopt;
  return Decimal::FromChars(number);
}

std::optional<double> ReadBrazilianNumber(std::string_view text) {
  const auto d = ReadBrazilianDecimal(text);
  if (!d) return std::nullopt;
  return d->ToDoubleInRange();
}

std::optional<double> ReadPrice(std::string_view text, bool* negative) {
  const auto value = ReadBrazilianDecimal(text);
  const bool below = value && value->IsNegative();
  if (negative != nullptr) *negative = below;
  if (!value || below) return std::nullopt;
  return value->ToDoubleInRange();
}

}  // namespace pregao
