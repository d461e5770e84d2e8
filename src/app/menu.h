#pragma once

// The main window Tmenuprincipal, which owns IBpregao and IBProposta.
#include <functional>
#include <string>

#include "tables/table.h"
#include "toolkit/application.h"
#include "toolkit/desktop.h"
#include "toolkit/form.h"

namespace pregao {

class Tcadastro_fornecedor;
class TCadastro01;

// The main window: the import, the choice of a pregão, and the road through the supplier and
// proposal windows. It owns IBpregao and IBProposta.
class Tmenuprincipal : public Form {
 public:
  static constexpr int DesignWidth = 800;
  static constexpr int DesignHeight = 600;

  explicit Tmenuprincipal(Application& app);
  ~Tmenuprincipal() override;

  // The other windows, known once they exist (they are created after this one).
  Tcadastro_fornecedor* cadastro_fornecedor = nullptr;
  TCadastro01* Cadastro01 = nullptr;

  // Told when an import has read what it reads, or stopped on a failure: the tables hold its rows.
  std::function<void()> OnImported;
  // Told when the run ends normally (the window closes), once the tables are closed.
  std::function<void()> OnEnded;

  Table IBpregao;
  Table IBProposta;
  DataLink Datapregao;
  DataLink Dataproposta;
  FileDialog OpenDialog1;
  FileDialog SaveDialog1;

  Picture& Image1;
  Label& Label10;
  EditBox& arqvorda;
  Button& Button1;
  Button& dxButton2;
  EditBox& numpreg;
  Button& dxButton1;
  Button& dxButton9;
  Button& dxButton10;
  Button& dxButton11;
  Grid& DBGrid1;
  EditBox& edcnpj;
  Button& JvXPButton1;
  Button& dxButton3;
  StatusBar& StatusBar1;

  // Handlers.
  void FormCreate();
  void FormShow();
  void FormKeyPress(char& key);
  void FormClose();
  void dxButton2Click();
  void numpregChange();
  void numpregExit();
  void numpregKeyPress(char& key);
  void DBGrid1DblClick();
  void dxButton1Click() { IBpregao.First(); }
  void dxButton9Click() { IBpregao.Prior(); }
  void dxButton10Click() { IBpregao.Next(); }
  void dxButton11Click() { IBpregao.Last(); }
  void dxButton3Click() { Close(); }
  void Button1Click();
  // The proposal window's buttons follow IBProposta's state, whether that window shows or not.
  void DatapropostaStateChange();
  // The export, in export.cpp.
  void JvXPButton1Click();

  // The proportional shrink for a screen narrower than the design: every control's place and
  // size, every font of its own, the window's font and client size are multiplied by num / den.
  // The client area then grows where it must to hold every control placed on it.
  void ScaleBy(int num, int den);
};

}  // namespace pregao
