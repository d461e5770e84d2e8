// The program's three working tables on their own, in the order a journal keeps them.
#pragma once

#include <string>
#include <vector>

#include "support/table_image.h"
#include "tables/definitions.h"
#include "tables/table.h"

namespace pregao {

struct ThreeTables {
  Table IBpregao{"IBpregao", PregaoFields()};
  Table IBProposta{"IBProposta", PropostaFields()};
  Table IBFornecedor{"IBFornecedor", FornecedorFields()};

  std::vector<Table*> All() { return {&IBpregao, &IBProposta, &IBFornecedor}; }
  std::string Image() const {
    return TableImage(IBpregao) + TableImage(IBProposta) + TableImage(IBFornecedor);
  }
};

}  // namespace pregao
