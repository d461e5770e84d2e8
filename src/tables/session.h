#pragma once

// The session's working data: the three tables and their data links.
#include <vector>

#include "tables/data_link.h"
#include "tables/table.h"

namespace pregao {

// The three working tables and their data links, made before any window and handed to each
// window by reference: the windows, the import and the export reach the tables through here. The
// tables start closed; the links outlive the windows' boxes bound to them.
struct Session {
  Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Table IBpregao;
  Table IBProposta;
  Table IBFornecedor;
  DataLink Datapregao;
  DataLink Dataproposta;
  DataLink DataIBFornecedor;

  // The three tables in the order a journal keeps them.
  std::vector<Table*> Tables() { return {&IBpregao, &IBProposta, &IBFornecedor}; }
};

}  // namespace pregao
