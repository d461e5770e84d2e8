// The session's working data, each table made from its definition.
#include "tables/session.h"

#include "tables/definitions.h"

namespace pregao {

Session::Session()
    : IBpregao("IBpregao", PregaoFields()),
      IBProposta("IBProposta", PropostaFields()),
      IBFornecedor("IBFornecedor", FornecedorFields()),
      Datapregao("Datapregao", IBpregao),
      Dataproposta("Dataproposta", IBProposta),
      DataIBFornecedor("DataIBFornecedor", IBFornecedor) {}

}  // namespace pregao
