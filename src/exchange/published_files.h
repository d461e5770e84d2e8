#pragma once

// Reading the two published files into their tables.
#include <cstddef>
#include <string_view>
#include <vector>

#include "exchange/line_reader.h"
#include "tables/row_inserter.h"
#include "tables/table.h"

namespace pregao {

struct PregaoLine;
struct PropostaLine;

// Reads a whole published file into a table by the reading loop: the first line is read whatever
// the file holds, then one more line while the file holds more. Each line is parsed, then a new
// row is inserted in front of the current one, given the values and posted, so the table lists
// the file's lines from the last to the first. A line that fails leaves no row behind: the rows
// posted before it stay, the table is browsing. What shows the table (its links' controls and
// listeners, its observers) is told nothing while the lines are read, and catches up once when the
// reading ends, however it ends.
//
// lineNumber counts the lines as they are read, from 1: after a failure it is the number of the
// line that failed (its conversion, or the read of it), and after success the number of lines read.
void ReadPregaoFile(ExchangeReader& file, Table& IBpregao, std::size_t& lineNumber);
void ReadPropostaFile(ExchangeReader& file, Table& IBProposta, std::size_t& lineNumber);

// One published line at a time, stored as the reading loop stores it: the line is parsed, then a
// new row with its values is inserted in front of the current one and posted, in one pass where
// the table allows (Table::InsertRow); a line that fails leaves no row. The fields are looked up
// and checked once, when the rows are made. Line is the parsed line (PregaoLine, PropostaLine).
template <class Line>
class PublishedRows {
 public:
  explicit PublishedRows(Table& table);
  void Add(std::string_view line);

 private:
  std::vector<NewValue> row_;
  RowInserter rows_;
};

extern template class PublishedRows<PregaoLine>;
extern template class PublishedRows<PropostaLine>;
using PregaoRows = PublishedRows<PregaoLine>;
using PropostaRows = PublishedRows<PropostaLine>;

}  // namespace pregao
