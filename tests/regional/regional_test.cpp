/*
 * Pins down how dates and numbers are turned into text and back under the program's regional
 * profile, and which texts are refused. The conversions take no settings as arguments: they depend
 * on the shared profile reached through Regional() and on the provider of today's date, so a test
 * sets these before it converts. Readers are tried in two forms, a Try one that answers false and
 * one that throws ConvertError with the offending text in its message. Display formatting is
 * checked both on chosen ties and against integer arithmetic on random digits.
 */
#include "regional/regional.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <stdexcept>
#include <string>

#include "support/error_text.h"
#include "support/kept_regional.h"

namespace pregao {
namespace {

// Fixes today's date so that dates without a year, or with a short one, have one right answer.
// gtest builds a new fixture for each test, so regional_ exists before SetUp runs and outlives
// TearDown.
class RegionalTest : public ::testing::Test {
 protected:
  void SetUp() override { SetToday(2024, 6, 15); }
  // Runs after a failed assertion too, so the fixed day does not leak into later tests.
  void TearDown() override { SetTodayProvider(nullptr); }
  static void SetToday(int y, unsigned m, unsigned d) {
    // The date is built here rather than inside the lambda, so an impossible day throws at the
    // call that asked for it and not later, in the middle of a reading.
    Date today = MakeDate(y, m, d);
    SetTodayProvider([today] { return today; });
  }
  ProgramRegional regional_{'.'};
};

TEST_F(RegionalTest, ApplyWritesTheSevenSettingsAndKeepsTheThousandsSeparator) {
  // Each of the seven settings starts with a value other than the one expected below, so one that
  // ApplyRegionalSettings skipped would show.
  Regional() = RegionalProfile{'.', ' ', "m/d/yy", '-', '.', "$", 0, 1};
  ApplyRegionalSettings();
  const RegionalProfile& p = Regional();
  EXPECT_EQ(p.decimalSeparator, ',');
  EXPECT_EQ(p.shortDateFormat, "dd/mm/yyyy");
  EXPECT_EQ(p.dateSeparator, '/');
  EXPECT_EQ(p.timeSeparator, ':');
  EXPECT_EQ(p.currencyString, "R$");
  EXPECT_EQ(p.currencyFormat, 2);
  EXPECT_EQ(p.negCurrFormat, 12);
  EXPECT_EQ(p.thousandSeparator, ' ');
}

TEST_F(RegionalTest, WritesDatesAsDayMonthYear) {
  EXPECT_EQ(DateToText(MakeDate(2008, 3, 5)), "05/03/2008");
  EXPECT_EQ(DateToText(MakeDate(1999, 12, 31)), "31/12/1999");
  // Day 0 of the date count is 30 December 1899.
  EXPECT_EQ(DateToText(Date{0}), "30/12/1899");
  EXPECT_EQ(DateToText(MakeDate(5, 1, 2)), "02/01/0005");
}

TEST_F(RegionalTest, ReadsDates) {
  // With today in 2024 a short year falls within 1974 to 2073, so 73 gives 2073 and 74 gives 1974.
  // Only years written with one or two digits are moved: "0099" stays the year 99 and "008" the
  // year 8.
  struct Case {
    const char* text;
    int y;
    unsigned m, d;
  } cases[] = {
      {"01/03/2008", 2008, 3, 1},
      {"1/3/2008", 2008, 3, 1},
      {"1/3/08", 2008, 3, 1},
      {" 1 / 3 / 2008 ", 2008, 3, 1},
      {"01/03/2008/", 2008, 3, 1},
      {"1/3", 2024, 3, 1},
      {"29/02/2024", 2024, 2, 29},
      {"29/2/2000", 2000, 2, 29},
      {"1/1/73", 2073, 1, 1},
      {"1/1/74", 1974, 1, 1},
      {"1/1/2", 2002, 1, 1},
      {"1/1/0099", 99, 1, 1},
      {"31/01/2008", 2008, 1, 31},
      {"31/12/9999", 9999, 12, 31},
      // Zeros in front do not count, however many; the year's digits as written do.
      {"0000000001/3/2008", 2008, 3, 1},
      {"000000000000000000031/0000000000012/0000000000002008", 2008, 12, 31},
      {"1/3/0000000008", 8, 3, 1},
      {"1/3/008", 8, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextToDate(c.text), MakeDate(c.y, c.m, c.d));
  }
}

TEST_F(RegionalTest, TwoDigitYearsFollowTheCurrentYear) {
  // The first and last years here are the limits for 08 to mean 2008: in 1959 the hundred years
  // run from 1909 to 2008, in 2058 from 2008 to 2107. One year further on either side, below, the
  // answer jumps by a century.
  for (int year : {1959, 1990, 2024, 2058}) {
    SetToday(year, 1, 1);
    EXPECT_EQ(TextToDate("1/3/08"), MakeDate(2008, 3, 1)) << year;
  }
  SetToday(2059, 1, 1);
  EXPECT_EQ(TextToDate("1/3/08"), MakeDate(2108, 3, 1));
  SetToday(1958, 1, 1);
  EXPECT_EQ(TextToDate("1/3/08"), MakeDate(1908, 3, 1));
}

TEST_F(RegionalTest, RefusesWhatIsNotADate) {
  // One slash after a full date is read, but not two, nor one after just day and month. Blanks may
  // surround a number but not split it, signs are not read, and the year must lie from 1 to 9999.
  for (const char* text :
       {"",           " ",         "31/02/2008", "2008-03-01",        "29/02/2023",
        "29/02/2100", "1/13/2008", "0/1/2008",   "1/0/2008",          "1/3/",
        "1",          "1//3",      "1/3/2008//", "a1/3/2008",         "1/3/2008x",
        "1.3.2008",   "1/3/0000",  "1/3/10000",  "1234567890/1/2008", "1 2/3/2008",
        "+1/3/2008",  "1/-3/2008"}) {
    SCOPED_TRACE(text);
    Date d;
    EXPECT_FALSE(TryTextToDate(text, d));
  }
  ASSERT_EQ(ErrorText<ConvertError>([&] { TextToDate("31/02/2008"); }),
            "'31/02/2008' is not a valid date");
}

// A number too big for its part fails as a day that does not exist: it does not wrap round to a
// smaller one, whatever width it would be kept in.
TEST_F(RegionalTest, RefusesADayMonthOrYearTooBigForItsPart) {
  // The values are chosen to look valid once cut to 8, 16, 32 or 64 bits: 258 would become 2,
  // 65537 would become 1, and 67544 would become the year 2008.
  for (const char* text :
       {"32/01/2008", "31/04/2008", "255/01/2008", "256/01/2008", "258/01/2008", "514/5/2008",
        "65536/1/2008", "65537/1/2008", "4294967297/1/2008", "18446744073709551617/1/2008",
        "1/258/2008", "1/65537/2008", "1/4294967297/2008", "1/1/4294969304", "1/1/65536",
        "1/1/67544", "1/1/18446744073709553624", "258/1", "1/258"}) {
    SCOPED_TRACE(text);
    Date d;
    EXPECT_FALSE(TryTextToDate(text, d));
  }
  ASSERT_EQ(ErrorText<ConvertError>([&] { TextToDate("258/01/2008"); }),
            "'258/01/2008' is not a valid date");
  // MakeDate takes numbers directly, so it needs the same guard: 258 kept in one byte would be a
  // plausible 2.
  EXPECT_THROW(MakeDate(2008, 1, 258), std::invalid_argument);
  EXPECT_THROW(MakeDate(2008, 258, 1), std::invalid_argument);
  EXPECT_THROW(MakeDate(2007, 2, 29), std::invalid_argument);
}

// At most fifteen significant digits are written, without grouping or trailing zeros. The sixteen
// digits of 999999999999999.9 round up to 1E15, which needs the exponent form; on the small side
// 0,00015 is still plain and 1,5E-5 is not. Minus zero is written "0".
TEST_F(RegionalTest, WritesNumbersInTheGeneralForm) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {10, "10"},
      {2.5, "2,5"},
      {0, "0"},
      {-0.0, "0"},
      {-12.5, "-12,5"},
      {1000, "1000"},
      {1.0 / 3, "0,333333333333333"},
      {0.1 + 0.2, "0,3"},
      {123456789012345, "123456789012345"},
      {999999999999999.9, "1E15"},
      {1e15, "1E15"},
      {1.5e20, "1,5E20"},
      {0.0001, "0,0001"},
      {0.00015, "0,00015"},
      {0.000015, "1,5E-5"},
      {-0.00001, "-1E-5"},
      {1e-300, "1E-300"},
      // Up to four decimals and fifteen digits, written straight from the digits.
      {1.1, "1,1"},
      {-7.05, "-7,05"},
      {1.001, "1,001"},
      {3.102, "3,102"},
      {40.01, "40,01"},
      {0.2, "0,2"},
      {0.0123, "0,0123"},
      {100, "100"},
      {12345678901.2345, "12345678901,2345"},
      {99999999999.9999, "99999999999,9999"},
      {100000000000.5, "100000000000,5"},
      {1234567890.12345, "1234567890,12345"},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatToText(c.value), c.text) << c.value;
}

TEST_F(RegionalTest, ReadsNumbers) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"10", 10},
      {"10,00", 10},
      {"2,50", 2.5},
      {" 7 ", 7},
      {"+3", 3},
      {"-1,5", -1.5},
      {"1E2", 100},
      {"1e-2", 0.01},
      {"2,5E+1", 25},
      {"0,5", 0.5},
      {"-0,5E1", -5},
      {"007", 7},
      {"1E-400", 0},
      {"123456789012345", 123456789012345},
      {"1234567890,123456", 1234567890.123456},
      {"0000000000000000002,5", 2.5},
      {"1E0000000000000000002", 100},
      // Too small for a double reads as zero, however its digits are placed.
      {"0,0000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "000000000000000000000000000000000000000000000000000000000000000000000000000000000000001E5",
       0},
      {"1E-99999999999999999999", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Allows a few last-place steps of difference, so this checks the value and not the exact
    // bits.
    EXPECT_DOUBLE_EQ(TextToFloat(c.text), c.value);
  }
  // What was typed is not kept, only its value: the padding zeros are gone when it is written
  // again.
  EXPECT_EQ(FloatToText(TextToFloat("10,00")), "10");
  EXPECT_EQ(FloatToText(TextToFloat("2,50")), "2,5");
}

TEST_F(RegionalTest, RefusesWhatIsNotANumber) {
  // Stands for 1E399: the negative exponent does not bring it back within a double's range, so it
  // must be refused like 1E400.
  const std::string tooBig = "1" + std::string(400, '0') + "E-1";
  // The list type is spelled out because literals and a std::string together give the compiler no
  // single type to deduce. Note "1.000": this reader takes no grouping, although the display
  // format writes it.
  for (const std::string& text : std::initializer_list<std::string>{
           "", " ", "1.000", "2.5", "-", ",", "1,2,3", "1E", "E5", "1 2", "1x", "--1", "INF", "nan",
           "1E400", "0x10", "1;5", "1E+", "1E-", "1E99999999999999999999", tooBig,
           // A comma needs a digit on each side, with or without a sign, an exponent or blanks.
           "5,", ",5", "-,5", "+,5", "-5,", "1,E2", "1,e2", ",E2", ",5E2", " 5, ", " ,5 ", "10,",
           "123456789012345,", ",123456789012345", "1234567890123456,", "5,E"}) {
    SCOPED_TRACE(text);
    double v;
    EXPECT_FALSE(TryTextToFloat(text, v));
  }
  ASSERT_EQ(ErrorText<ConvertError>([&] { TextToFloat("1.000"); }),
            "'1.000' is not a valid floating point value");
  ASSERT_EQ(ErrorText<ConvertError>([&] { TextToFloat("10,"); }),
            "'10,' is not a valid floating point value");
  // The error box shows what() up to its first byte 0: a byte 0 in the text is shown as #0.
  ASSERT_EQ(ErrorText<ConvertError>([&] { TextToDate(std::string_view("01/03\0/2008\0", 12)); }),
            "'01/03#0/2008#0' is not a valid date");
}

TEST_F(RegionalTest, DisplayFormatGroupsWithTheSystemSeparator) {
  // In the pattern the comma only asks for grouping and the point marks the decimals; the
  // characters written come from the profile. Grouping goes on past the nine places shown, and a
  // separator of 0 turns it off.
  const char* fmt = "###,###,##0.00";
  struct Case {
    char thousands;
    double value;
    const char* text;
  } cases[] = {
      {'.', 1234.5, "1.234,50"},
      {'.', 0, "0,00"},
      {'.', 0.5, "0,50"},
      {'.', -1234.5, "-1.234,50"},
      {'.', 1234567890123, "1.234.567.890.123,00"},
      {'.', 0.005, "0,01"},
      {'.', -0.001, "0,00"},
      {'.', 999.999, "1.000,00"},
      {',', 1234.5, "1,234,50"},
      {0, 1234.5, "1234,50"},
      {'.', 12, "12,00"},
  };
  for (const Case& c : cases) {
    // Set anew for each case, since FormatFloat gets only the pattern and the value and finds the
    // separator in the shared profile.
    Regional().thousandSeparator = c.thousands;
    EXPECT_EQ(FormatFloat(fmt, c.value), c.text) << c.value;
  }
}

// The display format rounds the decimal the user typed, half away from zero, whether the double
// nearest to it lies on the tie (0,125), just below it (2,675, 1,005) or just above it (0,005).
TEST_F(RegionalTest, DisplayFormatRoundsTheTypedDecimalHalfAwayFromZero) {
  // Rounding happens once, on all the digits: 0,124999 gives 0,12 and does not climb to 0,125 and
  // then 0,13. A negative that rounds to zero loses its minus, and 999,995 carries into a new
  // group.
  struct Case {
    const char* typed;
    const char* shown;
  } cases[] = {
      {"0,125", "0,13"},       {"1,125", "1,13"},
      {"2,675", "2,68"},       {"1,005", "1,01"},
      {"0,005", "0,01"},       {"-0,125", "-0,13"},
      {"-1,125", "-1,13"},     {"-2,675", "-2,68"},
      {"-1,005", "-1,01"},     {"0,124999", "0,12"},
      {"0,0049", "0,00"},      {"-0,0049", "0,00"},
      {"-0,005", "-0,01"},     {"9,995", "10,00"},
      {"999,995", "1.000,00"}, {"999999,995", "1.000.000,00"},
      {"1,115", "1,12"},       {"1234567890123,455", "1.234.567.890.123,46"},
      {"5E-324", "0,00"},      {"1E20", "100.000.000.000.000.000.000,00"},
      {"0,3", "0,30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(FormatFloat("###,###,##0.00", TextToFloat(c.typed)), c.shown);
  }
  EXPECT_EQ(FormatFloat("###,###,##0.00", 0.1 + 0.2), "0,30");
  // Both are exact ties in binary too; rounding half to even would give 2 and 0.
  EXPECT_EQ(FormatFloat("0", 2.5), "3");
  EXPECT_EQ(FormatFloat("0", -0.5), "-1");
}

// Typed decimals of up to fifteen digits against the same rounding done on their digits.
TEST_F(RegionalTest, DisplayFormatMatchesRoundingTheDigits) {
  std::mt19937_64 rng(20240615);
  for (int n = 0; n < 100000; ++n) {
    const int scale = static_cast<int>(rng() % 6);  // decimals typed
    // Below 10^15, so at most fifteen digits, which a double carries without loss.
    const std::uint64_t m = rng() % 1000000000000000;
    const bool negative = rng() % 2 == 1;
    std::string typed = std::to_string(m);
    if (scale > 0) {
      // Pads so that a digit stands before the comma, which the reader requires: 7 with three
      // decimals becomes "0007", then "0,007". The max keeps a negative count from turning into a
      // huge unsigned one.
      typed.insert(
          0, static_cast<std::size_t>(std::max(0, scale + 1 - static_cast<int>(typed.size()))),
          '0');
      typed.insert(typed.size() - static_cast<std::size_t>(scale), ",");
    }
    if (negative) typed.insert(0, "-");
    // In cents, half away from zero.
    std::uint64_t cents = m;
    if (scale < 2) {
      // The largest case, fifteen digits times 100, stays below 10^17 and fits in 64 bits.
      for (int k = scale; k < 2; ++k) cents *= 10;
    } else {
      std::uint64_t unit = 1;
      for (int k = 2; k < scale; ++k) unit *= 10;
      // For 2675 with three decimals the unit is 10: 267 and a remainder of 5, whose double
      // reaches 10, so 268 cents. With two decimals the unit is 1 and nothing is rounded.
      cents = m / unit + (m % unit * 2 >= unit && unit > 1 ? 1 : 0);
    }
    std::string whole = std::to_string(cents / 100);
    // Works from the right, so the places still to be split do not move: 1234567 becomes 1234.567
    // and then 1.234.567.
    for (std::size_t k = whole.size(); k > 3; k -= 3) whole.insert(k - 3, ".");
    // Adding 100 and dropping the leading 1 keeps the zero in front: 5 cents give "105" and then
    // "05".
    const std::string frac = std::to_string(100 + cents % 100).substr(1);
    const std::string shown = (negative && cents != 0 ? "-" : "") + whole + "," + frac;
    const std::string got = FormatFloat("###,###,##0.00", TextToFloat(typed));
    if (got != shown) FAIL() << typed << " shows " << got << ", not " << shown;
  }
}

}  // namespace
}  // namespace pregao
