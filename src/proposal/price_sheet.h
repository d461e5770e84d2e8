#pragma once

// PriceSheet: the rows of the proposal table as a sheet of prices. Every change it makes goes
// through the table's own edit and post, row by row, so the conversions and the recovery journal
// see it like any other; a paste, the totals, an import and the previous prices are each one step
// that Undo takes back. Beside the proposal's columns, the last price the history knows of each
// row's item, read once when the sheet is shown.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "proposal/price_file.h"
#include "store/price_history.h"
#include "tables/table.h"
#include "toolkit/application.h"
#include "toolkit/sheet.h"

namespace pregao {

class PriceSheet : public SheetData {
 public:
  // The sheet's columns, in their order.
  enum Col {
    kPregao,
    kItem,
    kCode,
    kDescription,
    kUnit,
    kQuantity,
    kBrand,
    kStatus,
    kUnitPrice,
    kTotalPrice,
    kLastPrice,  // read-only: the last unit price the history knows of the item
    kColumnCount
  };

  // IBpregao gives each row's pregão its municipality, as the history keeps it.
  PriceSheet(Application& app, Table& IBProposta, const Table& IBpregao);

  // --- SheetData ---------------------------------------------------------------------------
  const std::vector<SheetColumn>& Columns() const override { return columns_; }
  std::size_t RowCount() const override;
  std::string CellText(std::size_t row, int column) const override;
  std::string EditText(std::size_t row, int column) const override;
  bool StoreCell(std::size_t row, int column, std::string_view text) override;
  // A row quoted ("COTOU") but incomplete: the points to check that the proposal's review finds
  // in it (a price missing or a total of 0, a total that is not quantity x unit price, no
  // brand).
  std::string RowNote(std::size_t row) const override;
  // The last price's date, municipality and pregão.
  std::string CellNote(std::size_t row, int column) const override;
  void Paste(std::size_t row, int column, std::string_view text, bool spellable) override;
  void Undo() override;

  // Every row with a quantity and a unit price gets the total quantity x unit price, rounded to
  // the centavo (LineTotal); rows without a unit price are left alone. One step.
  void CalcularTotais();
  // Fills the rows of the pregão of the row given whose item code matches a line of the list,
  // then says how many rows were filled and which codes were not found. A list with an error
  // changes nothing and says so. One step.
  void ImportPrices(const PriceList& list, std::size_t currentRow);
  // "Último Preço": the last price the history knows of each row's item, read in one call (none
  // without a database). A failure to read it leaves the column empty and goes on to the caller.
  void ReadLastPrices(Database* db);
  // "Preços Anteriores": every row without a unit price (none or 0) that is not "NÃO COTOU" takes
  // the brand and the unit price of the bid the history gives it (PreviousPrices), then a summary
  // says how many rows were filled and from which pregões. One step.
  void PrecosAnteriores(Database& db);

  // Whether a step can be taken back; the steps are forgotten (a new showing of the sheet).
  bool CanUndo() const { return !steps_.empty(); }
  void ForgetSteps() { steps_.clear(); }

  // A field's value as the sheet changes it: none, a number, a text, or a typed text that the
  // field converts itself (Table::SetText). Unlike the tables' values (NewValue, FieldValue),
  // which view texts owned elsewhere, it owns its text: an undo step keeps it after the row has
  // changed, and a typed text is written even where the field already holds it.
  struct Value {
    enum class Kind : unsigned char { Null, Number, Text, Typed } kind = Kind::Null;
    double number = 0;
    std::string text;
    bool operator==(const Value&) const = default;
    static Value Number(double v) { return {Kind::Number, v, {}}; }
    static Value Text(std::string t) { return {Kind::Text, 0, std::move(t)}; }
  };
  struct Change {
    std::size_t row = 0;
    int field = 0;
    Value value;
  };

 private:
  int FieldOf(int column) const { return fields_[static_cast<std::size_t>(column)]; }
  Value ValueAt(std::size_t row, int field) const;
  // What a cell's text gives its field, read as a paste reads it; nullopt when it is not such
  // a value.
  std::optional<Value> PastedValue(int column, std::string_view text) const;
  // Writes the values, one edit and post a row (changes in order of rows); values that the field
  // already holds are skipped. Answers the old values of what changed, for Undo. An error leaves
  // every row as it was and goes on.
  std::vector<Change> Apply(const std::vector<Change>& changes);
  void PushStep(std::vector<Change> undo);
  // Each row as the history is asked about it: its code, description and unit, and its pregão's
  // municipality.
  std::vector<ItemAsked> ItemsAsked() const;

  // What "Último Preço" shows of a row.
  struct LastPrice {
    double unitPrice = 0;
    Date pregaoDate;
    std::string municipality;
    std::string pregao;
  };

  Application& app_;
  Table& table_;
  const Table& pregoes_;
  std::vector<std::optional<LastPrice>> lastPrices_;
  std::vector<SheetColumn> columns_;
  std::vector<int> fields_;
  std::vector<std::vector<Change>> steps_;
};

}  // namespace pregao
