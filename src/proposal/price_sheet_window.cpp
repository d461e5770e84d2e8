// The price sheet's window: its controls as declared, and its buttons.
#include "proposal/price_sheet_window.h"

#include "exchange/file_names.h"
#include "proposal/price_file.h"

namespace pregao {

namespace {

// Builds the window around one sheet whose cells come from Precos, and hands each button's work to
// that same object. ShowOn prepares the history prices and the starting cell, then runs the window
// modally. The button handlers first settle the cell being edited, since the totals, the import
// and the earlier prices work on the table's rows and not on text still being typed. On closing,
// the sheet's current row is passed back to the table's cursor.
const Font kButtonFont{"MS Sans Serif", 11, false, colors::Black};

}  // namespace

TPlanilhaPrecos::TPlanilhaPrecos(Application& app, Session& session)
    : Form(app, "TPlanilhaPrecos"),
      IBProposta(session.IBProposta),
      Precos(app, session.IBProposta, session.IBpregao),
      Planilha(Add<Sheet>("Planilha")),
      Ajuda(Add<Label>("Ajuda")),
      CalcularBtn(Add<Button>("CalcularBtn")),
      ImportarBtn(Add<Button>("ImportarBtn")),
      FechaBtn(Add<Button>("FechaBtn")),
      AnterioresBtn(Add<Button>("AnterioresBtn")) {
  caption = "Planilha de Pre\xE7os";
  border = BorderStyle::Dialog;
  frameWidth = 6;
  frameHeight = 25;
  position = FormPosition::ScreenCenter;
  clientWidth = 960;
  clientHeight = 560;
  alwaysOnTop = true;
  color = colors::BtnFace;
  font = Font{"MS Sans Serif", 11, false, colors::Black};

  Planilha.SetBounds(8, 8, 944, 486);
  Planilha.data = &Precos;
  Planilha.titleFont = Font{"MS Sans Serif", 11, true, colors::Black};
  Planilha.accessibleName = "Planilha de Pre\xE7os";
  Planilha.tabOrder = 0;

  Ajuda.caption =
      "Enter grava e desce, Tab vai \xE0 direita, Esc desfaz a c\xE9lula, F2 edita, Alt+Seta "
      "abaixo lista o status, Ctrl+V cola da planilha, Ctrl+Z desfaz.";
  Ajuda.SetBounds(8, 500, 944, 14);

  // The buttons sit 8 apart: 8 + 130 + 8 gives 146 for the next, and 146 + 130 + 8 gives 284.
  // Fechar ends at 852 + 100 = 952, level with the sheet's right edge (8 + 944).
  CalcularBtn.Declare(8, 522, 130, 28, "&Calcular Totais", PictureId::None, kButtonFont);
  CalcularBtn.hint = "Pre\xE7o Total = Quantidade x Pre\xE7o Unit\xE1rio, arredondado ao centavo";
  CalcularBtn.showHint = true;
  CalcularBtn.tabOrder = 1;
  ImportarBtn.Declare(146, 522, 130, 28, "&Importar Pre\xE7os", PictureId::None, kButtonFont);
  ImportarBtn.hint = "Pre\xE7os de uma planilha CSV ou de uma proposta anterior (" +
                     std::string(ReturnNamePrefix(ReturnFormat::Proposta)) + ")";
  ImportarBtn.showHint = true;
  ImportarBtn.tabOrder = 2;
  FechaBtn.Declare(852, 522, 100, 28, "&Fechar", PictureId::None, kButtonFont);
  FechaBtn.hint = "Fecha a Janela";
  FechaBtn.isCancel = true;  // Esc outside a cell's edit
  FechaBtn.tabOrder = 3;
  AnterioresBtn.Declare(284, 522, 140, 28, "Pre\xE7os &Anteriores", PictureId::None, kButtonFont);
  // The e is written \x65 because a hex escape takes in every hex digit after it: \xF5 followed by
  // a plain e would be read as one longer number.
  AnterioresBtn.hint =
      "Marca e pre\xE7o unit\xE1rio das linhas sem pre\xE7o, dos preg\xF5\x65s anteriores do "
      "hist\xF3rico";
  AnterioresBtn.showHint = true;
  AnterioresBtn.tabOrder = 4;

  OpenPrecos.title = "Importar Pre\xE7os";
  OpenPrecos.filterName = "Planilhas e propostas";
  OpenPrecos.filterMask =
      "*.csv *.txt " + std::string(ReturnNamePrefix(ReturnFormat::Proposta)) + "*";

  CalcularBtn.OnClick = [this] { CalcularBtnClick(); };
  ImportarBtn.OnClick = [this] { ImportarBtnClick(); };
  AnterioresBtn.OnClick = [this] { AnterioresBtnClick(); };
  FechaBtn.OnClick = [this] { FechaBtnClick(); };
  Planilha.OnExit = [this] { PlanilhaExit(); };
  OnClose = [this] { FormClose(); };
  // The sheet has the focus whenever the window opens.
  OnShow = [this] {
    if (ShownBefore() && Planilha.CanFocus()) Planilha.SetFocus();
  };
}

TPlanilhaPrecos::~TPlanilhaPrecos() = default;

// Undo steps name rows by index, so they are dropped before the table is shown again. Without a
// database the sheet still opens; why is not shown here, unlike in AnterioresBtnClick.
void TPlanilhaPrecos::ShowOn(std::size_t row) {
  Precos.ForgetSteps();
  Planilha.CancelEdit();
  Planilha.SetCell(row, PriceSheet::kBrand);
  std::string why;
  Database* db = keptData ? keptData(why) : nullptr;
  try {
    Precos.ReadLastPrices(db);
  } catch (const StoreError& e) {
    App().ShowError(e.what());  // the sheet opens all the same, without the last prices
  }
  ShowModal();
}

void TPlanilhaPrecos::CalcularBtnClick() {
  if (Planilha.EndEdit()) Precos.CalcularTotais();
}

void TPlanilhaPrecos::ImportarBtnClick() {
  if (!Planilha.EndEdit()) return;
  switch (App().GetDesktop().RunOpenDialog(OpenPrecos)) {
    case DialogResult::Cancelled:
      return;
    case DialogResult::Unspellable:
      App().MessageBox("O programa n\xE3o pode abrir um arquivo com esse nome: " +
                       OpenPrecos.unspellableName);
      return;
    case DialogResult::Chosen:
      break;
  }
  // The current row chooses the pregão whose rows are filled.
  Precos.ImportPrices(ReadPriceFile(OpenPrecos.fileName), Planilha.Row());
}

void TPlanilhaPrecos::AnterioresBtnClick() {
  if (!Planilha.EndEdit()) return;
  std::string why;
  Database* db = keptData ? keptData(why) : nullptr;
  if (db == nullptr) {
    App().MessageBox(why);
    return;
  }
  Precos.PrecosAnteriores(*db);
}

void TPlanilhaPrecos::FechaBtnClick() {
  if (Planilha.EndEdit()) Close();
}

void TPlanilhaPrecos::PlanilhaExit() {
  if (!Planilha.EndEdit()) Planilha.SetFocus();
}

// FechaBtnClick has already stored its edit; closing by another way discards one still open. An
// inactive table or an empty sheet has no row to move to.
void TPlanilhaPrecos::FormClose() {
  Planilha.CancelEdit();
  if (IBProposta.Active() && Planilha.RowCount() > 0) IBProposta.MoveTo(Planilha.Row());
}

}  // namespace pregao
