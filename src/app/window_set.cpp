// Creating the windows in their order (the five of the start-up, then the price sheet), binding
// them to each other, and releasing them at the end.
#include "app/window_set.h"

namespace pregao {

Windows::~Windows() {
  // Each window lets go of what it bound in the session's links as it goes (its handlers and its
  // controls), and going changes no table: nothing is announced to a window that is gone.
  PlanilhaPrecos.reset();
  FormDadosProposta.reset();
  FormMensagem.reset();
  FormPergunta.reset();
  cadastro_fornecedor.reset();
  Cadastro01.reset();
  menuprincipal.reset();
}

void CreateWindows(Application& app, Windows& w) {
  w.menuprincipal = std::make_unique<Tmenuprincipal>(app, w.session);
  app.AddForm(*w.menuprincipal);
  w.menuprincipal->FormCreate();

  w.Cadastro01 = std::make_unique<TCadastro01>(app, w.session);
  app.AddForm(*w.Cadastro01);
  w.Cadastro01->FormCreate();

  w.cadastro_fornecedor = std::make_unique<Tcadastro_fornecedor>(app, w.session);
  app.AddForm(*w.cadastro_fornecedor);

  w.FormPergunta = std::make_unique<TFormPergunta>(app);
  app.AddForm(*w.FormPergunta);

  w.FormMensagem = std::make_unique<TFormMensagem>(app);
  app.AddForm(*w.FormMensagem);

  // Beside the proposal window, the price sheet over the same rows.
  w.PlanilhaPrecos = std::make_unique<TPlanilhaPrecos>(app, w.session);
  app.AddForm(*w.PlanilhaPrecos);

  // The road from the main window through the supplier and proposal windows and back.
  Tmenuprincipal& menu = *w.menuprincipal;
  TCadastro01& proposal = *w.Cadastro01;
  Tcadastro_fornecedor& supplier = *w.cadastro_fornecedor;
  TFormMensagem& message = *w.FormMensagem;
  menu.showSupplierWindow = [&supplier] { supplier.ShowModal(); };
  menu.showProposalWindow = [&proposal] { proposal.ShowModal(); };
  proposal.whenClosed = [&menu] { menu.ShowExportButton(); };
  TPlanilhaPrecos& sheet = *w.PlanilhaPrecos;
  proposal.showPriceSheet = [&sheet, &proposal] { sheet.ShowOn(proposal.IBProposta.RecNo()); };
  menu.askProposalData = [&app, &w](ProposalConditions& c) {
    return ProposalDataWindow(app, w).Ask(c);
  };
  // The supplier window reads the main window's number box and speaks through the message window.
  supplier.numpregText = [&menu] { return menu.numpreg.Text(); };
  supplier.showMessageWindow = [&message](const std::string& text) {
    ShowMessageWindow(message, text);
  };
}

TFormDadosProposta& ProposalDataWindow(Application& app, Windows& w) {
  if (w.FormDadosProposta == nullptr) {
    w.FormDadosProposta = std::make_unique<TFormDadosProposta>(app);
    app.AddForm(*w.FormDadosProposta);
  }
  return *w.FormDadosProposta;
}

}  // namespace pregao
