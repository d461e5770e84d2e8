#pragma once

// The window "Sessão do Pregão": the items the proposal quoted for the current pregão in one sheet,
// where the session's floor, best offers, lances and results are typed from the keyboard and kept
// in the database as they are typed; and the readjusted proposal of the items won.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/session_rules.h"
#include "tables/session.h"
#include "toolkit/application.h"
#include "toolkit/form_model.h"
#include "toolkit/sheet.h"

namespace pregao {

// The session's items as a sheet: the proposal's columns read only, the session's typed. A value
// typed is written to the database when the cell is stored; a lance is checked first (refused
// with a message, or asked about below the floor).
class SessionSheet : public SheetData {
 public:
  enum Col {
    kItem,
    kCode,
    kDescription,
    kQuantity,
    kProposal,
    kFloor,
    kBest,
    kLarger,
    kLance,
    kDistance,
    kResult,
    kFinal,
    kColumnCount
  };

  explicit SessionSheet(Application& app);

  // The items shown, and whether the supplier is a micro or small enterprise; null for none.
  SessionBook* book = nullptr;
  bool microempresa = false;
  SessionSettings settings;
  // Asks the user a yes-or-no question (the question window); true for yes.
  std::function<bool(const std::string&)> ask;

  const std::vector<SheetColumn>& Columns() const override { return columns_; }
  std::size_t RowCount() const override;
  std::string CellText(std::size_t row, int column) const override;
  std::string EditText(std::size_t row, int column) const override;
  bool StoreCell(std::size_t row, int column, std::string_view text) override;
  void Paste(std::size_t row, int column, std::string_view text, bool spellable) override;
  // What is typed at a session is kept as typed: nothing is taken back.
  void Undo() override {}
  // The best offer (and whose it is) goes on to the lance, a lance back to the best offer (the
  // others answer it);
  // a result that ends the item goes on to the next item's best offer; the rest go down.
  std::pair<std::size_t, int> EnterTarget(std::size_t row, int column) const override;

 private:
  Application& app_;
  std::vector<SheetColumn> columns_;
};

class TFormSessaoPregao : public Form {
 public:
  TFormSessaoPregao(Application& app, Session& session);

  Session& session;
  SessionSheet Itens;

  Label& Titulo;
  Sheet& Planilha;
  Label& Situacao;
  Label& Ajuda;
  Label& LabelMargem;
  EditBox& EdMargem;
  Label& LabelMinutos;
  EditBox& EdMinutos;
  CheckBox& CkTruncar;
  Button& DeclineiBtn;
  Button& ReadequadaBtn;
  Button& FechaBtn;
  FileDialog SaveReadequada;

  // The database the session is kept in; the current pregão's number (the main window's box);
  // the moment now; the question window.
  Database* database = nullptr;
  std::function<std::string()> pregaoNumber;
  SessionBook::Clock clock;
  std::function<bool(const std::string&)> ask;

  // Opens the window on the current pregão's items quoted, with what was kept of them, on the
  // first item still in dispute. Without a pregão found or an item quoted it says so instead.
  void Open();

  // Marks the current item "declinado" and goes on to the next item.
  void DeclineiBtnClick();
  // The readjusted proposal of the items won, saved as a PDF where the user chooses.
  void ReadequadaBtnClick();
  void FechaBtnClick();
  void FormClose();
  void PlanilhaExit();
  // The margin and the minutes checked when they are left (a wrong one is said and keeps the
  // focus) and kept in the user's settings.
  void EdMargemExit();
  void EdMinutosExit();
  void CkTruncarClick();
  // The current item's situation under the sheet.
  void ShowSituation();

  SessionBook* Book() { return book_.get(); }

 private:
  std::unique_ptr<SessionBook> book_;
};

// The margin and the minutes of the empate ficto, and the readjusted totals' truncation, as kept in
// the user's settings (the defaults when none was kept or the kept text is not such a number).
SessionSettings KeptSessionSettings(Desktop& desktop);

}  // namespace pregao
