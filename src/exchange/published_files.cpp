// Reading a published file into a table: the reading loop, a row inserted in front of the current
// one for each line.
#include "exchange/published_files.h"

#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>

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
template <class Line>
void ReadRows(ExchangeReader& file, Table& table, std::size_t& lineNumber) {
  const ChangeStep step(table);  // what shows the table catches up once, at the end
  // The room made ready ahead of the rows goes back when the loop ends, however it ends.
  struct FillEnd {
    Table& table;
    ~FillEnd() { table.EndFill(); }
  } const fillEnd{table};
  PublishedRows<Line> rows(table);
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

namespace {

// One field of a published line: the table's field it fills and the parsed line's member that
// holds its value (a text, a date or a number).
template <class Line, class Value>
struct Column {
  const char* field;
  Value Line::*member;
};

// What the table is given for a member of this kind, and the member's value given.
NewValue ShapeOf(int field, std::string_view) {
  return NewValue::Text(field, {});
}
NewValue ShapeOf(int field, Date) {
  return NewValue::DateOf(field, {});
}
NewValue ShapeOf(int field, double) {
  return NewValue::Number(field, 0);
}
void Give(NewValue& value, std::string_view text) {
  value.text = text;
}
void Give(NewValue& value, Date date) {
  value.date = date;
}
void Give(NewValue& value, double number) {
  value.number = number;
}

// Each published line: how it is parsed and which fields its values fill, in their order.
template <class Line>
struct Layout;

template <>
struct Layout<PregaoLine> {
  static PregaoLine Parse(std::string_view line) { return ParsePregaoLine(line); }
  static constexpr std::tuple columns{
      Column<PregaoLine, std::string_view>{PregaoField::NUM_PREGAO, &PregaoLine::NUM_PREGAO},
      Column<PregaoLine, Date>{PregaoField::DATA, &PregaoLine::DATA},
      Column<PregaoLine, std::string_view>{PregaoField::PREFEITURA, &PregaoLine::PREFEITURA},
      Column<PregaoLine, std::string_view>{PregaoField::CNPJ_PREF, &PregaoLine::CNPJ_PREF}};
};

template <>
struct Layout<PropostaLine> {
  static PropostaLine Parse(std::string_view line) { return ParsePropostaLine(line); }
  static constexpr std::tuple columns{
      Column<PropostaLine, std::string_view>{PropostaField::NUM_PREGAO, &PropostaLine::NUM_PREGAO},
      Column<PropostaLine, std::string_view>{PropostaField::Nitem, &PropostaLine::Nitem},
      Column<PropostaLine, std::string_view>{PropostaField::CODITEM, &PropostaLine::CODITEM},
      Column<PropostaLine, std::string_view>{PropostaField::DESCRICAO, &PropostaLine::DESCRICAO},
      Column<PropostaLine, std::string_view>{PropostaField::MARCA, &PropostaLine::MARCA},
      Column<PropostaLine, double>{PropostaField::QTD, &PropostaLine::QTD},
      Column<PropostaLine, std::string_view>{PropostaField::UNIDADE, &PropostaLine::UNIDADE}};
};

// The new row's fields and kinds, in the line's order.
template <class Line>
std::vector<NewValue> ShapeOfRows(const Table& table) {
  return std::apply(
      [&](const auto&... column) {
        return std::vector<NewValue>{
            ShapeOf(table.FieldIndex(column.field), Line{}.*column.member)...};
      },
      Layout<Line>::columns);
}

}  // namespace

template <class Line>
PublishedRows<Line>::PublishedRows(Table& table)
    : row_(ShapeOfRows<Line>(table)), rows_(table, row_) {}

template <class Line>
void PublishedRows<Line>::Add(std::string_view line) {
  const Line parsed = Layout<Line>::Parse(line);
  std::apply(
      [&](const auto&... column) {
        std::size_t i = 0;
        (Give(row_[i++], parsed.*column.member), ...);
      },
      Layout<Line>::columns);
  rows_.Insert(row_, ZerosOf(line));
}

template class PublishedRows<PregaoLine>;
template class PublishedRows<PropostaLine>;

void ReadPregaoFile(ExchangeReader& file, Table& IBpregao, std::size_t& lineNumber) {
  ReadRows<PregaoLine>(file, IBpregao, lineNumber);
}

void ReadPropostaFile(ExchangeReader& file, Table& IBProposta, std::size_t& lineNumber) {
  ReadRows<PropostaLine>(file, IBProposta, lineNumber);
}

}  // namespace pregao
