#pragma once

// Shorthands over the exchange code for the tests, fuzz targets and benchmarks: a line read as a
// string, a line written with its CR LF, the current row formatted as one line, a published file
// read without its line count.
#include <cstddef>
#include <string>

#include "exchange/line_format.h"
#include "exchange/line_reader.h"
#include "exchange/line_writer.h"
#include "exchange/published_files.h"

namespace pregao {

// The next line of the file (see ExchangeReader). The reading order: read one line, then read on
// while !file.Eof().
inline std::string ReadExchangeLine(ExchangeReader& file) {
  std::string scratch;
  return std::string(file.ReadLineView(scratch));
}

// The same into line, whose capacity is kept.
inline void ReadExchangeLine(ExchangeReader& file, std::string& line) {
  std::string scratch;
  const std::string_view view = file.ReadLineView(scratch);
  line.assign(view.data(), view.size());
}

// The line followed by CR LF.
inline void WriteExchangeLine(ExchangeWriter& out, std::string_view line) {
  out.Write(line);
  out.Write("\r\n");
}

// The current row of the table as one line of its return file, without the line end.
inline std::string FormatPregaoLine(const Table& IBpregao) {
  std::string line;
  PregaoLineFormat(IBpregao).Append(line);
  return line;
}

inline std::string FormatPropostaLine(const Table& IBProposta) {
  std::string line;
  PropostaLineFormat(IBProposta).Append(line);
  return line;
}

inline std::string FormatFornecedorLine(const Table& IBFornecedor) {
  std::string line;
  FornecedorLineFormat(IBFornecedor).Append(line);
  return line;
}

inline void ReadPregaoFile(ExchangeReader& file, Table& IBpregao) {
  std::size_t lineNumber = 0;
  ReadPregaoFile(file, IBpregao, lineNumber);
}

inline void ReadPropostaFile(ExchangeReader& file, Table& IBProposta) {
  std::size_t lineNumber = 0;
  ReadPropostaFile(file, IBProposta, lineNumber);
}

}  // namespace pregao
