#pragma once

// The program's windows with the session they share, their creation in order and their end.
#include <memory>
#include <string>
#include <string_view>

#include "app/company_window.h"
#include "app/documents_window.h"
#include "app/export_handler.h"
#include "app/main_window.h"
#include "app/price_history_window.h"
#include "app/proposal_data_window.h"
#include "app/session_window.h"
#include "dialogs/message_windows.h"
#include "proposal/price_sheet_window.h"
#include "proposal/proposal_window.h"
#include "store/database.h"
#include "supplier/supplier_window.h"
#include "tables/session.h"
#include "toolkit/application.h"

namespace pregao {

// The session and the windows of the program: the five of the start-up, the price sheet made after
// them, and the window of the proposal's conditions made when first asked for. The session is made
// first, before any window, and each window is handed it by reference; the windows are created once
// each, in any order, and what one must tell another goes through a callback bound when both exist.
struct Windows {
  // The database of the user's data folder, once opened (OpenKeptData); null when there is none.
  // It outlives the windows.
  std::unique_ptr<Database> database;
  // The folder it lives in (UTF-8), where a copy restored takes its place.
  std::string dataFolder;
  // The price history's writing of each export, through a connection of its own; it ends before
  // the database does.
  HistoryRecording historyRecording;
  Session session;
  std::unique_ptr<Tmenuprincipal> menuprincipal;
  std::unique_ptr<TCadastro01> Cadastro01;
  std::unique_ptr<Tcadastro_fornecedor> cadastro_fornecedor;
  std::unique_ptr<TFormPergunta> FormPergunta;
  std::unique_ptr<TFormMensagem> FormMensagem;
  // Made when first asked for (ProposalDataWindow), after the five of the start-up.
  std::unique_ptr<TFormDadosProposta> FormDadosProposta;
  std::unique_ptr<TPlanilhaPrecos> PlanilhaPrecos;
  // "Minha Empresa", made when first asked for.
  std::unique_ptr<TFormMinhaEmpresa> FormMinhaEmpresa;
  // "Histórico de Preços", made when first asked for.
  std::unique_ptr<TFormHistorico> FormHistorico;
  // "Sessão do Pregão", made when first asked for.
  std::unique_ptr<TFormSessaoPregao> FormSessaoPregao;
  // "Documentos do Pregão" and the editor of its models, made when first asked for.
  std::unique_ptr<TFormDocumentos> FormDocumentos;
  std::unique_ptr<TFormModeloDocumento> FormModeloDocumento;

  ~Windows();
};

// Creates the windows in the program's order, each one's creation handler running before the next
// is created: the main window (which becomes the application's main window), the proposal window,
// the supplier window, the question window and the message window, then the price sheet; then binds
// what they tell each other.
void CreateWindows(Application& app, Windows& windows);

// The window "Minha Empresa", made the first time it is asked for.
TFormMinhaEmpresa& CompanyWindow(Application& app, Windows& windows);

// The window "Histórico de Preços", made the first time it is asked for.
TFormHistorico& HistoryWindow(Application& app, Windows& windows);
// The window "Sessão do Pregão", made the first time it is asked for.
TFormSessaoPregao& SessionWindow(Application& app, Windows& windows);

// Opens the database in the user's data folder for the run; what keeps it from use (or what was
// set aside) is told once in a message box, and the run goes on without it.
void OpenKeptData(Application& app, Windows& windows, const std::string& folder);
// What a window of the kept data says when the database is not open this run.
inline constexpr std::string_view kKeptDataUnavailable =
    "Os dados da empresa n\xE3o est\xE3o dispon\xEDveis: o banco de dados n\xE3o "
    "p\xF4\x64\x65 ser aberto nesta sess\xE3o.";
// The text of that message; empty when the database opened as it was.
std::string KeptDataText(const StoreOpening& opening);
// "Restaurar Cópia": the copy (a file name in UTF-8) takes the place of the database, which is set
// aside; the windows use the new one from then on. Answers what to tell the user: the copy's
// refusal, what kept the new one from use, or what was done.
std::string RestoreKeptData(Windows& windows, const std::string& copy);

// The supplier registered for the pregão whose number is given (the last one posted), as a
// profile: razão social, person type and number, the representative and micro enterprise.
std::optional<CompanyProfile> RegisteredSupplier(Table& suppliers, const std::string& pregaoNumber);

// The window "Documentos do Pregão" with its editor of models, made the first time it is asked for.
TFormDocumentos& DocumentsWindow(Application& app, Windows& windows);

// The pregão of the current row of IBpregao as the papers name it; blank when there is none.
PregaoOnPaper CurrentPregaoOnPaper(const Table& IBpregao);

// The window of the proposal's conditions, made the first time it is asked for.
TFormDadosProposta& ProposalDataWindow(Application& app, Windows& windows);

}  // namespace pregao
