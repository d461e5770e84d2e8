// The date and number readers against a plain reading of their rules, over many random texts.
#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "regional/regional.h"
#include "support/kept_regional.h"

namespace pregao {
namespace {

// Fewer texts under the sanitizers, which run the readers many times slower.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
constexpr int kTexts = 300000;
#else
constexpr int kTexts = 1500000;
#endif

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A cursor over a text, one rule step at a time.
struct Cursor {
  std::string_view s;
  std::size_t i = 0;

  bool Accept(char c) {
    if (i < s.size() && s[i] == c) {
      ++i;
      return true;
    }
    return false;
  }
  std::string_view Digits() {
    const std::size_t start = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    return s.substr(start, i - start);
  }
  void Blanks() {
    while (Accept(' ')) {
    }
  }
  bool AtEnd() const { return i == s.size(); }
};

// The C library's reading of a number written with a point, whatever the locale.
double StrtodInCLocale(const char* number) {
#if defined(_WIN32)
  static const _locale_t c = _create_locale(LC_ALL, "C");
  return _strtod_l(number, nullptr, c);
#else
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return strtod_l(number, nullptr, c);
#endif
}

// Blanks, an optional sign, digits, optionally "," and digits, optionally E or e with an optional
// sign and digits, blanks. The value is the C library's reading of the same number written with
// a point; a number too big for a double is refused.
std::optional<double> ReferenceNumber(std::string_view text) {
  Cursor in{text};
  std::string number;
  in.Blanks();
  if (in.Accept('-')) {
    number += '-';
  } else {
    in.Accept('+');
  }
  const std::string_view whole = in.Digits();
  if (whole.empty()) return std::nullopt;
  number += whole;
  if (in.Accept(',')) {
    const std::string_view fraction = in.Digits();
    if (fraction.empty()) return std::nullopt;
    number += '.';
    number += fraction;
  }
  if (in.Accept('E') || in.Accept('e')) {
    number += 'e';
    if (in.Accept('-')) {
      number += '-';
    } else {
      in.Accept('+');
    }
    const std::string_view exponent = in.Digits();
    if (exponent.empty()) return std::nullopt;
    number += exponent;
  }
  in.Blanks();
  if (!in.AtEnd()) return std::nullopt;
  const double v = StrtodInCLocale(number.c_str());
  if (std::isinf(v)) return std::nullopt;
  return v;
}

struct Ymd {
  long long y, m, d;
  bool operator==(const Ymd&) const = default;
};

// A number of a date: its value, or more than any part can be when it has over nine significant
// digits; and its count of digits as written.
struct Part {
  long long value;
  std::size_t written;
};

Part ReadPart(std::string_view digits) {
  const std::size_t lead = std::min(digits.find_first_not_of('0'), digits.size());
  const std::string_view significant = digits.substr(lead);
  if (significant.size() > 9) return {1000000000, digits.size()};
  long long value = 0;
  for (char c : significant) value = value * 10 + (c - '0');
  return {value, digits.size()};
}

// Numbers and "/" with blanks anywhere between them, as number / number, number / number /
// number, or that with one more "/"; two numbers are day and month of the current year; a year of
// one or two digits lies in the hundred years from fifty before the current one; the day must
// exist.
std::optional<Ymd> ReferenceDate(std::string_view text, long long currentYear) {
  Cursor in{text};
  Part parts[3];
  std::size_t count = 0;
  int slashes = 0;
  for (;;) {
    in.Blanks();
    const std::string_view digits = in.Digits();
    if (digits.empty() || count == 3) return std::nullopt;
    parts[count++] = ReadPart(digits);
    in.Blanks();
    if (in.AtEnd()) break;
    if (!in.Accept('/')) return std::nullopt;
    ++slashes;
    in.Blanks();
    if (in.AtEnd()) break;
  }
  const bool shape = (count == 2 && slashes == 1) || (count == 3 && (slashes == 2 || slashes == 3));
  if (!shape) return std::nullopt;
  Ymd date{currentYear, parts[1].value, parts[0].value};
  if (count == 3) {
    date.y = parts[2].value;
    if (parts[2].written <= 2) {
      const long long first = currentYear - 50;
      date.y = first + ((date.y - first) % 100 + 100) % 100;
    }
  }
  if (date.y < 1 || date.y > 9999 || date.m < 1 || date.m > 12 || date.d < 1 || date.d > 31) {
    return std::nullopt;
  }
  const std::chrono::year_month_day ymd{std::chrono::year{static_cast<int>(date.y)},
                                        std::chrono::month{static_cast<unsigned>(date.m)},
                                        std::chrono::day{static_cast<unsigned>(date.d)}};
  if (!ymd.ok()) return std::nullopt;
  return date;
}

// What numbers and dates are written with, the separators more often in dates.
constexpr std::string_view kNumberBytes = "0123456789,/+-Ee. ";
constexpr std::string_view kDateBytes = "0123456789,///   +-Ee.";

// Texts put together from digit runs (short ones, long ones, zeros in front) and single bytes.
void RandomText(std::mt19937_64& rng, std::string_view bytes, std::string& text) {
  text.clear();
  const int pieces = static_cast<int>(rng() % 8);
  for (int p = 0; p < pieces; ++p) {
    const unsigned kind = static_cast<unsigned>(rng() % 16);
    if (kind < 6) {
      std::size_t length = 1 + rng() % 4;
      if (kind == 0) length = 1 + rng() % 24;
      if (kind == 1) text.append(rng() % 12, '0');
      for (std::size_t k = 0; k < length; ++k) text += static_cast<char>('0' + rng() % 10);
    } else {
      text += bytes[rng() % bytes.size()];
    }
  }
}

// Texts shaped like dates: two or three numbers (now and then one or four) between blanks and
// separators, a separator after the last now and then, and now and then one byte changed.
void DateLikeText(std::mt19937_64& rng, std::string& text) {
  text.clear();
  auto blanks = [&] { text.append(rng() % 4 == 0 ? 1 + rng() % 2 : 0, ' '); };
  const unsigned numbers = rng() % 8 == 0 ? 1 + static_cast<unsigned>(rng() % 2) * 3
                                          : 2 + static_cast<unsigned>(rng() % 3 != 0);
  for (unsigned k = 0; k < numbers; ++k) {
    if (k > 0) {
      blanks();
      text += rng() % 16 == 0 ? kDateBytes[rng() % kDateBytes.size()] : '/';
    }
    blanks();
    if (rng() % 8 == 0) text.append(rng() % 12, '0');
    const unsigned kind = static_cast<unsigned>(rng() % 8);
    if (kind == 0 || (k == 2 && kind < 5)) {  // a long run, or four digits as a year is written
      const std::size_t length = kind == 0 ? 1 + rng() % 22 : 4;
      for (std::size_t d = 0; d < length; ++d) text += static_cast<char>('0' + rng() % 10);
    } else {  // about a day, a month or a short year: within its part and a bit beyond
      const unsigned value = static_cast<unsigned>(rng() % (k == 0 ? 34 : k == 1 ? 14 : 100));
      if (value < 10 && rng() % 2 == 0) text += '0';
      text += std::to_string(value);
    }
  }
  if (rng() % 8 == 0) {
    blanks();
    text += '/';
  }
  blanks();
  if (rng() % 4 == 0 && !text.empty()) {
    text[rng() % text.size()] = kDateBytes[rng() % kDateBytes.size()];
  }
}

class ReadingReferenceTest : public ::testing::Test {
 protected:
  void TearDown() override { SetTodayProvider(nullptr); }
  ProgramRegional regional_;
};

// The checks run on every text, gtest's only on a difference: the loop stays quick in a debug
// build.
TEST_F(ReadingReferenceTest, NumbersReadAsTheRuleReadsThem) {
  std::mt19937_64 rng(1415);
  std::string text;
  int accepted = 0;
  for (int n = 0; n < kTexts; ++n) {
    RandomText(rng, kNumberBytes, text);
    const std::optional<double> expected = ReferenceNumber(text);
    double value = 0;
    const bool read = TryTextToFloat(text, value);
    if (read != expected.has_value()) FAIL() << "'" << text << "' read: " << read;
    if (!read) continue;
    ++accepted;
    // Bit for bit: the same double, zero's sign included.
    if (std::memcmp(&value, &*expected, sizeof value) != 0) {
      FAIL() << "'" << text << "' read " << value << ", not " << *expected;
    }
  }
  // The texts reach both answers often enough to mean something.
  EXPECT_GT(accepted, kTexts / 20);
  EXPECT_LT(accepted, kTexts / 2);
}

TEST_F(ReadingReferenceTest, DatesReadAsTheRuleReadsThem) {
  std::mt19937_64 rng(2008);
  std::string text;
  int accepted = 0;
  for (const int currentYear : {2024, 1999}) {
    SetTodayProvider([currentYear] { return MakeDate(currentYear, 6, 15); });
    for (int n = 0; n < kTexts / 2; ++n) {
      if (n % 2 == 0) {
        RandomText(rng, kDateBytes, text);
      } else {
        DateLikeText(rng, text);
      }
      const std::optional<Ymd> expected = ReferenceDate(text, currentYear);
      Date date;
      const bool read = TryTextToDate(text, date);
      if (read != expected.has_value()) FAIL() << "'" << text << "' read: " << read;
      if (!read) continue;
      ++accepted;
      const std::chrono::year_month_day ymd = ToYearMonthDay(date);
      const Ymd got{static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                    static_cast<unsigned>(ymd.day())};
      if (!(got == *expected)) {
        FAIL() << "'" << text << "' read " << got.d << "/" << got.m << "/" << got.y;
      }
    }
  }
  EXPECT_GT(accepted, kTexts / 20);
}

}  // namespace
}  // namespace pregao
