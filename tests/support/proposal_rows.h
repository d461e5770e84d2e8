// Rows put into the three tables as an import and the windows leave them, for the tests of the
// proposal in PDF and its benchmark: each row is added after the ones before in its file's order
// (the table holds the last one first, as the import does).
#pragma once

#include <optional>
#include <string>

#include "regional/regional.h"
#include "tables/definitions.h"
#include "tables/table.h"

namespace pregao {

struct ProposalRows {
  Table& IBpregao;
  Table& IBProposta;
  Table& IBFornecedor;

  // The three tables emptied and open.
  void Open() {
    for (Table* t : {&IBpregao, &IBProposta, &IBFornecedor}) {
      t->Close();
      t->CreateEmpty();
    }
  }
  void Pregao(const char* number, Date date, const char* town, const char* cnpj) {
    Table& t = IBpregao;
    t.Insert();
    t.SetText(t.FieldIndex(PregaoField::NUM_PREGAO), number);
    t.SetDate(t.FieldIndex(PregaoField::DATA), date);
    t.SetText(t.FieldIndex(PregaoField::PREFEITURA), town);
    t.SetText(t.FieldIndex(PregaoField::CNPJ_PREF), cnpj);
    t.Post();
  }
  struct Item {
    std::string number = "012/2008";
    std::string item;
    std::string description = "CANETA";
    std::string brand = "BIC";
    std::optional<double> quantity = 10;
    std::optional<double> unitPrice = 1.5;
    std::optional<double> total = 15;
    std::string status = "COTOU";
  };
  void Add(const Item& i) {
    Table& t = IBProposta;
    t.Insert();
    t.SetText(t.FieldIndex(PropostaField::NUM_PREGAO), i.number);
    t.SetText(t.FieldIndex(PropostaField::Nitem), i.item);
    t.SetText(t.FieldIndex(PropostaField::CODITEM), "C" + i.item);
    t.SetText(t.FieldIndex(PropostaField::DESCRICAO), i.description);
    t.SetText(t.FieldIndex(PropostaField::MARCA), i.brand);
    t.SetText(t.FieldIndex(PropostaField::UNIDADE), "UN");
    t.SetText(t.FieldIndex(PropostaField::STATUS), i.status);
    if (i.quantity) t.SetNumber(t.FieldIndex(PropostaField::QTD), *i.quantity);
    if (i.unitPrice) t.SetNumber(t.FieldIndex(PropostaField::PR_UNITA), *i.unitPrice);
    if (i.total) t.SetNumber(t.FieldIndex(PropostaField::PR_TOTAL), *i.total);
    t.Post();
  }
  // A company's registration for the pregão: PAPELARIA CENTRAL LTDA, its representative JOSE DA
  // SILVA.
  void Supplier(const char* number) {
    Table& t = IBFornecedor;
    t.Insert();
    t.SetText(t.FieldIndex(FornecedorField::Num_pregao), number);
    t.SetText(t.FieldIndex(FornecedorField::Pessoa), "J");
    t.SetText(t.FieldIndex(FornecedorField::CNPJ), "11222333000181");
    t.SetText(t.FieldIndex(FornecedorField::RAZAO), "PAPELARIA CENTRAL LTDA");
    t.SetText(t.FieldIndex(FornecedorField::REPRESENTANTE), "JOSE DA SILVA");
    t.SetText(t.FieldIndex(FornecedorField::CPF_RPR), "111.444.777-35");
    t.SetText(t.FieldIndex(FornecedorField::RG), "12345678");
    t.SetText(t.FieldIndex(FornecedorField::Empresa), "SIM");
    t.Post();
  }
  // count items of the pregão, numbered from 1, each description tagged "<n>" at its start and
  // "</n>" at its end and wrapping over 1 to 3 lines.
  void ManyItems(const char* number, int count) {
    for (int i = 1; i <= count; ++i) {
      const std::string n = std::to_string(i);
      std::string description = "<" + n + ">";
      for (int w = 0; w < i % 7; ++w) description += " MATERIAL DE CONSUMO VARIADO";
      description += " </" + n + ">";
      Add({.number = number,
           .item = n,
           .description = description,
           .quantity = 2,
           .unitPrice = 0.05,
           .total = 0.1});
    }
  }
};

}  // namespace pregao
