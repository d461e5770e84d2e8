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
// session's proposal table.
class TCadastro01 : public Form {
 public:
  TCadastro01(Application& app, Session& session);
  ~TCadastro01() override;

  DataLink& Dataproposta;
  Table& IBProposta;

  Picture& Banner;
  Label& Titulo;

  Panel& BarraNavegacao;
  Button& dxButton1;  // first
  Button& dxButton2;  // prior
  Button& dxButton3;  // next
  Button& dxButton4;  // last
  Button& dxButton6;  // edit
  // Beside them, the price sheet.
  Button& PlanilhaBtn;

  PageControl& Paginas;  // its one page, "Pr&incipal"
  Label& LabelNumPregao;
  EditBox& DBEdit2;
  Label& LabelItem;
  EditBox& EDCADCLICODIGO;
  Label& LabelDescricao;
  EditBox& EDCADCLIFANTASIA;
  Label& LabelMarca;
  EditBox& DBEdit3;
  Label& LabelUnidade;
  EditBox& EDCADCLIENDE;
  Label& LabelStatus;
  ComboBox& DBComboBox1;
  Label& LabelQuantidade;
  EditBox& DBEdit5;
  Label& LabelPrecoUnitario;
  EditBox& EDCADCLICIDADE;
  Label& LabelPrecoTotal;
  EditBox& DBEdit6;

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
  void dxButton1Click() { IBProposta.First(); }
  void dxButton2Click() { IBProposta.Prior(); }
  void dxButton3Click() { IBProposta.Next(); }
  void dxButton4Click() { IBProposta.Last(); }
  // Starts editing the current row; on an empty table a new row is opened.
  void dxButton6Click() { IBProposta.Edit(); }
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
