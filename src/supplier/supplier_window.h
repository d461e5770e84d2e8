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
// session's supplier table.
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
  Button& dxButton2;  // first
  Button& dxButton3;  // prior
  Button& dxButton4;  // next
  Button& dxButton5;  // last
  Button& dxButton6;  // insert (hidden)
  Button& dxButton7;  // edit (hidden)
  Button& dxButton8;  // delete (hidden)

  Label& LabelCodigo;
  EditBox& EDCADFORCODIGO;
  Label& LabelRazao;
  EditBox& EDCADFORRAZAO;
  Label& LabelPessoa;
  ComboBox& DBComboBox1;
  Label& LabelCpf;
  EditBox& EDCADFORCPF;
  Label& LabelCnpj;
  EditBox& EDCADFORCGC;
  Label& LabelRepresentante;
  EditBox& EDCADFORENDE;
  Label& LabelNumPregao;
  EditBox& DBEdit3;
  Label& LabelCpfRepresentante;
  EditBox& DBEdit1;
  Label& LabelRg;
  EditBox& DBEdit2;
  Label& LabelEmpresa;
  ComboBox& DBComboBox2;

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
  void DBComboBox1Exit();
  void EDCADFORCPFEnter();
  void EDCADFORCGCEnter();
  // Number boxes: a blank number is reported, a wrong one refused with a beep.
  void EDCADFORCPFExit();
  void EDCADFORCGCExit();
  void DBEdit1Exit();
  // The required fields in a fixed order, then the record is stored.
  void OkBtnClick();
  void FechaBtnClick() { Close(); }
  void CancelaBtnClick() { IBFornecedor.Cancel(); }
  // Types the company's data into the boxes as the user would, box after box, each leave rule
  // running (the person type's, the numbers' checks); stops where a rule keeps the focus, else
  // leaves the focus on OK. Nothing is stored until OK.
  void MeusDadosBtnClick();
  void dxButton2Click() { IBFornecedor.First(); }
  void dxButton3Click() { IBFornecedor.Prior(); }
  void dxButton4Click() { IBFornecedor.Next(); }
  void dxButton5Click() { IBFornecedor.Last(); }
  void dxButton6Click() { IBFornecedor.Insert(); }
  void dxButton7Click() { IBFornecedor.Edit(); }
  void dxButton8Click() { IBFornecedor.Delete(); }
  // Enter acts as Tab; Esc has no rule here.
  void FormKeyPress(char& key) { EnterActsAsTab(key); }
};

}  // namespace pregao
