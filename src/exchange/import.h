#pragma once

#include <functional>
#include <string>

#include "exchange/line_reader.h"
#include "tables/table.h"
#include "toolkit/desktop.h"

namespace pregao {

// Reads a whole published file into a table by the reading loop: the first line is read whatever
// the file holds, then one more line while the file holds more. Each line is parsed, then a new
// row is inserted in front of the current one, given the values and posted, so the table lists
// the file's lines from the last to the first. A line that fails leaves no row behind: the rows
// posted before it stay, the table is browsing.
void ReadPregaoFile(ExchangeReader& file, Table& IBpregao);
void ReadPropostaFile(ExchangeReader& file, Table& IBProposta);

// What the import works on: the three tables, the open dialog, the path box and the focus.
struct ImportContext {
  Table& IBFornecedor;
  Table& IBpregao;
  Table& IBProposta;
  FileDialog& OpenDialog1;
  Desktop& desktop;
  std::string title;                                 // the message boxes' caption
  std::function<void(const std::string&)> showPath;  // arqvorda
  std::function<void()> focusSearch;                 // dxButton2
};

// "Importar": empties the three tables, then reads the pregão file and the proposal file, each
// through the open dialog, with their notices. A failure ends it where it happens (the file is
// closed, the failing line leaves no row) and goes on to the caller.
void ImportPublishedFiles(ImportContext& ctx);

}  // namespace pregao
