/*
 * Gives the benchmarks the proposal import and export as plain calls on a table the caller owns.
 */
#include "proposal_paths.h"

#include "exchange/line_reader.h"
#include "exchange/published_files.h"
#include "exchange/return_files.h"

namespace pregao::bench {

std::size_t ImportProposals(const std::string& fileName, Table& IBProposta) {
  // Callers may pass the same table again, still open with the last run's rows.
  IBProposta.Close();
  IBProposta.CreateEmpty();
  ExchangeReader file(fileName);
  std::size_t lineNumber = 0;
  ReadPropostaFile(file, IBProposta, lineNumber);
  file.Close();
  return IBProposta.RowCount();
}

void ExportProposals(Table& IBProposta, const std::string& fileName) {
  WriteReturnFile(IBProposta, fileName, ReturnFormat::Proposta);
}

}  // namespace pregao::bench
