// CPF and CNPJ check digits.
#include "common/document_number.h"

#include <cstdint>
#include <string_view>

#include "regional/run_time_errors.h"

namespace pregao {

namespace {

using Weight = int (*)(int k);

int CheckDigit(std::int64_t sum) {
  // Truncating division: a negative sum leaves a remainder below 2, so its digit is 0.
  const std::int64_t r = sum % 11;
  return r < 2 ? 0 : static_cast<int>(11 - r);
}

// Gathers both weighted sums in one pass. k advances on digits alone, so punctuation does not
// shift the weights.
bool CheckDigitsMatch(std::string_view text, Weight w1, Weight w2) {
  std::int64_t s1 = 0;
  std::int64_t s2 = 0;
  int k = 1;
  // With no body both sums stay 0 and the expected digits are "00".
  if (text.size() >= 3) {
    for (char c : text.substr(0, text.size() - 2)) {
      if (c == '/' || c == '-' || c == '.') continue;
      if (c < '0' || c > '9') {
        throw ConvertError(QuotedMessage(std::string_view(&c, 1), "is not a valid integer value"));
      }
      const int d = c - '0';
      s1 += static_cast<std::int64_t>(d) * w1(k);
      s2 += static_cast<std::int64_t>(d) * w2(k);
      ++k;
    }
  }
  const int d1 = CheckDigit(s1);
  // The first check digit joins the second sum with weight 2, the value CpfWeight2 gives at k = 10
  // and CnpjWeight2 at k = 13. For the CPF body 111444777, s1 = 162 leaves 8, so d1 = 3; s2 = 198
  // + 6 = 204 leaves 6, so d2 = 5.
  s2 += 2 * d1;
  const int d2 = CheckDigit(s2);
  const char expected[2] = {static_cast<char>('0' + d1), static_cast<char>('0' + d2)};
  const std::string_view last = text.size() >= 2 ? text.substr(text.size() - 2) : text;
  return last == std::string_view(expected, 2);
}

int CpfWeight1(int k) {
  return 11 - k;
}
int CpfWeight2(int k) {
  return 12 - k;
}
int CnpjWeight1(int k) {
  // Gives 5 down to 2 for k = 1 to 4, then 9 down to 2 for k = 5 to 12.
  return k <= 4 ? 6 - k : 14 - k;
}
int CnpjWeight2(int k) {
  return k <= 5 ? 7 - k : 15 - k;
}

}  // namespace

bool IsValidCpf(std::string text) {
  return CheckDigitsMatch(text, CpfWeight1, CpfWeight2);
}

bool IsValidCnpj(std::string text) {
  return CheckDigitsMatch(text, CnpjWeight1, CnpjWeight2);
}

}  // namespace pregao
