// Reading a published file into a table: the reading loop, a row inserted in front of the current
// one for each line.
#include "exchange/import.h"

#include "exchange/line_format.h"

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
template <class Store>
void ReadLines(ExchangeReader& file, std::size_t& lineNumber, Store&& store) {
  std::string scratch;
  std::size_t n = 1;
  try {
    store(file.ReadLineView(scratch));
    for (;;) {
      ++n;  // the next line, whose first bytes the end test may already read
      if (file.Eof()) break;
      store(file.ReadLineView(scratch));
    }
  } catch (...) {
    lineNumber = n;
    throw;
  }
  lineNumber = n - 1;
}

}  // namespace

void ReadPregaoFile(ExchangeReader& file, Table& t, std::size_t& lineNumber) {
  const int num = t.FieldIndex("NUM_PREGAO");
  const int data = t.FieldIndex("DATA");
  const int prefeitura = t.FieldIndex("PREFEITURA");
  const int cnpj = t.FieldIndex("CNPJ_PREF");
  const DisabledControls quiet(t);  // what shows the table catches up once, at the end
  ReadLines(file, lineNumber, [&](std::string_view line) {
    const PregaoLine p = ParsePregaoLine(line);
    PendingRow row(t);
    t.SetText(num, p.NUM_PREGAO);
    t.SetDate(data, p.DATA);
    t.SetText(prefeitura, p.PREFEITURA);
    t.SetText(cnpj, p.CNPJ_PREF);
    row.Post();
  });
}

void ReadPropostaFile(ExchangeReader& file, Table& t, std::size_t& lineNumber) {
  const int num = t.FieldIndex("NUM_PREGAO");
  const int nitem = t.FieldIndex("Nitem");
  const int coditem = t.FieldIndex("CODITEM");
  const int descricao = t.FieldIndex("DESCRICAO");
  const int marca = t.FieldIndex("MARCA");
  const int qtd = t.FieldIndex("QTD");
  const int unidade = t.FieldIndex("UNIDADE");
  const DisabledControls quiet(t);
  ReadLines(file, lineNumber, [&](std::string_view line) {
    const PropostaLine p = ParsePropostaLine(line);
    PendingRow row(t);
    t.SetText(num, p.NUM_PREGAO);
    t.SetText(nitem, p.Nitem);
    t.SetText(coditem, p.CODITEM);
    t.SetText(descricao, p.DESCRICAO);
    t.SetText(marca, p.MARCA);
    t.SetNumber(qtd, p.QTD);
    t.SetText(unidade, p.UNIDADE);
    row.Post();
  });
}

void ReadPregaoFile(ExchangeReader& file, Table& IBpregao) {
  std::size_t lineNumber = 0;
  ReadPregaoFile(file, IBpregao, lineNumber);
}

void ReadPropostaFile(ExchangeReader& file, Table& IBProposta) {
  std::size_t lineNumber = 0;
  ReadPropostaFile(file, IBProposta, lineNumber);
}

}  // namespace pregao
