// Reading a published file into a table: the reading loop, a row inserted in front of the current
// one for each line.
#include "exchange/published_files.h"

#include "exchange/line_format.h"
#include "tables/definitions.h"

namespace pregao {

namespace {

// A row opened by insert that is not posted is discarded when the loop ends by an error.
class PendingRow {
 public:
  explicit PendingRow(Table& table) : table_(table) { table_.Insert(); }
  ~PendingRow() {
    if (!posted_ && table_.Editing()) {
      try {
        table_.Cancel();
      } catch (...) {
        // Cancel of a new row cannot fail; nothing to add to the error already on its way.
      }
    }
  }
  PendingRow(const PendingRow&) = delete;
  PendingRow& operator=(const PendingRow&) = delete;
  void Post() {
    table_.Post();
    posted_ = true;
  }

 private:
  Table& table_;
  bool posted_ = false;
};

// Each line is handed over as a view that lasts until the next line is read. The count stays in
// a local while the loop runs and reaches the caller when the loop ends, however it ends.
template <class Rows>
void ReadRows(ExchangeReader& file, Rows&& rows, std::size_t& lineNumber) {
  std::string scratch;
  std::size_t n = 1;
  try {
    rows.Add(file.ReadLineView(scratch));
    for (;;) {
      ++n;  // the next line, whose first bytes the end test may already read
      if (file.Eof()) break;
      rows.Add(file.ReadLineView(scratch));
    }
  } catch (...) {
    lineNumber = n;
    throw;
  }
  lineNumber = n - 1;
}

}  // namespace

PregaoRows::PregaoRows(Table& IBpregao)
    : table_(IBpregao),
      NUM_PREGAO_(IBpregao.FieldIndex(PregaoField::NUM_PREGAO)),
      DATA_(IBpregao.FieldIndex(PregaoField::DATA)),
      PREFEITURA_(IBpregao.FieldIndex(PregaoField::PREFEITURA)),
      CNPJ_PREF_(IBpregao.FieldIndex(PregaoField::CNPJ_PREF)) {}

void PregaoRows::Add(std::string_view line) {
  const PregaoLine p = ParsePregaoLine(line);
  PendingRow row(table_);
  table_.SetText(NUM_PREGAO_, p.NUM_PREGAO);
  table_.SetDate(DATA_, p.DATA);
  table_.SetText(PREFEITURA_, p.PREFEITURA);
  table_.SetText(CNPJ_PREF_, p.CNPJ_PREF);
  row.Post();
}

PropostaRows::PropostaRows(Table& IBProposta)
    : table_(IBProposta),
      NUM_PREGAO_(IBProposta.FieldIndex(PropostaField::NUM_PREGAO)),
      Nitem_(IBProposta.FieldIndex(PropostaField::Nitem)),
      CODITEM_(IBProposta.FieldIndex(PropostaField::CODITEM)),
      DESCRICAO_(IBProposta.FieldIndex(PropostaField::DESCRICAO)),
      MARCA_(IBProposta.FieldIndex(PropostaField::MARCA)),
      QTD_(IBProposta.FieldIndex(PropostaField::QTD)),
      UNIDADE_(IBProposta.FieldIndex(PropostaField::UNIDADE)) {}

void PropostaRows::Add(std::string_view line) {
  const PropostaLine p = ParsePropostaLine(line);
  PendingRow row(table_);
  table_.SetText(NUM_PREGAO_, p.NUM_PREGAO);
  table_.SetText(Nitem_, p.Nitem);
  table_.SetText(CODITEM_, p.CODITEM);
  table_.SetText(DESCRICAO_, p.DESCRICAO);
  table_.SetText(MARCA_, p.MARCA);
  table_.SetNumber(QTD_, p.QTD);
  table_.SetText(UNIDADE_, p.UNIDADE);
  row.Post();
}

void ReadPregaoFile(ExchangeReader& file, Table& IBpregao, std::size_t& lineNumber) {
  ReadRows(file, PregaoRows(IBpregao), lineNumber);
}

void ReadPropostaFile(ExchangeReader& file, Table& IBProposta, std::size_t& lineNumber) {
  ReadRows(file, PropostaRows(IBProposta), lineNumber);
}

}  // namespace pregao
