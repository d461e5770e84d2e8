#pragma once

// Reading the two published files into their tables.
#include <cstddef>
#include <string_view>

#include "exchange/line_reader.h"
#include "tables/table.h"

namespace pregao {

// Reads a whole published file into a table by the reading loop: the first line is read whatever
// the file holds, then one more line while the file holds more. Each line is parsed, then a new
// row is inserted in front of the current one, given the values and posted, so the table lists
// the file's lines from the last to the first. A line that fails leaves no row behind: the rows
// posted before it stay, the table is browsing.
//
// lineNumber counts the lines as they are read, from 1: after a failure it is the number of the
// line that failed (its conversion, or the read of it), and after success the number of lines read.
void ReadPregaoFile(ExchangeReader& file, Table& IBpregao, std::size_t& lineNumber);
void ReadPropostaFile(ExchangeReader& file, Table& IBProposta, std::size_t& lineNumber);

// One published line at a time, stored as the reading loop stores it: the line is parsed, then a
// new row is inserted in front of the current one, given the values and posted; a line that fails
// leaves no row. The fields are looked up once, when the rows are made.
class PregaoRows {
 public:
  explicit PregaoRows(Table& IBpregao);
  void Add(std::string_view line);

 private:
  Table& table_;
  int NUM_PREGAO_, DATA_, PREFEITURA_, CNPJ_PREF_;
};

class PropostaRows {
 public:
  explicit PropostaRows(Table& IBProposta);
  void Add(std::string_view line);

 private:
  Table& table_;
  int NUM_PREGAO_, Nitem_, CODITEM_, DESCRICAO_, MARCA_, QTD_, UNIDADE_;
};

}  // namespace pregao
