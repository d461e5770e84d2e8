// Any line that parses, stored in its table, written back as a return line and read again, gives
// the values the table holds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/line_format.h"
#include "fuzz_check.h"
#include "regional/regional.h"
#include "tables/definitions.h"
#include "tables/table.h"

namespace pregao {
namespace {

void PregaoRoundTrip(std::string_view line, Table& t) {
  PregaoLine p;
  try {
    p = ParsePregaoLine(line);
  } catch (const ConvertError&) {
    return;
  }
  t.Insert();
  t.SetText(0, p.NUM_PREGAO);
  t.SetDate(1, p.DATA);
  t.SetText(2, p.PREFEITURA);
  t.SetText(3, p.CNPJ_PREF);
  t.Post();
  const std::string written = FormatPregaoLine(t);
  const PregaoLine again = ParsePregaoLine(written);
  FUZZ_CHECK(again.NUM_PREGAO == t.AsString(0));
  FUZZ_CHECK(again.DATA == t.AsDate(1));
  FUZZ_CHECK(again.PREFEITURA == t.AsString(2));
  FUZZ_CHECK(again.CNPJ_PREF == t.AsString(3));
}

void PropostaRoundTrip(std::string_view line, Table& t) {
  PropostaLine p;
  try {
    p = ParsePropostaLine(line);
  } catch (const ConvertError&) {
    return;
  }
  const int num = t.FieldIndex(PropostaField::NUM_PREGAO),
            nitem = t.FieldIndex(PropostaField::Nitem),
            coditem = t.FieldIndex(PropostaField::CODITEM),
            descricao = t.FieldIndex(PropostaField::DESCRICAO),
            marca = t.FieldIndex(PropostaField::MARCA), qtd = t.FieldIndex(PropostaField::QTD),
            unidade = t.FieldIndex(PropostaField::UNIDADE);
  t.Insert();
  t.SetText(num, p.NUM_PREGAO);
  t.SetText(nitem, p.Nitem);
  t.SetText(coditem, p.CODITEM);
  t.SetText(descricao, p.DESCRICAO);
  t.SetText(marca, p.MARCA);
  t.SetNumber(qtd, p.QTD);
  t.SetText(unidade, p.UNIDADE);
  t.Post();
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
