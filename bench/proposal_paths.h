#pragma once

#include <cstddef>
#include <string>

#include "tables/table.h"

namespace pregao::bench {

// The import of a proposal file without its dialogs: the table emptied, then the import's own
// reading loop over the file. Gives the rows read.
std::size_t ImportProposals(const std::string& fileName, Table& IBProposta);

// The export of the return proposal file: from the first row to the end, each row's line and
// CR LF.
void ExportProposals(Table& IBProposta, const std::string& fileName);

}  // namespace pregao::bench
