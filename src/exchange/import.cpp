// Reading a published file into a table: the reading loop, a row inserted in front of the current
// one for each line.
#include "exchange/import.h"

#include <algorithm>
#include <cstring>

#include "exchange/line_format.h"
#include "exchange/parsed_lines.h"

namespace pregao {

namespace {

// Room for the rows of the lines still to come, estimated from the bytes of those read so far.
// A line of a published file takes at least a few bytes (its separators), so the estimate is held
// to one row for every sixteen bytes: a file of odd lines costs little room it does not use.
void MakeRoomForTheRest(std::uint64_t size, std::uint64_t read, Table& table,
                        std::size_t linesRead) {
  if (size <= read || read == 0) return;
  const std::uint64_t rest = std::min((size - read) * linesRead / read, (size - read) / 16);
  table.ReserveRows(table.RowCount() + static_cast<std::size_t>(rest + rest / 16));
}

// The lines of the file parsed by parse and stored by store, on the path that suits its size.
template <class Parse, class Store>
void ReadLines(ExchangeReader& file, Table& table, std::size_t& lineNumber, Parse&& parse,
               Store&& store) {
  const std::uint64_t size = file.Size();
  ReadParsedLines(PathForFile(size), file, lineNumber, parse, store,
                  [&](std::size_t linesRead, std::uint64_t position) {
                    MakeRoomForTheRest(size, position, table, linesRead);
                  });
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
  ReadLines(file, t, lineNumber, ParsePregaoLine, [&](const PregaoLine& p, ZeroBytes zeros) {
    row[0].text = p.NUM_PREGAO;
    row[1].date = p.DATA;
    row[2].text = p.PREFEITURA;
    row[3].text = p.CNPJ_PREF;
    rows.Insert(row, zeros);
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
  ReadLines(file, t, lineNumber, ParsePropostaLine, [&](const PropostaLine& p, ZeroBytes zeros) {
    row[0].text = p.NUM_PREGAO;
    row[1].text = p.Nitem;
    row[2].text = p.CODITEM;
    row[3].text = p.DESCRICAO;
    row[4].text = p.MARCA;
    row[5].number = p.QTD;
    row[6].text = p.UNIDADE;
    rows.Insert(row, zeros);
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
