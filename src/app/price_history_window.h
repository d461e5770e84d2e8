#pragma once

// The window "Histórico de Preços": the company's past bids found by words of their description,
// the list saved for a spreadsheet, the history erased, and the whole database saved to a copy or
// restored from one.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "store/price_history.h"
#include "toolkit/application.h"
#include "toolkit/form_model.h"
#include "toolkit/sheet.h"

namespace pregao {

// The bids found, as the window's list shows them: read-only, newest first.
class PastBidList : public SheetData {
 public:
  enum Col {
    kDate,
    kMunicipality,
    kPregao,
    kItem,
    kCode,
    kDescription,
    kUnit,
    kBrand,
    kUnitPrice,
    kStatus,
    kResult,
    kWinningPrice,
    kColumnCount
  };

  explicit PastBidList(Application& app);

  std::vector<PastBid> bids;

  const std::vector<SheetColumn>& Columns() const override { return columns_; }
  std::size_t RowCount() const override { return bids.size(); }
  std::string CellText(std::size_t row, int column) const override;
  std::string EditText(std::size_t row, int column) const override { return CellText(row, column); }
  bool StoreCell(std::size_t, int, std::string_view) override { return false; }
  // The description whole, which its column cuts.
  std::string CellNote(std::size_t row, int column) const override;
  // Nothing changes in the list: a paste or an undo beeps.
  void Paste(std::size_t, int, std::string_view, bool) override;
  void Undo() override;

 private:
  Application& app_;
  std::vector<SheetColumn> columns_;
};

// The bids as a CSV file for a spreadsheet in Brazil: UTF-8 after its byte-order mark, ";" between
// the cells, CR LF after each line, a first line with the list's headings; a cell holding ";", a
// quote or a line break in quotes ("" for a quote inside), a text cell that a spreadsheet would
// take for a formula (beginning with "=", "+", "-" or "@") after a "'"; prices in the Brazilian
// form ("1.234,56") and dates as dd/mm/yyyy.
std::string PastBidsCsv(const std::vector<PastBid>& bids);

// Words typed into "Pesquisar" show, as they are typed, the past bids whose description holds them
// (at most kLimit, newest first) and how many; Enter moves on as in the other windows, Esc or
// "&Fechar" closes the window. "Salvar &CSV" writes the list to a file the user names; "&Apagar
// Histórico" erases the history after a question (the company's data stay); "&Salvar Cópia" and
// "&Restaurar Cópia" save the whole database to a file and put one back in its place.
class TFormHistorico : public Form {
 public:
  static constexpr std::size_t kLimit = 500;

  explicit TFormHistorico(Application& app);

  Label& LabelBusca;
  EditBox& BuscaEdit;
  Label& Quantos;
  Sheet& Lista;
  Button& SalvarCsvBtn;
  Button& ApagarBtn;
  Button& SalvarCopiaBtn;
  Button& RestaurarBtn;
  Button& FechaBtn;

  PastBidList Lances;
  FileDialog SaveCsv;
  FileDialog SaveCopia;
  FileDialog OpenCopia;

  // The database, asked for each time it is used (a copy restored takes the place of the one
  // open); null when there is none this run. Bound at start-up.
  std::function<Database*()> database;
  // Asks a question in the question window: true for "Sim".
  std::function<bool(const std::string& question)> ask;
  // Puts the copy (a file name in UTF-8) in the place of the database, and answers what to tell
  // the user.
  std::function<std::string(const std::string& copy)> restoreCopy;

  // Shows the window modally, the list found anew for the words in the box.
  void Open();

  void FormKeyPress(char& key);
  // The list found for the words in the box, and its count.
  void BuscaEditChange();
  void SalvarCsvBtnClick();
  void ApagarBtnClick();
  void SalvarCopiaBtnClick();
  void RestaurarBtnClick();
  void FechaBtnClick() { Close(); }

 private:
  // The name a file dialog left, or nothing (cancelled, or a name the program cannot use: said).
  bool Chosen(DialogResult result, const FileDialog& dialog);
};

}  // namespace pregao
