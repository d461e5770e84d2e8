#include "document/money_words.h"

#include <array>
#include <vector>

#include "regional/run_time_errors.h"

namespace pregao {

namespace {

using Units = Centavos;

constexpr std::array<const char*, 20> kUnits = {
    "zero",     "um",     "dois",      "tr\xEAs",   "quatro",  "cinco",   "seis",
    "sete",     "oito",   "nove",      "dez",       "onze",    "doze",    "treze",
    "quatorze", "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
constexpr std::array<const char*, 10> kTens = {"",         "",          "vinte",    "trinta",
                                               "quarenta", "cinquenta", "sessenta", "setenta",
                                               "oitenta",  "noventa"};
constexpr std::array<const char*, 10> kHundreds = {
    "",           "cento",      "duzentos",   "trezentos",  "quatrocentos",
    "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};

// The groups of three digits above the first, by their size: one, then more than one.
struct Scale {
  const char* one;
  const char* many;
};
constexpr std::array<Scale, 7> kScales = {{{"", ""},
                                           {"mil", "mil"},
                                           {"milh\xE3o",
                                            "milh\xF5"
                                            "es"},
                                           {"bilh\xE3o",
                                            "bilh\xF5"
                                            "es"},
                                           {"trilh\xE3o",
                                            "trilh\xF5"
                                            "es"},
                                           {"quatrilh\xE3o",
                                            "quatrilh\xF5"
                                            "es"},
                                           {"quintilh\xE3o",
                                            "quintilh\xF5"
                                            "es"}}};

// 1 to 999: "cento e vinte e um".
std::string GroupInWords(int n) {
  if (n == 100) return "cem";
  std::string words;
  const auto join = [&words](const char* w) {
    if (!words.empty()) words += " e ";
    words += w;
  };
  if (n >= 100) join(kHundreds[static_cast<std::size_t>(n / 100)]);
  const int rest = n % 100;
  if (rest >= 20) {
    join(kTens[static_cast<std::size_t>(rest / 10)]);
    if (rest % 10 != 0) join(kUnits[static_cast<std::size_t>(rest % 10)]);
  } else if (rest > 0) {
    join(kUnits[static_cast<std::size_t>(rest)]);
  }
  return words;
}

// A whole number, 1 and above: "um milhão duzentos e trinta e quatro mil quinhentos e sessenta e
// sete". The last group is joined by "e" when it is below a hundred or a round hundred ("mil e
// um", "um milhão e duzentos mil", "mil duzentos e cinquenta").
std::string NumberInWords(Units n) {
  std::vector<int> groups;  // least significant first
  for (; n > 0; n /= 1000) groups.push_back(static_cast<int>(n % 1000));
  if (groups.size() > kScales.size()) throw ConvertError("Floating point overflow");
  std::string words;
  std::size_t lastNonZero = 0;
  while (groups[lastNonZero] == 0) ++lastNonZero;
  for (std::size_t g = groups.size(); g-- > 0;) {
    const int value = groups[g];
    if (value == 0) continue;
    if (!words.empty()) {
      words += g == lastNonZero && (value < 100 || value % 100 == 0) ? " e " : " ";
    }
    if (g == 1 && value == 1) {
      words += "mil";  // not "um mil"
      continue;
    }
    words += GroupInWords(value);
    if (g > 0) {
      words += ' ';
      words += value == 1 ? kScales[g].one : kScales[g].many;
    }
  }
  return words;
}

}  // namespace

std::string ValueInWords(Units centavos) {
  std::string words;
  if (centavos < 0) {
    words = "menos ";
    centavos = -centavos;
  }
  const Units reais = centavos / 100;
  const int cents = static_cast<int>(centavos % 100);
  if (reais == 0 && cents == 0) return words + "zero reais";
  if (reais > 0) {
    words += NumberInWords(reais);
    // "um milhão de reais", but "um milhão e quinhentos mil reais".
    if (reais >= 1000000 && reais % 1000000 == 0) words += " de";
    words += reais == 1 ? " real" : " reais";
  }
  if (cents > 0) {
    if (reais > 0) words += " e ";
    words += NumberInWords(cents);
    words += cents == 1 ? " centavo" : " centavos";
  }
  return words;
}

}  // namespace pregao
