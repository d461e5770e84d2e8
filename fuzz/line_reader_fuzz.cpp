// The line reader over any bytes and any chunk size, against a plain reading of its rules; each
// line goes through both parsers, which must cut it as TakeField and TakeLastField do.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "exchange/line_format.h"
#include "exchange/line_reader.h"
#include "fuzz_check.h"
#include "regional/regional.h"
#include "support/exchange_helpers.h"

namespace pregao {
namespace {

// The lines of a file by the rules, byte by byte.
std::vector<std::string> PlainLines(const std::string& d) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  do {
    std::string line;
    bool skipping = false;
    while (pos < d.size() && d[pos] != '\n') {
      const char c = d[pos++];
      if (skipping || c == '\r') continue;
      if (c == 26) {
        skipping = true;
        continue;
      }
      line += c;
    }
    if (pos < d.size()) ++pos;
    lines.push_back(line);
  } while (pos < d.size() && d[pos] != 26);
  return lines;
}

std::vector<std::string> ReaderLines(const std::string& path, std::size_t chunk, bool views) {
  std::vector<std::string> lines;
  ExchangeReader file(path, chunk);
  std::string scratch;
  do {
    if (views) {
      lines.emplace_back(file.ReadLineView(scratch));
    } else {
      lines.push_back(ReadExchangeLine(file));
    }
  } while (!file.Eof());
  return lines;
}

std::string TempFile() {
  char name[] = "/tmp/pregao-fuzz-XXXXXX";
  const int fd = ::mkstemp(name);
  FUZZ_CHECK(fd >= 0);
  ::close(fd);
  return name;
}

void CheckParsers(std::string_view line) {
  // The pregão line: three fields, then the first 18 bytes of the rest.
  std::string_view rest = line;
  const std::string_view num = TakeField(rest);
  const std::string_view data = TakeField(rest);
  const std::string_view prefeitura = TakeField(rest);
  const std::string_view cnpj = TakeLastField(rest, kCnpjPrefCut);
  Date date;
  const bool dateOk = TryTextToDate(data, date);
  try {
    const PregaoLine p = ParsePregaoLine(line);
    FUZZ_CHECK(dateOk && p.DATA == date);
    FUZZ_CHECK(p.NUM_PREGAO == num && p.PREFEITURA == prefeitura && p.CNPJ_PREF == cnpj);
  } catch (const ConvertError&) {
    FUZZ_CHECK(!dateOk);
  }

  // The proposal line: six fields, the sixth a number, then the first 100 bytes of the rest.
  rest = line;
  std::string_view f[6];
  for (auto& field : f) field = TakeField(rest);
  const std::string_view unidade = TakeLastField(rest, kUnidadeCut);
  double qtd;
  const bool qtdOk = TryTextToFloat(f[5], qtd);
  try {
    const PropostaLine p = ParsePropostaLine(line);
    FUZZ_CHECK(qtdOk && (p.QTD == qtd || (p.QTD != p.QTD && qtd != qtd)));
    FUZZ_CHECK(p.NUM_PREGAO == f[0] && p.Nitem == f[1] && p.CODITEM == f[2] &&
               p.DESCRICAO == f[3] && p.MARCA == f[4] && p.UNIDADE == unidade);
  } catch (const ConvertError&) {
    FUZZ_CHECK(!qtdOk);
  }

  // The whole line cut in one scan.
  std::string_view cut[7];
  CutLine(line, kUnidadeCut, cut);
  for (int i = 0; i < 6; ++i) FUZZ_CHECK(cut[i] == f[i]);
  FUZZ_CHECK(cut[6] == unidade);
}

}  // namespace
}  // namespace pregao

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pregao;
  static const bool profile = (ApplyRegionalSettings(), true);
  static const std::string path = TempFile();
  (void)profile;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  {
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
    FUZZ_CHECK(fd >= 0);
    FUZZ_CHECK(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
    ::close(fd);
  }
  const std::vector<std::string> expected = PlainLines(bytes);
  // Chunk sizes that put the chunk boundaries everywhere: inside CR LF, before a byte 26...
  // The smallest only on short inputs, which they would otherwise read a byte at a time.
  static const std::size_t kChunks[] = {1, 2, 3, 7, 16, 64, 4096};
  for (const std::size_t chunk : kChunks) {
    if (chunk != 0 && chunk < 7 && bytes.size() > 512) continue;
    FUZZ_CHECK(ReaderLines(path, chunk, false) == expected);
    FUZZ_CHECK(ReaderLines(path, chunk, true) == expected);
  }
  for (const std::string& line : expected) CheckParsers(line);
  return 0;
}
