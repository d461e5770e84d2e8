// The CPF and CNPJ tests on any text, against a plain reading of their rule: the last two
// characters are the check digits, computed from the digits of the body ("/", "-" and "."
// skipped); any other character in the body is refused, naming it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/document_number.h"
#include "fuzz_check.h"
#include "regional/run_time_errors.h"

namespace pregao {
namespace {

// nullopt: refused as not a valid integer value.
std::optional<bool> PlainTest(const std::string& text, bool cnpj) {
  std::vector<long long> digits;
  if (text.size() >= 3) {
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
      const char c = text[i];
      if (c == '/' || c == '-' || c == '.') continue;
      if (c < '0' || c > '9') return std::nullopt;
      digits.push_back(c - '0');
    }
  }
  const auto weight = [cnpj](long long k, bool second) -> long long {
    if (!cnpj) return (second ? 12 : 11) - k;
    const long long turn = second ? 5 : 4;
    return k <= turn ? turn + 2 - k : turn + 10 - k;
  };
  const auto check = [](long long sum) {
    const long long r = sum % 11;
    return r < 2 ? 0LL : 11 - r;
  };
  long long s1 = 0, s2 = 0;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const auto k = static_cast<long long>(i) + 1;
    s1 += digits[i] * weight(k, false);
    s2 += digits[i] * weight(k, true);
  }
  const long long d1 = check(s1);
  const long long d2 = check(s2 + 2 * d1);
  const std::string expected = {static_cast<char>('0' + d1), static_cast<char>('0' + d2)};
  const std::string last = text.size() >= 2 ? text.substr(text.size() - 2) : text;
  return last == expected;
}

void Compare(const std::string& text, bool cnpj) {
  const std::optional<bool> plain = PlainTest(text, cnpj);
  try {
    const bool valid = cnpj ? IsValidCnpj(text) : IsValidCpf(text);
    FUZZ_CHECK(plain.has_value() && *plain == valid);
  } catch (const ConvertError&) {
    FUZZ_CHECK(!plain.has_value());
  }
}

}  // namespace
}  // namespace pregao

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  pregao::Compare(text, false);
  pregao::Compare(text, true);
  return 0;
}
