// Cutting exchange lines into fields, the two published line formats and the three return line
// formats.
#include "exchange/line_format.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/copy_bytes.h"
#include "exchange/byte_scan.h"
#include "tables/definitions.h"
#include "tables/row_values.h"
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

namespace {

// A line cut in one scan: the places of its first separators, found at once.
class LineCut {
 public:
  static constexpr std::size_t kMaxSeparators = 15;

  // separators: how many fields come before the last one (at most kMaxSeparators).
  LineCut(std::string_view line, std::size_t separators)
      : line_(line),
        found_(detail::FindAll(line.data(), line.data() + line.size(), '|', places_, separators)) {}

  // Field i, before the last: the text up to separator i; empty when that separator is missing.
  std::string_view Field(std::size_t i) const {
    if (i >= found_) return {};
    const std::size_t start = i == 0 ? 0 : places_[i - 1] + 1;
    return std::string_view(line_.data() + start, places_[i] - start);
  }
  // The last field: the first n bytes after the last separator found.
  std::string_view Last(std::size_t n) const {
    const std::size_t start = found_ == 0 ? 0 : places_[found_ - 1] + 1;
    return std::string_view(line_.data() + start, std::min(n, line_.size() - start));
  }

 private:
  std::string_view line_;
  std::size_t places_[kMaxSeparators];
  std::size_t found_;
};

}  // namespace

void CutLine(std::string_view line, std::size_t lastCut, std::span<std::string_view> fields) {
  if (fields.empty()) return;
  const std::size_t separators = fields.size() - 1;
  if (separators > LineCut::kMaxSeparators) {  // more fields than any format has: one by one
    std::string_view rest = line;
    for (std::size_t i = 0; i < separators; ++i) fields[i] = TakeField(rest);
    fields[separators] = TakeLastField(rest, lastCut);
    return;
  }
  const LineCut cut(line, separators);
  for (std::size_t i = 0; i < separators; ++i) fields[i] = cut.Field(i);
  fields[separators] = cut.Last(lastCut);
}

// The fields are taken and converted in their order on the line.
PregaoLine ParsePregaoLine(std::string_view line) {
  std::string_view f[4];
  CutLine(line, kCnpjPrefCut, f);
  return PregaoLine{f[0], TextToDate(f[1]), f[2], f[3]};
}

PropostaLine ParsePropostaLine(std::string_view line) {
  std::string_view f[7];
  CutLine(line, kUnidadeCut, f);
  return PropostaLine{f[0], f[1], f[2], f[3], f[4], TextToFloat(f[5]), f[6]};
}

std::optional<ReturnPropostaLine> ParseReturnPropostaLine(std::string_view line) {
  // Where each field starts, and where the line ends.
  std::vector<std::size_t> starts{0};
  for (std::size_t bar = line.find('|'); bar != std::string_view::npos;
       bar = line.find('|', bar + 1)) {
    starts.push_back(bar + 1);
  }
  const std::size_t count = starts.size();
  if (count < 10) return std::nullopt;
  starts.push_back(line.size() + 1);
  // Fields first to last, a run of them joined as the line holds it.
  const auto fields = [&](std::size_t first, std::size_t last) {
    return line.substr(starts[first], starts[last + 1] - 1 - starts[first]);
  };
  const std::size_t last = count - 1;
  return ReturnPropostaLine{fields(0, 0),
                            fields(1, 1),
                            fields(2, 2),
                            fields(3, 3),
                            fields(4, 4),
                            fields(5, 5),
                            fields(6, last - 3),
                            fields(last - 2, last - 2),
                            fields(last - 1, last - 1),
                            fields(last, last)};
}

namespace {

// A line put together in a buffer on the stack and appended to its string in one go by Finish (a
// field holds at most 255 bytes, so a line of the formats fits; a longer one goes in several
// parts). Every field goes in behind a separator, the line's first separator being left out. A
// line left unfinished (a field's value failed) keeps back what the buffer holds; the string may
// already have the parts of a longer line, which the exchange writer drops with the line.
class LineBuilder {
 public:
  explicit LineBuilder(std::string& out) : out_(out) {}
  LineBuilder(const LineBuilder&) = delete;
  LineBuilder& operator=(const LineBuilder&) = delete;

  // The text behind a separator; a text that does not fit in the room left goes out through
  // Overflow, the line then going to the string in parts.
  [[gnu::always_inline]] void Field(std::string_view text) {
    char* const at = end_;
    const std::size_t n = text.size();
    if (n >= static_cast<std::size_t>(buffer_ + sizeof buffer_ - at)) {
      Overflow(text);
      return;
    }
    *at = '|';
    CopyBytes(at + 1, text.data(), n);
    end_ = at + 1 + n;
  }
  // A number in the general form, by way of a reused string; "0" for no value or a zero, the
  // most frequent number of a return file (the prices not given).
  void NumberField(double value, std::string& scratch) {
    if (value == 0) {
      Field("0");
      return;
    }
    scratch.clear();
    AppendFloatText(scratch, value);
    Field(scratch);
  }
  // Appends the rest of the line to the string; the line's last step.
  void Finish() { Flush(); }

 private:
  void Flush() {
    if (end_ > start_) out_.append(start_, static_cast<std::size_t>(end_ - start_));
    start_ = end_ = buffer_;
  }
  [[gnu::noinline]] void Overflow(std::string_view text) {
    if (end_ == buffer_ + sizeof buffer_) Flush();
    *end_++ = '|';
    Flush();
    out_ += text;
  }

  std::string& out_;
  char buffer_[2048];
  char* start_ = buffer_ + 1;  // the first field's separator is not part of the line
  char* end_ = buffer_;
};

}  // namespace

PregaoLineFormat::PregaoLineFormat(const Table& IBpregao)
    : table_(IBpregao),
      NUM_PREGAO_(IBpregao.FieldIndex(PregaoField::NUM_PREGAO)),
      DATA_(IBpregao.FieldIndex(PregaoField::DATA)),
      PREFEITURA_(IBpregao.FieldIndex(PregaoField::PREFEITURA)),
      CNPJ_PREF_(IBpregao.FieldIndex(PregaoField::CNPJ_PREF)) {}

void PregaoLineFormat::Append(std::string& out) const {
  const RowValues row = table_.CurrentRow();
  LineBuilder line(out);
  line.Field(row.String(NUM_PREGAO_));
  line.Field(DateToText(table_.AsDate(DATA_)));
  line.Field(row.String(PREFEITURA_));
  line.Field(row.String(CNPJ_PREF_));
  line.Finish();
}

PropostaLineFormat::PropostaLineFormat(const Table& IBProposta)
    : table_(IBProposta),
      NUM_PREGAO_(IBProposta.FieldIndex(PropostaField::NUM_PREGAO)),
      Nitem_(IBProposta.FieldIndex(PropostaField::Nitem)),
      CODITEM_(IBProposta.FieldIndex(PropostaField::CODITEM)),
      DESCRICAO_(IBProposta.FieldIndex(PropostaField::DESCRICAO)),
      MARCA_(IBProposta.FieldIndex(PropostaField::MARCA)),
      QTD_(IBProposta.FieldIndex(PropostaField::QTD)),
      UNIDADE_(IBProposta.FieldIndex(PropostaField::UNIDADE)),
      PR_UNITA_(IBProposta.FieldIndex(PropostaField::PR_UNITA)),
      PR_TOTAL_(IBProposta.FieldIndex(PropostaField::PR_TOTAL)),
      STATUS_(IBProposta.FieldIndex(PropostaField::STATUS)) {}

void PropostaLineFormat::Append(std::string& out) const {
  const RowValues row = table_.CurrentRow();
  LineBuilder line(out);
  line.Field(row.String(NUM_PREGAO_));
  line.Field(row.String(Nitem_));
  line.Field(row.String(CODITEM_));
  line.Field(row.String(DESCRICAO_));
  line.Field(row.String(MARCA_));
  line.NumberField(row.Number(QTD_), number_);
  line.Field(row.String(UNIDADE_));
  line.NumberField(row.Number(PR_UNITA_), number_);
  line.NumberField(row.Number(PR_TOTAL_), number_);
  line.Field(row.String(STATUS_));
  line.Finish();
}

FornecedorLineFormat::FornecedorLineFormat(const Table& IBFornecedor)
    : table_(IBFornecedor),
      fields_{IBFornecedor.FieldIndex(FornecedorField::Num_pregao),
              IBFornecedor.FieldIndex(FornecedorField::Pessoa),
              IBFornecedor.FieldIndex(FornecedorField::CPF),
              IBFornecedor.FieldIndex(FornecedorField::CNPJ),
              IBFornecedor.FieldIndex(FornecedorField::RAZAO),
              IBFornecedor.FieldIndex(FornecedorField::REPRESENTANTE),
              IBFornecedor.FieldIndex(FornecedorField::CPF_RPR),
              IBFornecedor.FieldIndex(FornecedorField::RG),
              IBFornecedor.FieldIndex(FornecedorField::Empresa)} {}

void FornecedorLineFormat::Append(std::string& out) const {
  const RowValues row = table_.CurrentRow();
  LineBuilder line(out);
  for (int field : fields_) line.Field(row.String(field));
  line.Finish();
}

}  // namespace pregao
