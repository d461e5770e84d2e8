// A date in words and the punctuation of CPF and CNPJ, as documents print them.
#include "document/paper_texts.h"

#include <array>
#include <chrono>

#include "common/trim.h"

namespace pregao {

namespace {

// Tests the range '0' to '9' directly, so the locale plays no part and punctuation, blanks and
// accented bytes all drop out.
std::string Digits(std::string_view text) {
  std::string digits;
  for (const char c : text) {
    if (c >= '0' && c <= '9') digits += c;
  }
  return digits;
}

// Fills each 9 of the pattern with the next digit, so the pattern must hold exactly count nines:
// 12345678901 gives "123.456.789-01". A CPF stored without its leading zero has 10 digits and
// comes back only trimmed.
std::string Punctuated(std::string_view text, std::size_t count, std::string_view pattern) {
  const std::string digits = Digits(text);
  if (digits.size() != count) return std::string(BlankTrimmed(text));
  std::string out;
  std::size_t d = 0;
  for (const char c : pattern) out += c == '9' ? digits[d++] : c;
  return out;
}

}  // namespace

std::string DateInWords(Date date) {
  static constexpr std::array<const char*, 12> kMonths = {
      "janeiro", "fevereiro", "mar\xE7o", "abril",   "maio",     "junho",
      "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
  const std::chrono::year_month_day ymd = ToYearMonthDay(date);
  // Months count from 1 and the array from 0: December, 12, reads entry 11.
  return std::to_string(static_cast<unsigned>(ymd.day())) + " de " +
         kMonths[static_cast<unsigned>(ymd.month()) - 1] + " de " +
         std::to_string(static_cast<int>(ymd.year()));
}

std::string FormattedCpf(std::string_view text) {
  return Punctuated(text, 11, "999.999.999-99");
}

std::string FormattedCnpj(std::string_view text) {
  return Punctuated(text, 14, "99.999.999/9999-99");
}

}  // namespace pregao
