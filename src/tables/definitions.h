#pragma once

// The three working tables, field by field, and their fields' names: each name is spelt here once,
// and the rest of the program reaches a field through these constants.
#include <vector>

#include "tables/table.h"

namespace pregao {

// IBpregao: one row for each pregão the published file lists.
namespace PregaoField {
inline constexpr const char* NUM_PREGAO = "NUM_PREGAO";
inline constexpr const char* DATA = "DATA";
inline constexpr const char* PREFEITURA = "PREFEITURA";
inline constexpr const char* CNPJ_PREF = "CNPJ_PREF";
}  // namespace PregaoField

// IBProposta: one row for each item of the proposal.
namespace PropostaField {
inline constexpr const char* Nitem = "Nitem";
inline constexpr const char* NUM_PREGAO = "NUM_PREGAO";
inline constexpr const char* CODITEM = "CODITEM";
inline constexpr const char* DESCRICAO = "DESCRICAO";
inline constexpr const char* MARCA = "MARCA";
inline constexpr const char* PR_UNITA = "PR_UNITA";
inline constexpr const char* PERC = "PERC";
inline constexpr const char* PR_TOTAL = "PR_TOTAL";
inline constexpr const char* STATUS = "STATUS";
inline constexpr const char* QTD = "QTD";
inline constexpr const char* UNIDADE = "UNIDADE";
// The sizes of the fields that the price sheet and the price import check before they post.
inline constexpr int kMarcaSize = 255;
inline constexpr int kStatusSize = 15;
}  // namespace PropostaField

// IBFornecedor: the supplier's registration.
namespace FornecedorField {
inline constexpr const char* codigo = "codigo";
inline constexpr const char* Num_pregao = "Num_pregao";
inline constexpr const char* Tipo_doc = "Tipo_doc";
inline constexpr const char* Pessoa = "Pessoa";
inline constexpr const char* CPF = "CPF";
inline constexpr const char* CNPJ = "CNPJ";
inline constexpr const char* RAZAO = "RAZAO";
inline constexpr const char* REPRESENTANTE = "REPRESENTANTE";
inline constexpr const char* CPF_RPR = "CPF_RPR";
inline constexpr const char* RG = "RG";
inline constexpr const char* Empresa = "Empresa";
inline constexpr const char* cep = "cep";
inline constexpr const char* Endereco = "Endereco";
inline constexpr const char* Bairro = "Bairro";
inline constexpr const char* UF = "UF";
inline constexpr const char* Municipio = "Municipio";
inline constexpr const char* Email_fornecedor = "Email_fornecedor";
inline constexpr const char* Email_Representante = "Email_Representante";
}  // namespace FornecedorField

std::vector<FieldDef> PregaoFields();
std::vector<FieldDef> PropostaFields();
std::vector<FieldDef> FornecedorFields();

}  // namespace pregao
