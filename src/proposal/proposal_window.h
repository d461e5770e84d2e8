#pragma once

// The proposal window TCadastro01.
#include <functional>

#include "tables/proposal_item.h"
#include "tables/session.h"
#include "tables/table.h"
#include "toolkit/application.h"
#include "toolkit/form_model.h"

namespace pregao {

// The proposal window: the supplier completes its proposal item by item over the rows of the
// session's proposal table. The members are named for what they hold; each control keeps the
// old form's name as its own (its name: what tests and screen readers find).
class TCadastro01 : public Form {
 public:
  TCadastro01(Application& app, Session& session);
  ~TCadastro01() override;

  DataLink& Dataproposta;
  Table& IBProposta;

  Picture& Banner;
  Label& Titulo;

  Panel& BarraNavegacao;
  Button& PrimeiroBtn;  // first
  Button& AnteriorBtn;  // prior
  Button& ProximoBtn;   // next
  Button& UltimoBtn;    // last
  Button& AlteraBtn;    // edit
  // Beside them, the price sheet.
  Button& PlanilhaBtn;

  PageControl& Paginas;  // its one page, "Pr&incipal"
  Label& LabelNumPregao;
  EditBox& NumPregaoEdit;
  Label& LabelItem;
  EditBox& ItemEdit;
  Label& LabelDescricao;
  EditBox& DescricaoEdit;
  Label& LabelMarca;
  EditBox& MarcaEdit;
  Label& LabelUnidade;
  EditBox& UnidadeEdit;
  Label& LabelStatus;
  ComboBox& StatusBox;
  Label& LabelQuantidade;
  EditBox& QuantidadeEdit;
  Label& LabelPrecoUnitario;
  EditBox& PrecoUnitarioEdit;
  Label& LabelPrecoTotal;
  EditBox& PrecoTotalEdit;

  Panel& BarraBotoes;
  Button& OkBtn;
  Button& CancelaBtn;
  Button& FechaBtn;

  Panel& BarraMensagem;

  // Told on every close (the main window shows and focuses its export button). May be empty.
  std::function<void()> whenClosed;
  // Shows the price sheet on the current row (bound at start-up). May be empty.
  std::function<void()> showPriceSheet;

  // The two statuses of a bid, the entries of the status box.
  static constexpr const char* kCotou = kStatusCotou.data();
  static constexpr const char* kNaoCotou = kStatusNaoCotou.data();

  // The message bar shows a single blank for the window's whole life.
  void FormCreate() { BarraMensagem.caption = " "; }
  void PrimeiroBtnClick() { IBProposta.First(); }
  void AnteriorBtnClick() { IBProposta.Prior(); }
  void ProximoBtnClick() { IBProposta.Next(); }
  void UltimoBtnClick() { IBProposta.Last(); }
  // Starts editing the current row; on an empty table a new row is opened.
  void AlteraBtnClick() { IBProposta.Edit(); }
  // Opens the price sheet on the current row; on a closed table it fails as the navigation
  // buttons do.
  void PlanilhaBtnClick();
  // Checks status, quantity, unit price and total price, in that order, on the boxes' texts;
  // the first that fails is reported and its box takes the focus, the row still being edited.
  // With all four present the row is posted (the changed boxes write their fields first).
  void OkBtnClick();
  void CancelaBtnClick() { IBProposta.Cancel(); }
  void FechaBtnClick() { Close(); }
  // Enter acts as Tab; Esc closes the window whatever the table's state.
  void FormKeyPress(char& key);
  // On every close: the main window hears of it. A pending edit stays pending.
  void FormClose();
  // The buttons follow IBProposta's state, whether the window shows or not: while a row is being
  // edited only OK and Cancelar, otherwise the others.
  void DatapropostaStateChange();

 private:
  void Refuse(const char* message, EditBox& box);
};

}  // namespace pregao
