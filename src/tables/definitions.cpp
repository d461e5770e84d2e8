// The three working tables, field by field. Texts are Windows-1252 bytes.
#include "tables/table.h"

namespace pregao {

namespace {

constexpr const char* kMoney = "###,###,##0.00";
constexpr const char* kCpfMask = "999.999.999-99;1;_";
constexpr const char* kCnpjMask = "99.999.999/9999-99;1;_";
constexpr const char* kCepMask = "99.999-999;1;_";

FieldDef Str(const char* name, int size, const char* label = "", const char* mask = "") {
  return FieldDef{name, FieldKind::String, size, label, "", mask};
}

FieldDef Money(const char* name) {
  return FieldDef{name, FieldKind::Float, 0, "", kMoney, ""};
}

}  // namespace

std::vector<FieldDef> PregaoFields() {
  return {
      Str("NUM_PREGAO", 15, "N\xBA Preg\xE3o"),
      FieldDef{"DATA", FieldKind::Date, 0, "Data", "", ""},
      Str("PREFEITURA", 50, "Prefeitura"),
      Str("CNPJ_PREF", 18, "CNPJ"),
  };
}

std::vector<FieldDef> PropostaFields() {
  return {
      Str("Nitem", 15),  Str("NUM_PREGAO", 15), Str("CODITEM", 6),   Str("DESCRICAO", 255),
      Str("MARCA", 255), Money("PR_UNITA"),     Money("PERC"),       Money("PR_TOTAL"),
      Str("STATUS", 15), Money("QTD"),          Str("UNIDADE", 255),
  };
}

std::vector<FieldDef> FornecedorFields() {
  return {
      FieldDef{"codigo", FieldKind::AutoInc, 0, "", "", ""},
      Str("Num_pregao", 15),
      Str("Tipo_doc", 4),
      Str("Pessoa", 1),
      Str("CPF", 14, "", kCpfMask),
      Str("CNPJ", 18, "", kCnpjMask),
      Str("RAZAO", 80),
      Str("REPRESENTANTE", 30),
      Str("CPF_RPR", 14, "", kCpfMask),
      Str("RG", 14),
      Str("Empresa", 50),
      Str("cep", 10, "", kCepMask),
      Str("Endereco", 60),
      Str("Bairro", 50),
      Str("UF", 2),
      Str("Municipio", 80),
      Str("Email_fornecedor", 100),
      Str("Email_Representante", 100),
  };
}

}  // namespace pregao
