// Creating the five windows in their order, and releasing them quietly at the end.
#include "app/windows.h"

namespace pregao {

Windows::~Windows() {
  // Nothing is announced while the program shuts down.
  Table::SetShuttingDown(true);
  FormMensagem.reset();
  FormPergunta.reset();
  cadastro_fornecedor.reset();
  Cadastro01.reset();
  menuprincipal.reset();
  Table::SetShuttingDown(false);
}

void CreateWindows(Application& app, Windows& w) {
  w.menuprincipal = std::make_unique<Tmenuprincipal>(app);
  app.AddForm(*w.menuprincipal);
  w.menuprincipal->FormCreate();

  w.Cadastro01 = std::make_unique<TCadastro01>(app, w.menuprincipal->Dataproposta);
  app.AddForm(*w.Cadastro01);
  w.Cadastro01->FormCreate();
  w.menuprincipal->Cadastro01 = w.Cadastro01.get();
  w.Cadastro01->JvXPButton1 = &w.menuprincipal->JvXPButton1;

  w.cadastro_fornecedor = std::make_unique<Tcadastro_fornecedor>(app);
  app.AddForm(*w.cadastro_fornecedor);
  w.menuprincipal->cadastro_fornecedor = w.cadastro_fornecedor.get();

  w.FormPergunta = std::make_unique<TFormPergunta>(app);
  app.AddForm(*w.FormPergunta);

  w.FormMensagem = std::make_unique<TFormMensagem>(app);
  app.AddForm(*w.FormMensagem);

  // The supplier window reads the main window's number box and speaks through the message
  // window, which is created after it.
  w.cadastro_fornecedor->numpregText = [menu = w.menuprincipal.get()] {
    return menu->numpreg.Text();
  };
  w.cadastro_fornecedor->showMessageWindow = [window =
                                                  w.FormMensagem.get()](const std::string& text) {
    ShowMessageWindow(*window, text);
  };
}

}  // namespace pregao
