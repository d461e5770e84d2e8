// The value in words and the decimals of money.
#include <gtest/gtest.h>

#include <string>

#include "document/decimal.h"
#include "document/money_words.h"
#include "regional/run_time_errors.h"

namespace pregao {
namespace {

TEST(ValueInWords, Cases) {
  const struct {
    long long centavos;
    const char* words;
  } cases[] = {
      {0, "zero reais"},
      {1, "um centavo"},
      {10, "dez centavos"},
      {100, "um real"},
      {101, "um real e um centavo"},
      {200, "dois reais"},
      {2100, "vinte e um reais"},
      {1600, "dezesseis reais"},
      {1400, "quatorze reais"},
      {10000, "cem reais"},
      {10100, "cento e um reais"},
      {30000, "trezentos reais"},
      {99999, "novecentos e noventa e nove reais e noventa e nove centavos"},
      {100000, "mil reais"},
      {100100, "mil e um reais"},
      {110000, "mil e cem reais"},
      {110100, "mil cento e um reais"},
      {125050, "mil duzentos e cinquenta reais e cinquenta centavos"},
      {753400, "sete mil quinhentos e trinta e quatro reais"},
      {200000000,
       "dois milh\xF5"
       "es de reais"},
      {100000000, "um milh\xE3o de reais"},
      {100000100, "um milh\xE3o e um reais"},
      {120000000, "um milh\xE3o e duzentos mil reais"},
      {150000000, "um milh\xE3o e quinhentos mil reais"},
      {123456789,
       "um milh\xE3o duzentos e trinta e quatro mil quinhentos e sessenta e sete reais e oitenta "
       "e nove centavos"},
      {100000000000, "um bilh\xE3o de reais"},
      {320000100000,
       "tr\xEAs bilh\xF5"
       "es duzentos milh\xF5"
       "es e mil reais"},
      {-500, "menos cinco reais"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ValueInWords(c.centavos), c.words) << c.centavos;
  }
}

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
    const Decimal d = DecimalOf(c.value);
    EXPECT_EQ(BrazilianNumber(d, 2), c.number) << c.value;
    EXPECT_EQ(Money(d), c.money) << c.value;
  }
  EXPECT_EQ(BrazilianNumber(DecimalOf(12), 0), "12");
  EXPECT_THROW(DecimalOf(1.0 / 0.0), ConvertError);
  EXPECT_THROW(DecimalOf(1e-30), ConvertError);
}

// Sums in decimal: ten times 0,10 is 1,00 to the centavo and beyond, where doubles drift.
TEST(Decimal, SumsAndRoundsExactly) {
  Decimal sum;
  double drifting = 0;
  for (int i = 0; i < 10; ++i) {
    sum = Add(sum, DecimalOf(0.1));
    drifting += 0.1;
  }
  EXPECT_NE(drifting, 1.0);
  EXPECT_EQ(BrazilianNumber(sum, 2), "1,00");
  EXPECT_EQ(RoundedCentavos(sum), 100);
  EXPECT_EQ(RoundedCentavos(DecimalOf(1.125)), 113);  // half away from zero
  EXPECT_EQ(RoundedCentavos(DecimalOf(-2.675)), -268);
  EXPECT_EQ(RoundedCentavos(DecimalOf(2.674)), 267);
  EXPECT_EQ(RoundedCentavos(DecimalOf(7534)), 753400);
  EXPECT_EQ(Money(Add(DecimalOf(1234.5), DecimalOf(0.005))), "R$ 1.234,505");
}

}  // namespace
}  // namespace pregao
