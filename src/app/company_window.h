#pragma once

// The window "Minha Empresa": the company's data, typed once and kept in the database for every
// pregão.
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "store/company_profile.h"
#include "toolkit/application.h"
#include "toolkit/form_model.h"

namespace pregao {

// The company's data, its legal representative and up to three representatives for the sessions
// (the one in "Habitual" goes usually). Enter moves from box to box; "&OK" checks the numbers and
// stores the data; "&Fechar" or Esc closes the window and keeps nothing of what was typed.
// "&Preencher do Fornecedor" fills the boxes from the supplier registered for the current pregão.
class TFormMinhaEmpresa : public Form {
 public:
  static constexpr int kRepresentatives = 3;

  explicit TFormMinhaEmpresa(Application& app);

  Label& LabelRazao;
  EditBox& EdRazao;
  Label& LabelFantasia;
  EditBox& EdFantasia;
  Label& LabelPessoa;
  ComboBox& CbPessoa;
  Label& LabelDocumento;
  EditBox& EdDocumento;
  Label& LabelInscEstadual;
  EditBox& EdInscEstadual;
  Label& LabelInscMunicipal;
  EditBox& EdInscMunicipal;
  Label& LabelLogradouro;
  EditBox& EdLogradouro;
  Label& LabelNumero;
  EditBox& EdNumero;
  Label& LabelComplemento;
  EditBox& EdComplemento;
  Label& LabelBairro;
  EditBox& EdBairro;
  Label& LabelCidade;
  EditBox& EdCidade;
  Label& LabelUf;
  ComboBox& CbUf;
  Label& LabelCep;
  EditBox& EdCep;
  Label& LabelTelefone;
  EditBox& EdTelefone;
  Label& LabelEmail;
  EditBox& EdEmail;
  Label& LabelMicro;
  ComboBox& CbMicro;
  Label& LabelLegal;  // the legal representative's heading
  Label& LabelSocio;
  EditBox& EdSocio;
  Label& LabelCargo;
  EditBox& EdCargo;
  Label& LabelSocioCpf;
  EditBox& EdSocioCpf;
  Label& LabelSocioRg;
  EditBox& EdSocioRg;
  Label& LabelSocioOrgao;
  EditBox& EdSocioOrgao;
  Label& LabelSessoes;  // the heading of the representatives' rows, with their columns' names
  Label& LabelRepNome;
  Label& LabelRepCpf;
  Label& LabelRepRg;
  Label& LabelRepOrgao;
  struct RepresentativeRow {
    EditBox* name;
    EditBox* cpf;
    EditBox* rg;
    EditBox* issuer;
  };
  std::array<RepresentativeRow, kRepresentatives> Representantes;
  Label& LabelHabitual;
  ComboBox& CbHabitual;
  Button& OkBtn;
  Button& FechaBtn;
  Button& FornecedorBtn;

  // The database the data are kept in, asked for each time it is used; null when there is none
  // this run (then OK says so).
  std::function<Database*()> database;
  // The supplier registered for the current pregão, as its registration holds it; nullopt when
  // there is none.
  std::function<std::optional<CompanyProfile>()> registeredSupplier;

  // Shows the window modally with the data kept (blank boxes when none).
  void Open();

  void FormKeyPress(char& key);
  // Checks the data (the first fault is told and its box takes the focus) and stores them.
  void OkBtnClick();
  void FechaBtnClick() { Close(); }
  void FornecedorBtnClick();

  // What the boxes hold, as stored; Fill puts a profile in the boxes.
  CompanyProfile Profile() const;
  void Fill(const CompanyProfile& profile);

  // Whether the last showing stored the data.
  bool Stored() const { return stored_; }

 private:
  bool stored_ = false;
};

// The 27 units of the federation, as the UF box lists them.
const std::array<const char*, 27>& FederationUnits();

}  // namespace pregao
