// The value in words.
#include <gtest/gtest.h>

#include <string>

#include "document/money_words.h"
#include "regional/run_time_errors.h"

namespace pregao {
namespace {

// Runs a table of amounts in centavos through ValueInWords and compares each result with the exact
// Portuguese text. The rows cover singular and plural, the linking "e", "de reais" after round
// millions and billions, and a negative amount.
TEST(ValueInWords, Cases) {
  const struct {
    long long centavos;
    // Accented letters are single bytes. Literals break after \xF5 because the "e" that follows is
    // a hex digit and would be read into the escape.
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
  // "e" precedes a last group under 101 or of whole hundreds: 110000 gives "mil e cem", 110100
  // "mil cento e um".
  for (const auto& c : cases) {
    // The amount is printed on failure, and later rows still run.
    EXPECT_EQ(ValueInWords(c.centavos), c.words) << c.centavos;
  }
}

}  // namespace
}  // namespace pregao
