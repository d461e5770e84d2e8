// Writes a proposal file of realistic lines for the benchmarks:
//   generate_proposals FILE [LINES]
// NUM_PREGAO|Nitem|CODITEM|DESCRICAO|MARCA|QTD|UNIDADE, CR LF, Windows-1252 accents.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "exchange/line_writer.h"

namespace {

// A small fixed generator, so that every run writes the same file.
class Random {
 public:
  // Xorshift: each step is reversible, so a nonzero state never turns into zero, from which it
  // could not leave. The shifts and their order decide the whole sequence; changing one changes
  // every file generated.
  std::uint64_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }
  // Gives 0 to n - 1; n must not be zero, as it is the divisor.
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }

 private:
  std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

// A literal is split where a letter from A to F follows an escape: \xC1 directly before FICA would
// take the F as another hex digit. The two halves, with no comma between them, are one word.
constexpr std::string_view kWords[] = {
    "CANETA",
    "ESFEROGR\xC1"
    "FICA",
    "AZUL",
    "PAPEL",
    "SULFITE",
    "A4",
    "75G",
    "RESMA",
    "A\xC7\xDA"
    "CAR",
    "REFINADO",
    "CAF\xC9",
    "TORRADO",
    "MO\xCD"
    "DO",
    "P\xC3O",
    "FRANC\xCAS",
    "FEIJ\xC3O",
    "CARIOCA",
    "TIPO",
    "1",
    "ARROZ",
    "AGULHINHA",
    "\xD3LEO",
    "DE",
    "SOJA",
    "900ML",
    "DETERGENTE",
    "L\xCDQUIDO",
    "NEUTRO",
    "SAB\xC3O",
    "EM",
    "P\xD3",
    "LIMPEZA",
    "ESCOLAR",
    "L\xC1PIS",
    "PRETO",
    "N\xBA"
    "2",
    "CADERNO",
    "UNIVERSIT\xC1RIO",
    "200",
    "FOLHAS",
    "GRAMPEADOR",
    "MET\xC1LICO",
    "COLA",
    "BRANCA",
    "ALGOD\xC3O",
    "HIDR\xD3"
    "FILO",
    "ATADURA",
    "GAZE",
    "EST\xC9RIL",
    "SERINGA",
    "DESCART\xC1VEL",
    "LUVA",
    "PROCEDIMENTO",
    "M\xC9"
    "DIA",
    "CAIXA",
    "COM",
    "UNIDADES",
    "LEITE",
    "INTEGRAL",
    "LONGA",
    "VIDA",
    "MA\xC7\xC3",
    "NACIONAL",
    "GAL\xC3O",
    "\xC1GUA",
    "MINERAL",
    "SANIT\xC1RIA",
    "ESPONJA",
    "DUPLA",
    "FACE",
};

constexpr std::string_view kBrands[] = {
    "",
    "",
    "BIC",
    "FABER-CASTELL",
    "CHAMEX",
    "UNI\xC3O",
    "CAMIL",
    "YP\xCA",
    "LIZA",
    "TIROL",
    "3 CORA\xC7\xD5"
    "ES",
    "NESTL\xC9",
    "TILIBRA",
    "PILOT",
    "DESCARPACK",
    "CREMER",
};

constexpr std::string_view kUnits[] = {
    "UN", "CX", "KG", "PCT", "LT", "RESMA", "FRASCO", "GAL\xC3O", "FARDO", "DZ", "P\xC7", "ROLO",
};

// Appends whole words until the target is reached or passed, then cuts to exactly that length,
// perhaps inside a word. Each accented letter is one byte, so the cut cannot split a character.
void AppendDescription(std::string& out, Random& random) {
  const std::size_t target = 30 + random.Below(61);  // 30 to 90 characters
  // The line already holds earlier fields, so the length is counted from here.
  const std::size_t start = out.size();
  while (out.size() - start < target) {
    if (out.size() > start) out += ' ';
    out += kWords[random.Below(std::size(kWords))];
  }
  out.resize(start + target);
  // Replaced, not removed, to keep the length drawn.
  if (out.back() == ' ') out.back() = '.';
}

void AppendQuantity(std::string& out, Random& random) {
  static constexpr std::size_t kMagnitudes[] = {10, 100, 1000, 100000};
  // Drawing the magnitude first makes 1 to 10 as likely a range as 1 to 100000.
  out += std::to_string(1 + random.Below(kMagnitudes[random.Below(std::size(kMagnitudes))]));
  switch (random.Below(3)) {  // 0, 1 or 2 decimals
    case 1:
      out += ',';
      out += static_cast<char>('0' + random.Below(10));
      break;
    case 2:
      out += ',';
      // Starts at 10 so that there are two digits: ",10" to ",99".
      out += std::to_string(10 + random.Below(90));
      break;
    default:
      break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE [LINES]\n", argv[0]);
    return 2;
  }
  const long lines = argc > 2 ? std::atol(argv[2]) : 1000000;
  Random random;
  try {
    pregao::ExchangeWriter out(argv[1]);
    std::string line;
    // All fields draw from one generator, so an added, removed or moved draw alters everything
    // after it.
    for (long i = 1; i <= lines; ++i) {
      line.clear();
      line += "0";
      line += std::to_string(10 + random.Below(90));
      line += "/20";
      line += std::to_string(10 + random.Below(15));
      line += '|';
      line += std::to_string(i);
      line += '|';
      const std::string code = std::to_string(random.Below(1000000));
      // Pads to six digits: 742 becomes 000742. The code is at most 999999, so the subtraction
      // cannot go below zero.
      line.append(6 - code.size(), '0');
      line += code;
      line += '|';
      AppendDescription(line, random);
      line += '|';
      line += kBrands[random.Below(std::size(kBrands))];
      line += '|';
      AppendQuantity(line, random);
      line += '|';
      line += kUnits[random.Below(std::size(kUnits))];
      line += "\r\n";
      out.Write(line);
    }
    // Within the try, so that an exception while closing also ends in exit code 1.
    out.Close();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
