// Reading a published file into a table: the reading loop, a row inserted in front of the current
// one for each line.
#include "exchange/published_files.h"

#include <algorithm>
#include <cstring>

#include "exchange/line_format.h"
#include "tables/definitions.h"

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

// The whole file through rows of one kind. Each line is handed over as a view that lasts until the
// next line is read. The count stays in a local while the loop runs and reaches the caller when
// the loop ends, however it ends.
template <class Rows>
void ReadRows(ExchangeReader& file, Table& table, std::size_t& lineNumber) {
  const DisabledControls quiet(table);  // what shows the table catches up once, at the end
  Rows rows(table);
  std::string scratch;
  std::size_t n = 1;
  try {
    rows.Add(file.ReadLineView(scratch));
    for (;;) {
      ++n;  // the next line, whose first bytes the end test may already read
      if (file.Eof()) break;
      if (n == kLinesToEstimate) MakeRoomForTheRest(file, table, n - 1);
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
    : row_{NewValue::Text(IBpregao.FieldIndex(PregaoField::NUM_PREGAO), {}),
           NewValue::DateOf(IBpregao.FieldIndex(PregaoField::DATA), {}),
           NewValue::Text(IBpregao.FieldIndex(PregaoField::PREFEITURA), {}),
           NewValue::Text(IBpregao.FieldIndex(PregaoField::CNPJ_PREF), {})},
      rows_(IBpregao, row_) {}

void PregaoRows::Add(std::string_view line) {
  const PregaoLine p = ParsePregaoLine(line);
  row_[0].text = p.NUM_PREGAO;
  row_[1].date = p.DATA;
  row_[2].text = p.PREFEITURA;
  row_[3].text = p.CNPJ_PREF;
  rows_.Insert(row_, ZerosOf(line));
}

PropostaRows::PropostaRows(Table& IBProposta)
    : row_{NewValue::Text(IBProposta.FieldIndex(PropostaField::NUM_PREGAO), {}),
           NewValue::Text(IBProposta.FieldIndex(PropostaField::Nitem), {}),
           NewValue::Text(IBProposta.FieldIndex(PropostaField::CODITEM), {}),
           NewValue::Text(IBProposta.FieldIndex(PropostaField::DESCRICAO), {}),
           NewValue::Text(IBProposta.FieldIndex(PropostaField::MARCA), {}),
           NewValue::Number(IBProposta.FieldIndex(PropostaField::QTD), 0),
           NewValue::Text(IBProposta.FieldIndex(PropostaField::UNIDADE), {})},
      rows_(IBProposta, row_) {}

void PropostaRows::Add(std::string_view line) {
  const PropostaLine p = ParsePropostaLine(line);
  row_[0].text = p.NUM_PREGAO;
  row_[1].text = p.Nitem;
  row_[2].text = p.CODITEM;
  row_[3].text = p.DESCRICAO;
  row_[4].text = p.MARCA;
  row_[5].number = p.QTD;
  row_[6].text = p.UNIDADE;
  rows_.Insert(row_, ZerosOf(line));
}

void ReadPregaoFile(ExchangeReader& file, Table& IBpregao, std::size_t& lineNumber) {
  ReadRows<PregaoRows>(file, IBpregao, lineNumber);
}

void ReadPropostaFile(ExchangeReader& file, Table& IBProposta, std::size_t& lineNumber) {
  ReadRows<PropostaRows>(file, IBProposta, lineNumber);
}

}  // namespace pregao
