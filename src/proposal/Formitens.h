#pragma once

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

  // The message bar shows a single blank for the window's whole life.
  void FormCreate() { BarraMensagem.caption = " "; }
  void dxButton1Click() { IBProposta.First(); }
  void dxButton2Click() { IBProposta.Prior(); }
  void dxButton3Click() { IBProposta.Next(); }
  void dxButton4Click() { IBProposta.Last(); }
  // Starts editing the current row; on an empty table a new row is opened.
  void dxButton6Click() { IBProposta.Edit(); }
  void CancelaBtnClick() { IBProposta.Cancel(); }
  void FechaBtnClick() { Close(); }
  // Enter acts as Tab; Esc closes the window whatever the table's state.
  void FormKeyPress(char& key);
};

}  // namespace pregao
