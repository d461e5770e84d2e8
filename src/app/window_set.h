#pragma once

// The program's windows with the session they share, their creation in order and their end.
#include <memory>

#include "app/main_window.h"
#include "app/proposal_data_window.h"
#include "dialogs/message_windows.h"
#include "proposal/price_sheet_window.h"
#include "proposal/proposal_window.h"
#include "supplier/supplier_window.h"
#include "tables/session.h"
#include "toolkit/application.h"

namespace pregao {

// The session and the windows of the program: the five of the start-up, the price sheet made after
// them, and the window of the proposal's conditions made when first asked for. The session is made
// first, before any window, and each window is handed it by reference; the windows are created once
// each, in any order, and what one must tell another goes through a callback bound when both exist.
struct Windows {
  Session session;
  std::unique_ptr<Tmenuprincipal> menuprincipal;
  std::unique_ptr<TCadastro01> Cadastro01;
  std::unique_ptr<Tcadastro_fornecedor> cadastro_fornecedor;
  std::unique_ptr<TFormPergunta> FormPergunta;
  std::unique_ptr<TFormMensagem> FormMensagem;
  // Made when first asked for (ProposalDataWindow), after the five of the start-up.
  std::unique_ptr<TFormDadosProposta> FormDadosProposta;
  std::unique_ptr<TPlanilhaPrecos> PlanilhaPrecos;

  ~Windows();
};

// Creates the windows in the program's order, each one's creation handler running before the next
// is created: the main window (which becomes the application's main window), the proposal window,
// the supplier window, the question window and the message window, then the price sheet; then binds
// what they tell each other.
void CreateWindows(Application& app, Windows& windows);

// The window of the proposal's conditions, made the first time it is asked for.
TFormDadosProposta& ProposalDataWindow(Application& app, Windows& windows);

}  // namespace pregao
