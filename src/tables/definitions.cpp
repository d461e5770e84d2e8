// The three working tables, field by field. Texts are Windows-1252 bytes.
#include "tables/definitions.h"

namespace pregao {

namespace {

// Builds the field lists of three tables, giving each field its name, kind, size, label, number
// format and edit mask through two small helpers that fill in the unused parts.
constexpr const char* kMoney = "###,###,##0.00";
// The 11 digits and 3 punctuation marks make 14 characters, the size given to CPF and CPF_RPR. The
// supplier window compares against a blank text of this same shape, so the two must change
// together.
constexpr const char* kCpfMask = "999.999.999-99;1;_";
// Here 14 digits and 4 marks make 18, the size of CNPJ; the window's blank CNPJ text follows this
// shape too.
constexpr const char* kCnpjMask = "99.999.999/9999-99;1;_";
constexpr const char* kCepMask = "99.999-999;1;_";

FieldDef Str(const char* name, int size, const char* label = "", const char* mask = "") {
  return FieldDef{name, FieldKind::String, size, label, "", mask};
}

// PERC and QTD are built here as well as the prices, so a change of format reaches all four
// fields.
FieldDef Money(const char* name) {
  return FieldDef{name, FieldKind::Float, 0, "", kMoney, ""};
}

}  // namespace

std::vector<FieldDef> PregaoFields() {
  return {
      Str(PregaoField::NUM_PREGAO, 15, "N\xBA Preg\xE3o"),
      FieldDef{PregaoField::DATA, FieldKind::Date, 0, "Data", "", ""},
      Str(PregaoField::PREFEITURA, 50, "Prefeitura"),
      Str(PregaoField::CNPJ_PREF, 18, "CNPJ"),
  };
}

std::vector<FieldDef> PropostaFields() {
  return {
      Str(PropostaField::Nitem, 15),
      Str(PropostaField::NUM_PREGAO, 15),
      Str(PropostaField::CODITEM, 6),
      Str(PropostaField::DESCRICAO, 255),
      Str(PropostaField::MARCA, PropostaField::kMarcaSize),
      Money(PropostaField::PR_UNITA),
      Money(PropostaField::PERC),
      Money(PropostaField::PR_TOTAL),
      Str(PropostaField::STATUS, PropostaField::kStatusSize),
      Money(PropostaField::QTD),
      Str(PropostaField::UNIDADE, 255),
  };
}

// Pessoa holds one character, the F or J that the supplier window tests to choose between the CPF
// and CNPJ boxes.
std::vector<FieldDef> FornecedorFields() {
  return {
      FieldDef{FornecedorField::codigo, FieldKind::AutoInc, 0, "", "", ""},
      Str(FornecedorField::Num_pregao, 15),
      Str(FornecedorField::Tipo_doc, 4),
      Str(FornecedorField::Pessoa, 1),
      Str(FornecedorField::CPF, 14, "", kCpfMask),
      Str(FornecedorField::CNPJ, 18, "", kCnpjMask),
      Str(FornecedorField::RAZAO, 80),
      Str(FornecedorField::REPRESENTANTE, 30),
      Str(FornecedorField::CPF_RPR, 14, "", kCpfMask),
      Str(FornecedorField::RG, 14),
      Str(FornecedorField::Empresa, 50),
      Str(FornecedorField::cep, 10, "", kCepMask),
      Str(FornecedorField::Endereco, 60),
      Str(FornecedorField::Bairro, 50),
      Str(FornecedorField::UF, 2),
      Str(FornecedorField::Municipio, 80),
      Str(FornecedorField::Email_fornecedor, 100),
      Str(FornecedorField::Email_Representante, 100),
  };
}

}  // namespace pregao
