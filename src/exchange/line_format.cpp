#include "exchange/line_format.h"

#include "exchange/byte_scan.h"
#include "tables/table.h"

namespace pregao {

std::string_view TakeField(std::string_view& rest) {
  const std::size_t p = rest.find('|');
  if (p == std::string_view::npos) return {};
  std::string_view field = rest.substr(0, p);
  rest.remove_prefix(p + 1);
  return field;
}

std::string_view TakeLastField(std::string_view rest, std::size_t n) {
  return rest.substr(0, n);
}

void CutLine(std::string_view line, std::size_t lastCut, std::span<std::string_view> fields) {
  if (fields.empty()) return;
  const std::size_t wanted = fields.size() - 1;
  constexpr std::size_t kMaxSeparators = 15;
  if (wanted > kMaxSeparators) {  // more fields than any format has: one by one
    std::string_view rest = line;
    for (std::size_t i = 0; i < wanted; ++i) fields[i] = TakeField(rest);
    fields[wanted] = TakeLastField(rest, lastCut);
    return;
  }
  std::size_t separators[kMaxSeparators];
  const std::size_t found =
      detail::FindAll(line.data(), line.data() + line.size(), '|', separators, wanted);
  std::size_t start = 0;
  for (std::size_t i = 0; i < wanted; ++i) {
    if (i < found) {
      fields[i] = line.substr(start, separators[i] - start);
      start = separators[i] + 1;
    } else {
      fields[i] = {};
    }
  }
  fields[wanted] = TakeLastField(line.substr(start), lastCut);
}

PregaoLine ParsePregaoLine(std::string_view line) {
  std::string_view f[4];
  CutLine(line, kCnpjPrefCut, f);
  PregaoLine r;
  r.NUM_PREGAO = f[0];
  r.DATA = TextToDate(f[1]);
  r.PREFEITURA = f[2];
  r.CNPJ_PREF = f[3];
  return r;
}

PropostaLine ParsePropostaLine(std::string_view line) {
  std::string_view f[7];
  CutLine(line, kUnidadeCut, f);
  PropostaLine r;
  r.NUM_PREGAO = f[0];
  r.Nitem = f[1];
  r.CODITEM = f[2];
  r.DESCRICAO = f[3];
  r.MARCA = f[4];
  r.QTD = TextToFloat(f[5]);
  r.UNIDADE = f[6];
  return r;
}

namespace {

void AppendDate(std::string& out, Date d) {
  out += DateToText(d);
}

}  // namespace

PregaoLineFormat::PregaoLineFormat(const Table& IBpregao)
    : table_(IBpregao),
      NUM_PREGAO_(IBpregao.FieldIndex("NUM_PREGAO")),
      DATA_(IBpregao.FieldIndex("DATA")),
      PREFEITURA_(IBpregao.FieldIndex("PREFEITURA")),
      CNPJ_PREF_(IBpregao.FieldIndex("CNPJ_PREF")) {}

void PregaoLineFormat::Append(std::string& out) const {
  out += table_.AsString(NUM_PREGAO_);
  out += '|';
  AppendDate(out, table_.AsDate(DATA_));
  out += '|';
  out += table_.AsString(PREFEITURA_);
  out += '|';
  out += table_.AsString(CNPJ_PREF_);
}

PropostaLineFormat::PropostaLineFormat(const Table& IBProposta)
    : table_(IBProposta),
      NUM_PREGAO_(IBProposta.FieldIndex("NUM_PREGAO")),
      Nitem_(IBProposta.FieldIndex("Nitem")),
      CODITEM_(IBProposta.FieldIndex("CODITEM")),
      DESCRICAO_(IBProposta.FieldIndex("DESCRICAO")),
      MARCA_(IBProposta.FieldIndex("MARCA")),
      QTD_(IBProposta.FieldIndex("QTD")),
      UNIDADE_(IBProposta.FieldIndex("UNIDADE")),
      PR_UNITA_(IBProposta.FieldIndex("PR_UNITA")),
      PR_TOTAL_(IBProposta.FieldIndex("PR_TOTAL")),
      STATUS_(IBProposta.FieldIndex("STATUS")) {}

void PropostaLineFormat::Append(std::string& out) const {
  out += table_.AsString(NUM_PREGAO_);
  out += '|';
  out += table_.AsString(Nitem_);
  out += '|';
  out += table_.AsString(CODITEM_);
  out += '|';
  out += table_.AsString(DESCRICAO_);
  out += '|';
  out += table_.AsString(MARCA_);
  out += '|';
  AppendFloatText(out, table_.AsNumber(QTD_));
  out += '|';
  out += table_.AsString(UNIDADE_);
  out += '|';
  AppendFloatText(out, table_.AsNumber(PR_UNITA_));
  out += '|';
  AppendFloatText(out, table_.AsNumber(PR_TOTAL_));
  out += '|';
  out += table_.AsString(STATUS_);
}

FornecedorLineFormat::FornecedorLineFormat(const Table& IBFornecedor)
    : table_(IBFornecedor), fields_{IBFornecedor.FieldIndex("Num_pregao"),
                                    IBFornecedor.FieldIndex("Pessoa"),
                                    IBFornecedor.FieldIndex("CPF"),
                                    IBFornecedor.FieldIndex("CNPJ"),
                                    IBFornecedor.FieldIndex("RAZAO"),
                                    IBFornecedor.FieldIndex("REPRESENTANTE"),
                                    IBFornecedor.FieldIndex("CPF_RPR"),
                                    IBFornecedor.FieldIndex("RG"),
                                    IBFornecedor.FieldIndex("Empresa")} {}

void FornecedorLineFormat::Append(std::string& out) const {
  bool first = true;
  for (int field : fields_) {
    if (!first) out += '|';
    first = false;
    out += table_.AsString(field);
  }
}

std::string FormatPregaoLine(const Table& IBpregao) {
  std::string line;
  PregaoLineFormat(IBpregao).Append(line);
  return line;
}

std::string FormatPropostaLine(const Table& IBProposta) {
  std::string line;
  PropostaLineFormat(IBProposta).Append(line);
  return line;
}

std::string FormatFornecedorLine(const Table& IBFornecedor) {
  std::string line;
  FornecedorLineFormat(IBFornecedor).Append(line);
  return line;
}

std::string ReturnNamePart(std::string_view NUM_PREGAO, std::string_view PREFEITURA) {
  constexpr std::size_t kNumberCut = 15;
  const std::size_t p = NUM_PREGAO.find('/');
  std::string_view before;
  std::string_view after = NUM_PREGAO.substr(0, kNumberCut);
  if (p != std::string_view::npos) {
    before = NUM_PREGAO.substr(0, p);
    after = NUM_PREGAO.substr(p + 1, kNumberCut);
  }
  std::string part;
  part.reserve(before.size() + 1 + after.size() + PREFEITURA.size());
  part += before;
  part += '_';
  part += after;
  part += PREFEITURA;
  return part;
}

}  // namespace pregao
