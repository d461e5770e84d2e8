#pragma once

// The supplier registration window Tcadastro_fornecedor.
#include <functional>
#include <optional>
#include <string>

#include "store/company_profile.h"
#include "tables/session.h"
#include "tables/table.h"
#include "toolkit/application.h"
#include "toolkit/form_model.h"

namespace pregao {

// The supplier registration window: the supplier registers itself for the chosen pregão, in the
// session's supplier table. The members are named for what they hold; each control keeps the old
// form's name as its own (its name: what tests and screen readers find).
class Tcadastro_fornecedor : public Form {
 public:
  Tcadastro_fornecedor(Application& app, Session& session);
  ~Tcadastro_fornecedor() override;

  Table& IBFornecedor;         // closed until the first import
  DataLink& DataIBFornecedor;  // the window's boxes are bound to it

  Picture& Banner;
  Label& Titulo;
  PageControl& Paginas;  // its one page, "&Principal", holds everything below the banner

  Panel& BarraNavegacao;
  Button& PrimeiroBtn;  // first
  Button& AnteriorBtn;  // prior
  Button& ProximoBtn;   // next
  Button& UltimoBtn;    // last
  Button& InsereBtn;    // insert (hidden)
  Button& AlteraBtn;    // edit (hidden)
  Button& ExcluiBtn;    // delete (hidden)

  Label& LabelCodigo;
  EditBox& CodigoEdit;
  Label& LabelRazao;
  EditBox& RazaoEdit;
  Label& LabelPessoa;
  ComboBox& PessoaBox;
  Label& LabelCpf;
  EditBox& CpfEdit;
  Label& LabelCnpj;
  EditBox& CnpjEdit;
  Label& LabelRepresentante;
  EditBox& RepresentanteEdit;
  Label& LabelNumPregao;
  EditBox& NumPregaoEdit;
  Label& LabelCpfRepresentante;
  EditBox& CpfRepresentanteEdit;
  Label& LabelRg;
  EditBox& RgEdit;
  Label& LabelEmpresa;
  ComboBox& EmpresaBox;

  Panel& BarraBotoes;
  Button& OkBtn;
  Button& CancelaBtn;
  Button& FechaBtn;
  // "Meus Dados", at the right of the bottom bar, out of the tab order (Alt+D): the company's data
  // kept in "Minha Empresa" typed into the boxes.
  Button& MeusDadosBtn;

  // What the window needs of windows created around it, bound at start-up: the current text of
  // the main window's number box, and the message window (which sounds a beep and waits).
  std::function<std::string()> numpregText;
  std::function<void(const std::string&)> showMessageWindow;
  // The company's data kept, bound at start-up: nullopt with the reason told in why when there
  // are none (none kept, or no database this run).
  std::function<std::optional<CompanyProfile>(std::string& why)> companyProfile;

  // A new registration for the chosen pregão each time the window is shown with an open table.
  void FormShow();
  // The buttons follow the table's state.
  void DataIBFornecedorStateChange();
  // The person type chooses which of the two number boxes can be reached.
  void PessoaBoxExit();
  void CpfEditEnter();
  void CnpjEditEnter();
  // Number boxes: a blank number is reported, a wrong one refused with a beep.
  void CpfEditExit();
  void CnpjEditExit();
  void CpfRepresentanteEditExit();
  // The required fields in a fixed order, then the record is stored.
  void OkBtnClick();
  void FechaBtnClick() { Close(); }
  void CancelaBtnClick() { IBFornecedor.Cancel(); }
  // Types the company's data into the boxes as the user would, box after box, each leave rule
  // running (the person type's, the numbers' checks); stops where a rule keeps the focus, else
  // leaves the focus on OK. Nothing is stored until OK.
  void MeusDadosBtnClick();
  void PrimeiroBtnClick() { IBFornecedor.First(); }
  void AnteriorBtnClick() { IBFornecedor.Prior(); }
  void ProximoBtnClick() { IBFornecedor.Next(); }
  void UltimoBtnClick() { IBFornecedor.Last(); }
  void InsereBtnClick() { IBFornecedor.Insert(); }
  void AlteraBtnClick() { IBFornecedor.Edit(); }
  void ExcluiBtnClick() { IBFornecedor.Delete(); }
  // Enter acts as Tab; Esc has no rule here.
  void FormKeyPress(char& key) { EnterActsAsTab(key); }
};

}  // namespace pregao
