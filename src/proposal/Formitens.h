#pragma once

// The proposal window TCadastro01.
#include "tables/table.h"
#include "toolkit/application.h"
#include "toolkit/form.h"

namespace pregao {

// The proposal window: the supplier completes its proposal item by item over the rows of the
// proposal table, which it reaches through the main window's link.
class TCadastro01 : public Form {
 public:
  TCadastro01(Application& app, DataLink& link);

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

  // The main window's export button, which the closing step shows and focuses. The main window
  // is created first and stands above this one: CreateWindows binds it once both exist.
  Button* JvXPButton1 = nullptr;

  // The two statuses of a bid, the entries of the status box.
  static constexpr const char* kCotou = "COTOU";
  static constexpr const char* kNaoCotou = "N\xC3O COTOU";

  // The message bar shows a single blank for the window's whole life.
  void FormCreate() { BarraMensagem.caption = " "; }
  void dxButton1Click() { IBProposta.First(); }
  void dxButton2Click() { IBProposta.Prior(); }
  void dxButton3Click() { IBProposta.Next(); }
  void dxButton4Click() { IBProposta.Last(); }
  // Starts editing the current row; on an empty table a new row is opened.
  void dxButton6Click() { IBProposta.Edit(); }
  // Checks status, quantity, unit price and total price, in that order, on the boxes' texts;
  // the first that fails is reported and its box takes the focus, the row still being edited.
  // With all four present the row is posted (the changed boxes write their fields first).
  void OkBtnClick();
  void CancelaBtnClick() { IBProposta.Cancel(); }
  void FechaBtnClick() { Close(); }
  // Enter acts as Tab; Esc closes the window whatever the table's state.
  void FormKeyPress(char& key);
  // On every close: the main window's export button is shown and takes the focus. A pending
  // edit stays pending.
  void FormClose();

 private:
  void Refuse(const char* message, EditBox& box);
};

}  // namespace pregao
