#include "common/document_number.h"

#include <gtest/gtest.h>

#include <string>

#include "regional/run_time_errors.h"
#include "support/error_text.h"

namespace pregao {
namespace {

struct CheckCase {
  const char* text;
  bool valid;
};

TEST(DocumentNumberTest, CpfCheckDigits) {
  const CheckCase cases[] = {
      // The body 123456789 has the check digits 0 and 9.
      {"123.456.789-09", true},
      {"12345678909", true},
      {"123.456.789-08", false},
      {"123.456.789-90", false},
      {"111.444.777-35", true},
      {"11144477735", true},
      {"111.444.777-53", false},
      // Repeated digits are not refused.
      {"000.000.000-00", true},
      {"111.111.111-11", true},
      {"555.555.555-55", true},
      {"999.999.999-99", true},
      // Punctuation is skipped wherever it stands.
      {"1.2.3.4.5.6.7.8.9/-09", true},
      {"123.456.789-0.9", false},
      // The last two characters are compared as text: an untyped last position never matches.
      {"123.456.789-0 ", false},
      // Two characters: an empty body, whose check pair is 00. Shorter texts never match.
      {"00", true},
      {"09", false},
      {"0", false},
      {"", false},
      {"-00", true},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsValidCpf(c.text), c.valid);
  }
}

TEST(DocumentNumberTest, CnpjCheckDigits) {
  const CheckCase cases[] = {
      // The body 112223330001 has the check digits 8 and 1.
      {"11.222.333/0001-81", true},
      {"11222333000181", true},
      {"11.222.333/0001-18", false},
      {"11.222.333/0001-80", false},
      {"00.000.000/0000-00", true},
      {"11.111.111/1111-11", false},
      {"99.999.999/9999-99", false},
      {"11.222.333/0001-8 ", false},
      {"00", true},
      {"", false},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsValidCnpj(c.text), c.valid);
  }
}

TEST(DocumentNumberTest, LongAndShortBodiesUseTheSameWeights) {
  // CPF body 1: S1 = 10, r1 = 10, D1 = 1; S2 = 11 + 2 = 13, r2 = 2, D2 = 9.
  EXPECT_TRUE(IsValidCpf("119"));
  // Twenty-five nines: the weights turn negative, S1 = -450 and S2 = -225. The remainders of
  // truncating division (-10 and -5) are below 2, so both check digits are 0.
  EXPECT_TRUE(IsValidCpf(std::string(25, '9') + "00"));
  EXPECT_FALSE(IsValidCpf(std::string(25, '9') + "05"));
}

TEST(DocumentNumberTest, ABodyCharacterThatIsNoDigitIsAConversionError) {
  struct ErrorCase {
    const char* text;
    const char* message;
  } cases[] = {
      {"123.4 6.789-09", "' ' is not a valid integer value"},
      {"   .   .   -  ", "' ' is not a valid integer value"},
      {"12A.456.789-09", "'A' is not a valid integer value"},
      {"123.456.789+09", "'+' is not a valid integer value"},
      {"11.222.333/000 -81", "' ' is not a valid integer value"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ErrorText<ConvertError>([&] { IsValidCpf(c.text); }), c.message);
    EXPECT_THROW(IsValidCnpj(c.text), ConvertError);
  }
}

}  // namespace
}  // namespace pregao
