// Reading a published file into a table: the reading loop, a row inserted in front of the current
// one for each line.
#include "exchange/import.h"

#include <algorithm>
#include <cstring>

#include "exchange/line_format.h"

namespace pregao {

namespace {

// Once this many lines are read, the table makes room for as many rows as the file seems to hold.
constexpr std::size_t kLinesToEstimate = 1024;

// Room for the rows of the lines still to come, estimated from the bytes of those read so far.
// A line of a published file takes at least a few bytes (its separators), so the estimate is held
// to one row for every sixteen bytes: a file of odd lines costs little room it does not use.
void MakeRoomForTheRest(const ExchangeReader& file, Table& table, std::size_t linesRead) {
  const std::uint64_t size = file.Size();
  const std::uint64_t read = file.Position();
  if (size <= read || read == 0) return;
  const std::uint64_t rest = std::min((size - read) * linesRead / read, (size - read) / 16);
  table.ReserveRows(table.RowCount() + static_cast<std::size_t>(rest + rest / 16));
}

// Whether the texts cut from a line may hold a byte 0: only when the line holds one.
ZeroBytes ZerosOf(std::string_view line) {
  return std::memchr(line.data(), 0, line.size()) == nullptr ? ZeroBytes::None
                                                             : ZeroBytes::Possible;
}

// Each line is handed over as a view that lasts until the next line is read. The count stays in
// a local while the loop runs and reaches the caller when the loop ends, however it ends.
template <class Store>
void ReadLines(ExchangeReader& file, Table& table, std::size_t& lineNumber, Store&& store) {
  std::string scratch;
  std::size_t n = 1;
  try {
    store(file.ReadLineView(scratch));
    for (;;) {
      ++n;  // the next line, whose first bytes the end test may already read
      if (file.Eof()) break;
      if (n == kLinesToEstimate) MakeRoomForTheRest(file, table, n - 1);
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
  NewValue row[] = {NewValue::Text(num, {}), NewValue::DateOf(data, {}),
                    NewValue::Text(prefeitura, {}), NewValue::Text(cnpj, {})};
  RowInserter rows(t, row);
  ReadLines(file, t, lineNumber, [&](std::string_view line) {
    const PregaoLine p = ParsePregaoLine(line);
    row[0].text = p.NUM_PREGAO;
    row[1].date = p.DATA;
    row[2].text = p.PREFEITURA;
    row[3].text = p.CNPJ_PREF;
    rows.Insert(row, ZerosOf(line));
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
  NewValue row[] = {NewValue::Text(num, {}),     NewValue::Text(nitem, {}),
                    NewValue::Text(coditem, {}), NewValue::Text(descricao, {}),
                    NewValue::Text(marca, {}),   NewValue::Number(qtd, 0),
                    NewValue::Text(unidade, {})};
  RowInserter rows(t, row);  // each line's row in one pass
  ReadLines(file, t, lineNumber, [&](std::string_view line) {
    const PropostaLine p = ParsePropostaLine(line);
    row[0].text = p.NUM_PREGAO;
    row[1].text = p.Nitem;
    row[2].text = p.CODITEM;
    row[3].text = p.DESCRICAO;
    row[4].text = p.MARCA;
    row[5].number = p.QTD;
    row[6].text = p.UNIDADE;
    rows.Insert(row, ZerosOf(line));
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
