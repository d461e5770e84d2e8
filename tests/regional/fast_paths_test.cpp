// The number conversions' fast paths against their plain paths, over millions of seeded random
// values: the short-decimal writer against rounding to fifteen digits, the plain-decimal reader
// against the reading by the whole rule.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "regional/number_paths.h"
#include "regional/regional.h"
#include "support/kept_regional.h"

namespace pregao {
namespace {

// Fewer values under the sanitizers, which run the conversions many times slower.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
constexpr int kValues = 400000;
#else
constexpr int kValues = 2000000;
#endif

constexpr double kPow10[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};

class FastPathsTest : public ::testing::Test {
 protected:
  ProgramRegional regional_;
};

// Values written the way money and quantities are (up to fifteen digits, up to six decimals, so
// that some have too many for the fast path), now and then a neighbour of such a value one step
// of the double away, and now and then any double at all.
double RandomValue(std::mt19937_64& rng) {
  const unsigned kind = static_cast<unsigned>(rng() % 16);
  if (kind == 0) {
    const std::uint64_t bits = rng();
    double any;
    std::memcpy(&any, &bits, sizeof any);
    return any;
  }
  const int digits = 1 + static_cast<int>(rng() % 15);
  std::uint64_t m = rng() % static_cast<std::uint64_t>(std::pow(10.0, digits));
  const int decimals = static_cast<int>(rng() % 7);
  double value = static_cast<double>(m) / kPow10[decimals];
  if (kind == 1) value = std::nextafter(value, rng() % 2 ? INFINITY : 0.0);
  return rng() % 4 == 0 ? -value : value;
}

// The checks run on every value, gtest's only on a difference: the loop stays quick in a debug
// build.
TEST_F(FastPathsTest, TheShortDecimalWriterWritesWhatRoundingToFifteenDigitsWrites) {
  std::mt19937_64 rng(1234);
  std::string fast, plain;
  int taken = 0;
  for (int n = 0; n < kValues; ++n) {
    const double value = RandomValue(rng);
    fast.clear();
    if (!AppendShortDecimal(fast, value)) continue;
    ++taken;
    plain.clear();
    AppendRoundedFloat(plain, value);
    if (fast != plain) FAIL() << value << ": \"" << fast << "\", not \"" << plain << "\"";
  }
  // The fast path takes most values written as money is, and not all of them.
  EXPECT_GT(taken, kValues / 2);
  EXPECT_LT(taken, kValues);
}

// Texts of digits with at most one separator here and there, around the fast path's limits:
// up to eighteen characters, the separator first, last or twice, and now and then a byte that
// only the whole rule reads (a blank, a sign, an exponent).
void RandomDecimalText(std::mt19937_64& rng, std::string& text) {
  text.clear();
  const std::size_t length = 1 + rng() % 18;
  for (std::size_t k = 0; k < length; ++k) text += static_cast<char>('0' + rng() % 10);
  if (rng() % 8 != 0) text[rng() % length] = ',';
  if (rng() % 16 == 0) text[rng() % length] = ',';
  if (rng() % 16 == 0) text[rng() % length] = " +-E."[rng() % 5];
}

TEST_F(FastPathsTest, ThePlainDecimalReaderReadsWhatTheWholeRuleReads) {
  std::mt19937_64 rng(4321);
  std::string text;
  int taken = 0;
  for (int n = 0; n < kValues; ++n) {
    RandomDecimalText(rng, text);
    double fast = 0;
    if (!TryPlainDecimal(text, ',', fast)) continue;
    ++taken;
    double plain = 0;
    if (!TryGeneralFloat(text, ',', plain)) FAIL() << "'" << text << "' is refused by the rule";
    // Bit for bit.
    if (std::memcmp(&fast, &plain, sizeof fast) != 0) {
      FAIL() << "'" << text << "' read " << fast << ", not " << plain;
    }
  }
  EXPECT_GT(taken, kValues / 2);
  EXPECT_LT(taken, kValues);
}

}  // namespace
}  // namespace pregao
