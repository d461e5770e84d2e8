// Exact decimals: a double's shortest text, sums, products, rounding, and the Brazilian form read
// and written.
#include "regional/decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace pregao {
namespace {

// Each value goes through both writers from one Decimal, so the plain and the money form must
// agree on digits and grouping. The minus of a negative amount follows the R$, as in "R$ -5,00".
TEST(Decimal, ReadsWhatWasTypedAndWritesItTheBrazilianWay) {
  const struct {
    double value;
    const char* number;  // at least two decimals
    const char* money;
  } cases[] = {
      {0, "0,00", "R$ 0,00"},
      {1234.56, "1.234,56", "R$ 1.234,56"},
      {7534, "7.534,00", "R$ 7.534,00"},
      {75.34, "75,34", "R$ 75,34"},
      {10.005, "10,005", "R$ 10,005"},
      {0.1, "0,10", "R$ 0,10"},
      {0.0001, "0,0001", "R$ 0,0001"},
      {1234567.891, "1.234.567,891", "R$ 1.234.567,891"},
      {100, "100,00", "R$ 100,00"},
      {-5, "-5,00", "R$ -5,00"},
      {1e20, "100.000.000.000.000.000.000,00", "R$ 100.000.000.000.000.000.000,00"},
  };
  for (const auto& c : cases) {
    const Decimal d = Decimal::Of(c.value);
    // The 2 is a least count of decimals, not a limit: 100 is padded to "100,00", while 10.005
    // keeps its third decimal and 0.0001 its fourth.
    EXPECT_EQ(BrazilianNumber(d, 2), c.number) << c.value;
    EXPECT_EQ(Money(d), c.money) << c.value;
  }
  // With no decimals asked for, a whole number gets no comma at all; a tiny value still shows
  // every place it needs, here thirty.
  EXPECT_EQ(BrazilianNumber(Decimal::Of(12), 0), "12");
  EXPECT_EQ(BrazilianNumber(Decimal::Of(1e-30), 2), "0,000000000000000000000000000001");
  EXPECT_EQ(BrazilianNumber(Decimal::Whole(1999), 0), "1.999");
}

// Sums in decimal: ten times 0,10 is 1,00 to the centavo and beyond, where doubles drift.
TEST(Decimal, SumsAndRoundsExactly) {
  Decimal sum;
  double drifting = 0;
  for (int i = 0; i < 10; ++i) {
    sum = sum + Decimal::Of(0.1);
    drifting += 0.1;
  }
  // Guards the test's premise: ten additions of the double 0.1 end just below 1, so the exact sum
  // checked next is not something plain doubles would give as well.
  EXPECT_NE(drifting, 1.0);
  EXPECT_EQ(BrazilianNumber(sum, 2), "1,00");
  EXPECT_EQ(BrazilianNumber(sum.Rounded(2), 0), "1");
  EXPECT_EQ(Decimal::Of(1.125).Rounded(2), Decimal::Of(1.13));  // half away from zero
  // The double nearest to 2.675 lies slightly below it, so rounding its binary value would give
  // -2.67. Rounding works on the shortest decimal text, where this is a true tie, and goes away
  // from zero to -2.68.
  EXPECT_EQ(Decimal::Of(-2.675).Rounded(2), Decimal::Of(-2.68));
  EXPECT_EQ(Decimal::Of(2.674).Rounded(2), Decimal::Of(2.67));
  EXPECT_EQ(Decimal::Of(7534).Rounded(2), Decimal::Of(7534));
  // Operands with one and three decimals add up without losing any, and Money does not round to
  // centavos: the half centavo stays visible.
  EXPECT_EQ(Money(Decimal::Of(1234.5) + Decimal::Of(0.005)), "R$ 1.234,505");
}

TEST(Decimal, MultipliesComparesAndGoesBackToDouble) {
  EXPECT_EQ(Decimal::Of(3) * Decimal::Of(0.835), Decimal::Of(2.505));
  EXPECT_EQ(Decimal::Of(-1.5) * Decimal::Of(2), Decimal::Of(-3));
  EXPECT_EQ(Decimal::Of(0.1) - Decimal::Of(0.3), Decimal::Of(-0.2));
  EXPECT_LT(Decimal::Of(0.01), Decimal::Of(0.011));
  // Among negatives the order turns round: -0.011 lies below -0.01.
  EXPECT_GT(Decimal::Of(-0.01), Decimal::Of(-0.011));
  // There is a single zero: the minus of -0.0 is dropped, and a default Decimal equals it.
  EXPECT_EQ(Decimal::Of(-0.0), Decimal{});
  // The same sum in doubles gives 0.30000000000000004. Here the exact 0.3 is converted once, so
  // strict equality holds.
  EXPECT_EQ((Decimal::Of(0.1) + Decimal::Of(0.2)).ToDouble(), 0.3);
  EXPECT_EQ(Decimal::Of(1e300).ToDouble(), 1e300);
  // The display's plain digits: from 2^53 up, the whole number the double holds.
  EXPECT_EQ(BrazilianNumber(Decimal::Of(1e23), 0), "100.000.000.000.000.000.000.000");
  // Of takes the shortest text that names the double, 1e23; Displayed takes the whole number the
  // double really holds, which is 8388608 less.
  EXPECT_EQ(BrazilianNumber(Decimal::Displayed(1e23), 0), "99.999.999.999.999.991.611.392");
}

// Cut toward zero, as editais that truncate a line total ask; quotients rounded half away from
// zero, whatever the places of the two values.
TEST(Decimal, TruncatesAndDividesExactly) {
  const struct {
    const char* value;
    int decimals;
    const char* truncated;
  } cuts[] = {{"1.129", 2, "1,12"},    {"-2.679", 2, "-2,67"}, {"0.009", 2, "0,00"},
              {"7534", 2, "7.534,00"}, {"2.5", 0, "2,00"},     {"0.999999", 5, "0,99999"}};
  for (const auto& c : cuts) {
    // The cut is made first and the writer then only pads: 2.5 cut to no decimals is 2 and shows
    // as "2,00". For -2.679 the cut gives -2,67, where rounding down would give -2,68.
    EXPECT_EQ(BrazilianNumber(Decimal::FromChars(c.value).Truncated(c.decimals), 2), c.truncated)
        << c.value;
  }
  // The quotient 1/8 = 0.125 is a tie and goes up to 0,13, while 40/1250 = 0.032 falls to 0,03.
  // The pair 0.4 and 12.5 has the same ratio but asks for three places, so it keeps 0,032.
  const struct {
    const char* a;
    const char* b;
    int decimals;
    const char* quotient;
  } divisions[] = {
      {"1", "3", 2, "0,33"},
      {"2", "3", 2, "0,67"},
      {"-2", "3", 2, "-0,67"},
      {"0.4", "12.5", 3, "0,032"},
      {"40", "1250", 2, "0,03"},
      {"1", "8", 2, "0,13"},
      {"0.125", "1", 2, "0,13"},
      {"5000", "0.25", 0, "20.000,00"},
      {"1e+30", "7", 0, "142.857.142.857.142.857.142.857.142.857,00"},
      {"0", "3", 2, "0,00"},
      {"0.0001", "3", 1, "0,00"},
  };
  for (const auto& d : divisions) {
    EXPECT_EQ(
        BrazilianNumber(
            Decimal::Quotient(Decimal::FromChars(d.a), Decimal::FromChars(d.b), d.decimals), 2),
        d.quotient)
        << d.a << " / " << d.b;
  }
}

// Dots are accepted only as complete groups of three after the first digits, so "1.234.567" is a
// number and "1.23" is not. Leaving the grouping out altogether is fine, as in "1234,56".
TEST(BrazilianForm, BrazilianNumbersAreReadAndLookalikesRefused) {
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"1.234,56", 1234.56},
      {"1234,56", 1234.56},
      {"R$ 1.234,56", 1234.56},
      {"R$1.234,56", 1234.56},
      {"R$\xA0"
       "12,00",
       12.0},  // the no-break blank spreadsheets write after R$
      {"  12,5 ", 12.5},
      {"\t7\t", 7.0},
      {"0,005", 0.005},
      {"1.234.567", 1234567.0},
      {"-3,5", -3.5},
      {"R$ -3,5", -3.5},
      {"-R$ 3,5", -3.5},
      {"10.50", std::nullopt},  // a decimal point, which would silently become 1050
      {"1,234.56", std::nullopt},
      {"1.23", std::nullopt},
      {"12.3456", std::nullopt},
      {"1.2345,00", std::nullopt},
      {".123", std::nullopt},
      {"12,", std::nullopt},
      {",5", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"R$", std::nullopt},
      {"1 234,56", std::nullopt},
      {"1e3", std::nullopt},
      {"12,5 kg", std::nullopt},
      {"--1", std::nullopt},
      {"1,2,3", std::nullopt},
      // The zero of an accounting format, as LibreOffice and Excel write it.
      {" R$ -   ", 0.0},
      {"R$-", 0.0},
      {"-", 0.0},
      {"-R$", std::nullopt},
      {"R$ --", std::nullopt},
  };
  for (const auto& c : cases) {
    // A refusal is an empty optional and so stays distinct from a zero: "" is refused, but a lone
    // "-" reads as 0.
    EXPECT_EQ(ReadBrazilianNumber(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(BrazilianForm, PricesAreNotNegative) {
  const struct {
    const char* text;
    std::optional<double> value;
    // Tells a price refused for being below zero from text that is no number: both give no value,
    // but only the first sets the flag.
    bool negative;
  } cases[] = {
      {"1,00", 1.0, false},
      {"-1,00", std::nullopt, true},
      {"R$ -1,00", std::nullopt, true},
      {"-R$ 1,00", std::nullopt, true},
      {"-0,00", 0.0, false},
      {" R$ - ", 0.0, false},
      {"1E-30", std::nullopt, false},
      {"abc", std::nullopt, false},
  };
  for (const auto& c : cases) {
    // Starts as the opposite of the expected answer, so a ReadPrice that left the flag untouched
    // would fail in every case.
    bool negative = !c.negative;
    const auto value = ReadPrice(c.text, &negative);
    EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(negative, c.negative) << '"' << c.text << '"';
    if (value) {
      // The comparison above cannot see this, since -0.0 equals 0.0: "-0,00" must come back as a
      // zero without a sign.
      EXPECT_FALSE(std::signbit(*value)) << '"' << c.text << '"';
    }
  }
}

}  // namespace
}  // namespace pregao
