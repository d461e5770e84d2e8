#include "proposal_paths.h"

#include "exchange/import.h"
#include "exchange/line_format.h"
#include "exchange/line_reader.h"
#include "exchange/line_writer.h"

namespace pregao::bench {

std::size_t ImportProposals(const std::string& fileName, Table& IBProposta) {
  IBProposta.Close();
  IBProposta.CreateEmpty();
  ExchangeReader file(fileName);
  ReadPropostaFile(file, IBProposta);
  file.Close();
  return IBProposta.RowCount();
}

void ExportProposals(Table& IBProposta, const std::string& fileName) {
  IBProposta.First();
  ExchangeWriter out(fileName);
  const PropostaLineFormat format(IBProposta);
  while (!IBProposta.Eof()) {
    out.WriteLineWith([&](std::string& buffer) { format.Append(buffer); });
    IBProposta.Next();
  }
  out.Close();
}

}  // namespace pregao::bench
