#pragma once

// The five windows of the program and their creation in order.
#include <memory>

#include "app/menu.h"
#include "dialogs/message_windows.h"
#include "proposal/Formitens.h"
#include "supplier/formcadfor.h"
#include "toolkit/application.h"

namespace pregao {

// The five windows of the program, each created once and reachable from the others through here.
struct Windows {
  std::unique_ptr<Tmenuprincipal> menuprincipal;
  std::unique_ptr<TCadastro01> Cadastro01;
  std::unique_ptr<Tcadastro_fornecedor> cadastro_fornecedor;
  std::unique_ptr<TFormPergunta> FormPergunta;
  std::unique_ptr<TFormMensagem> FormMensagem;

  ~Windows();
};

// Creates the windows in their order, each one's creation handler running before the next is
// created: the main window (which becomes the application's main window), the proposal window,
// the supplier window, the question window and the message window.
void CreateWindows(Application& app, Windows& windows);

}  // namespace pregao
