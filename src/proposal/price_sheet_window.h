#pragma once

// The price sheet's window TPlanilhaPrecos: every row of the proposal table in one sheet, with
// the totals, the prices brought from a file and the prices of earlier pregões.
#include <cstddef>
#include <functional>
#include <string>

#include "proposal/price_sheet.h"
#include "tables/session.h"
#include "toolkit/application.h"
#include "toolkit/form_model.h"
#include "toolkit/sheet.h"

namespace pregao {

class TPlanilhaPrecos : public Form {
 public:
  TPlanilhaPrecos(Application& app, Session& session);
  ~TPlanilhaPrecos() override;

  Table& IBProposta;
  PriceSheet Precos;

  Sheet& Planilha;
  Label& Ajuda;
  Button& CalcularBtn;
  Button& ImportarBtn;
  Button& FechaBtn;
  // "Preços Anteriores", after the other buttons in the tab order.
  Button& AnterioresBtn;

  // The database the history is kept in, asked for each time it is used; null, with why, when
  // there is none this run. Bound at start-up.
  std::function<Database*(std::string& why)> keptData;

  // The file dialog of "Importar Preços"; it keeps the name last chosen.
  FileDialog OpenPrecos;

  // Shows the sheet modally on the row given, on its first editable column, with the last prices
  // the history knows; when it closes the table's cursor is on the row that was current in the
  // sheet.
  void ShowOn(std::size_t row);

  // Each stores the edit under way first (an access key does not leave the sheet); a refused one
  // stops it.
  void CalcularBtnClick();
  void ImportarBtnClick();
  void AnterioresBtnClick();
  // The edit under way is stored first; a refused one keeps the window open.
  void FechaBtnClick();
  void FormClose();
  // Leaving the sheet stores the edit under way; a refused one keeps the focus there.
  void PlanilhaExit();
};

}  // namespace pregao
