#pragma once

// The main window Tmenuprincipal.
#include <functional>
#include <string>

#include "app/proposal_pdf.h"
#include "document/proposal_document.h"
#include "tables/session.h"
#include "tables/table.h"
#include "toolkit/application.h"
#include "toolkit/desktop.h"
#include "toolkit/form_model.h"

namespace pregao {

// The main window: the import, the choice of a pregão, and the road through the supplier and
// proposal windows, over the session's tables. The members are named for what they hold; each
// control keeps the old form's name as its own (what tests and screen readers find).
class Tmenuprincipal : public Form {
 public:
  static constexpr int DesignWidth = 800;
  static constexpr int DesignHeight = 600;

  Tmenuprincipal(Application& app, Session& session);
  ~Tmenuprincipal() override;

  // The road's next windows, shown modally once a pregão is chosen: the supplier window, then the
  // proposal window. Bound at start-up.
  std::function<void()> showSupplierWindow;
  std::function<void()> showProposalWindow;

  // Told when an import has read what it reads, or stopped on a failure: the tables hold its rows.
  std::function<void()> OnImported;
  // Told when the run ends normally (the window closes), once the tables are closed.
  std::function<void()> OnEnded;
  // Told when an export has its three files on the device, right before its notice "Pregão
  // Transferido.", and right after the notice (the price history records the export meanwhile);
  // bound at start-up.
  std::function<void()> OnReturnFilesWritten;
  std::function<void()> OnExported;

  Table& IBpregao;
  Table& IBProposta;
  DataLink& Datapregao;
  DataLink& Dataproposta;
  FileDialog OpenDialog1;
  FileDialog SaveDialog1;

  Picture& Image1;
  Label& Label10;
  EditBox& ArquivoEdit;
  Button& ImportarBtn;
  Button& BuscarPregaoBtn;
  EditBox& NumeroPregaoEdit;
  Button& PrimeiroBtn;
  Button& AnteriorBtn;
  Button& ProximoBtn;
  Button& UltimoBtn;
  Grid& DBGrid1;
  EditBox& edcnpj;
  Button& CopiarArquivosBtn;
  Button& SairBtn;
  StatusBar& StatusBar1;
  // "Proposta em PDF", shown with the export button, in the free space above it; it follows the
  // export button in the tab order.
  Button& PropostaPdfBtn;
  FileDialog SaveDialogPdf;
  // Asks for the proposal's conditions (the window "Dados da Proposta"); bound at start-up.
  std::function<bool(ProposalConditions&)> askProposalData;
  // "Minha Empresa", in the free space right of the number box, out of the tab order (Alt+E);
  // opens the window of the company's data, bound at start-up.
  Button& MinhaEmpresaBtn;
  std::function<void()> showCompanyWindow;
  // "Histórico de Preços", in the free space left of "Minha Empresa", out of the tab order
  // (Alt+H); opens the window of the price history, bound at start-up.
  Button& HistoricoBtn;
  std::function<void()> showHistoryWindow;
  // "Sessão do Pregão", in the free space left of the navigation buttons, out of the tab order
  // (Alt+G); opens the window of the session's bids, bound at start-up.
  Button& SessaoBtn;
  std::function<void()> showSessionWindow;
  // "Documentos", in the free space left of "Minha Empresa", out of the tab order (Alt+O); opens
  // the window of the envelope's documents, bound at start-up.
  Button& DocumentosBtn;
  std::function<void()> showDocumentsWindow;

  // Handlers.
  void FormCreate();
  void FormShow();
  void FormKeyPress(char& key);
  void FormClose();
  void BuscarPregaoBtnClick();
  void NumeroPregaoEditChange();
  void NumeroPregaoEditExit();
  void NumeroPregaoEditKeyPress(char& key);
  void DBGrid1DblClick();
  void PrimeiroBtnClick() { IBpregao.First(); }
  void AnteriorBtnClick() { IBpregao.Prior(); }
  void ProximoBtnClick() { IBpregao.Next(); }
  void UltimoBtnClick() { IBpregao.Last(); }
  void SairBtnClick() { Close(); }
  void ImportarBtnClick();
  void CopiarArquivosBtnClick();
  void PropostaPdfBtnClick();
  // The export button (with "Proposta em PDF") shown, and the export button focused (told when the
  // proposal window closes).
  void ShowExportButton();

  // The proportional shrink for a screen narrower than the design: every control's place and
  // size, every font of its own, the window's font and client size are multiplied by num / den.
  // The client area then grows where it must to hold every control placed on it.
  void ScaleBy(int num, int den);

 private:
  Session& session_;
  // What this run's last export wrote, for the proposal to name.
  WrittenReturnFiles returnFiles_;
};

}  // namespace pregao
