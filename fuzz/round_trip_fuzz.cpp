// Any line that parses, stored in its table, written back as a return line and read again, gives
// the values the table holds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/line_format.h"
#include "exchange/published_files.h"
#include "fuzz_check.h"
#include "regional/regional.h"
#include "support/exchange_helpers.h"
#include "tables/definitions.h"
#include "tables/table.h"

namespace pregao {
namespace {

// The line is stored as the import stores it; a line the import refuses leaves no row.
void PregaoRoundTrip(std::string_view line, Table& t) {
  try {
    PregaoRows(t).Add(line);
  } catch (const ConvertError&) {
    return;
  }
  const int num = t.FieldIndex(PregaoField::NUM_PREGAO), data = t.FieldIndex(PregaoField::DATA),
            prefeitura = t.FieldIndex(PregaoField::PREFEITURA),
            cnpj = t.FieldIndex(PregaoField::CNPJ_PREF);
  const std::string written = FormatPregaoLine(t);
  const PregaoLine again = ParsePregaoLine(written);
  FUZZ_CHECK(again.NUM_PREGAO == t.AsString(num));
  FUZZ_CHECK(again.DATA == t.AsDate(data));
  FUZZ_CHECK(again.PREFEITURA == t.AsString(prefeitura));
  FUZZ_CHECK(again.CNPJ_PREF == t.AsString(cnpj));
}

void PropostaRoundTrip(std::string_view line, Table& t) {
  try {
    PropostaRows(t).Add(line);
  } catch (const ConvertError&) {
    return;
  }
  const int num = t.FieldIndex(PropostaField::NUM_PREGAO),
            nitem = t.FieldIndex(PropostaField::Nitem),
            coditem = t.FieldIndex(PropostaField::CODITEM),
            descricao = t.FieldIndex(PropostaField::DESCRICAO),
            marca = t.FieldIndex(PropostaField::MARCA), qtd = t.FieldIndex(PropostaField::QTD),
            unidade = t.FieldIndex(PropostaField::UNIDADE);
  // The return line holds three more fields after the unit, which the proposal format reads as
  // part of the unit: the unit read again begins with the unit stored.
  const std::string written = FormatPropostaLine(t);
  const PropostaLine again = ParsePropostaLine(written);
  FUZZ_CHECK(again.NUM_PREGAO == t.AsString(num));
  FUZZ_CHECK(again.Nitem == t.AsString(nitem));
  FUZZ_CHECK(again.CODITEM == t.AsString(coditem));
  FUZZ_CHECK(again.DESCRICAO == t.AsString(descricao));
  FUZZ_CHECK(again.MARCA == t.AsString(marca));
  FUZZ_CHECK(FloatToText(again.QTD) == FloatToText(t.AsNumber(qtd)));
  FUZZ_CHECK(again.UNIDADE.substr(0, t.AsString(unidade).size()) == t.AsString(unidade));
}

}  // namespace
}  // namespace pregao

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pregao;
  static const bool profile =
      (ApplyRegionalSettings(), SetTodayProvider([] { return MakeDate(2008, 3, 1); }), true);
  (void)profile;
  static Table IBpregao("IBpregao", PregaoFields());
  static Table IBProposta("IBProposta", PropostaFields());
  for (Table* t : {&IBpregao, &IBProposta}) {
    t->Close();
    t->CreateEmpty();
  }
  // Each line of the input, cut at its line ends.
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (true) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    PregaoRoundTrip(line, IBpregao);
    PropostaRoundTrip(line, IBProposta);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return 0;
}
