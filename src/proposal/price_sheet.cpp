// The price sheet over the proposal table: its columns, a cell stored, a block pasted, the
// totals, prices brought from a file or from the history, and each of them taken back; the last
// price of each item.
#include "proposal/price_sheet.h"

#include <algorithm>
#include <unordered_map>

#include "common/cp1252.h"
#include "common/trim.h"
#include "proposal/pasted_block.h"
#include "regional/decimal.h"
#include "regional/regional.h"
#include "regional/run_time_errors.h"
#include "tables/definitions.h"
#include "tables/item_review.h"
#include "tables/proposal_item.h"

namespace pregao {

namespace {

// How many steps Undo can take back.
constexpr std::size_t kMaxSteps = 100;
// How many bad cells, and codes not found, a message lists.
constexpr std::size_t kListedCells = 5;
// Also bounds how many source pregões the message of PrecosAnteriores names.
constexpr std::size_t kListedCodes = 20;

// A number with its noun for a message: `one` goes with exactly 1 and `many` with the rest, 0
// included.
std::string Count(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A cell's text as a message lists it: its tabs and line breaks as blanks.
std::string OnOneLine(std::string text) {
  // The text came in by value, so the caller's cell keeps its line breaks. A CR LF pair turns into
  // two blanks.
  for (char& c : text) {
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

}  // namespace

// Builds columns_ and fields_ side by side: entry n of one describes the same column as entry n of
// the other. The order of the calls below must therefore match the column constants (kBrand,
// kStatus and the others), which are used as indexes into columns_.
PriceSheet::PriceSheet(Application& app, Table& IBProposta, const Table& IBpregao)
    : app_(app), table_(IBProposta), pregoes_(IBpregao) {
  const auto column = [this](const char* title, const char* field, int width, bool editable) {
    SheetColumn c;
    c.title = title;
    c.width = width;
    c.editable = editable;
    const int index = table_.FieldIndex(field);
    // The index is used at once to look into the table's fields, so each field named below has to
    // exist in the proposal table.
    c.number = table_.Fields()[static_cast<std::size_t>(index)].kind == FieldKind::Float;
    columns_.push_back(std::move(c));
    fields_.push_back(index);
  };
  // The widths fit the window's sheet side by side, with the row numbers and a scroll bar.
  column("N\xBA Preg\xE3o", PropostaField::NUM_PREGAO, 72, false);
  column("Item", PropostaField::Nitem, 40, false);
  column(
      "C\xF3"
      "digo",
      PropostaField::CODITEM, 56, false);
  column("Descri\xE7\xE3o", PropostaField::DESCRICAO, 186, false);
  column("Unid.", PropostaField::UNIDADE, 44, false);
  column("Quantidade", PropostaField::QTD, 80, false);
  column("Marca", PropostaField::MARCA, 130, true);
  column("Status", PropostaField::STATUS, 84, true);
  column("Pre\xE7o Unit\xE1rio", PropostaField::PR_UNITA, 100, true);
  column("Pre\xE7o Total", PropostaField::PR_TOTAL, 100, true);
  // At the right of the proposal's columns, past the window's width (the sheet scrolls to it): no
  // field of the table, the history's.
  SheetColumn last;
  last.title = "\xDAltimo Pre\xE7o";
  last.width = 92;
  last.number = true;
  columns_.push_back(std::move(last));
  // Keeps fields_ as long as columns_. The -1 is no usable index, so code that reaches a column's
  // field has to deal with kLastPrice first, as CellText and EditText do.
  fields_.push_back(-1);
  // As the proposal window's boxes: text in capitals, the brand up to its field's size, the
  // status from its list, the prices by the keys a number takes.
  for (const int c : {kBrand, kStatus}) columns_[static_cast<std::size_t>(c)].upperCase = true;
  columns_[kBrand].maxLength = static_cast<int>(kBrandSize);
  columns_[kStatus].maxLength = static_cast<int>(kStatusSize);
  // The same two constants that RowNote and PrecosAnteriores compare a row's status with.
  columns_[kStatus].choices = {std::string(kStatusCotou), std::string(kStatusNaoCotou)};
  for (const int c : {kUnitPrice, kTotalPrice}) {
    // The decimal separator is read from the regional settings once, when the sheet is built. The
    // keys let a minus sign and an exponent be typed; StoreCell turns them down when the cell is
    // stored.
    columns_[static_cast<std::size_t>(c)].keys =
        std::string("0123456789+-Ee") + Regional().decimalSeparator;
  }
}

// A closed table counts as having no rows, so the methods that stop at a count of 0 also stop when
// the table is not open.
std::size_t PriceSheet::RowCount() const {
  return table_.Active() ? table_.RowCount() : 0;
}

// The last price comes from lastPrices_, by row, and borrows the display format of the unit price
// so that the two columns read alike. A row past the end of lastPrices_, or one without a past
// bid, gives an empty text; this is also what shows before ReadLastPrices has run.
std::string PriceSheet::CellText(std::size_t row, int column) const {
  if (column == kLastPrice) {
    if (row >= lastPrices_.size() || !lastPrices_[row]) return {};
    const FieldDef& def = table_.Fields()[static_cast<std::size_t>(FieldOf(kUnitPrice))];
    return FormatFloat(def.displayFormat, lastPrices_[row]->unitPrice);
  }
  return table_.DisplayTextAt(row, FieldOf(column));
}

// Only a last price that exists has a note. The price in it is taken from CellText, so note and
// cell show the same figure.
std::string PriceSheet::CellNote(std::size_t row, int column) const {
  if (column != kLastPrice || row >= lastPrices_.size() || !lastPrices_[row]) return {};
  const LastPrice& last = *lastPrices_[row];
  return "\xDAltimo pre\xE7o: " + CellText(row, column) + " em " + DateToText(last.pregaoDate) +
         ", " + last.municipality + " (preg\xE3o " + last.pregao + ")";
}

std::string PriceSheet::EditText(std::size_t row, int column) const {
  if (column == kLastPrice) return CellText(row, column);
  const int field = FieldOf(column);
  const FieldDef& def = table_.Fields()[static_cast<std::size_t>(field)];
  if (def.kind != FieldKind::Float || table_.IsNullAt(row, field)) return table_.TextAt(row, field);
  // The display format without its grouping, so that the text reads back as a number.
  std::string plain;
  for (const char c : def.displayFormat) {
    if (c != ',') plain += c;
  }
  return FormatFloat(plain, table_.NumberAt(row, field));
}

// Only a row marked COTOU is reviewed; a row with another status, or with none, gets no note even
// when its fields are incomplete.
std::string PriceSheet::RowNote(std::size_t row) const {
  const ItemFacts item = ItemFactsAt(table_, row);
  if (TrimCell(item.status) != kStatusCotou) return {};
  const ReviewPoints points = ReviewItem(item);
  if (points.Empty()) return {};
  std::string note = "A conferir: ";
  // Empty before the first point and "; " from then on, so the list neither begins nor ends with a
  // separator.
  const char* separator = "";
  for (const ReviewPoint point : points.List()) {
    note += separator;
    note += ReviewPointText(point);
    separator = "; ";
  }
  return note;
}

// The stored value of a field, not its formatted text. Apply uses it both to see whether a change
// would alter anything and to keep the old value for Undo. Null is kept apart from 0 and from an
// empty text, so that undoing a price typed into an empty field empties it again.
PriceSheet::Value PriceSheet::ValueAt(std::size_t row, int field) const {
  if (table_.IsNullAt(row, field)) return {};
  if (table_.Fields()[static_cast<std::size_t>(field)].kind == FieldKind::Float) {
    return Value::Number(table_.NumberAt(row, field));
  }
  return Value::Text(std::string(table_.StringAt(row, field)));
}

// Stores one typed cell as one undo step. False means that nothing was stored: the status was not
// recognised, or the column is not editable. A price that cannot be taken raises an exception
// instead, so callers have two kinds of refusal to handle.
bool PriceSheet::StoreCell(std::size_t row, int column, std::string_view text) {
  Value value;
  if (column == kUnitPrice || column == kTotalPrice) {
    // A typed price goes through the field's own conversion from text, which takes a sign and
    // an exponent: a price has neither, and is refused as the conversion refuses a text.
    if (text.find_first_of("-eE") != std::string_view::npos) {
      const FieldDef& def = table_.Fields()[static_cast<std::size_t>(FieldOf(column))];
      throw ConvertError(QuotedMessage(
          text, "is not a valid floating point value for field '" + def.Label() + "'"));
    }
    // Marked as Typed because the number is not known here: the text is handed to the table's
    // SetText, and Apply cannot compare it with the old value beforehand.
    value.kind = Value::Kind::Typed;
    value.text = std::string(text);
  } else if (column == kStatus) {
    const auto status = ReadStatus(text, StatusText::Beginning);
    if (!status) {
      app_.MessageBox("Informe no Status COTOU ou N\xC3O COTOU.");
      return false;
    }
    // What is stored is the status ReadStatus recognised, not the text as it was typed.
    value = Value::Text(std::string(*status));
  } else if (column == kBrand) {
    value = Value::Text(UpperCase1252(text));
  } else {
    return false;
  }
  // The step is pushed only after Apply returns. If the table refuses the value, the exception
  // passes by PushStep and no step is left for a change that did not happen.
  PushStep(Apply({Change{row, FieldOf(column), std::move(value)}}));
  return true;
}

// The value a pasted cell stands for, without touching the table. nullopt means the cell is
// refused, which makes Paste drop the whole block; an empty price is not refused but gives a null
// value, which clears the field. Prices go through ReadPrice here, as in a CSV file, and not
// through the field's own conversion as in StoreCell.
std::optional<PriceSheet::Value> PriceSheet::PastedValue(int column, std::string_view text) const {
  const std::string_view cell = TrimCell(text);
  switch (column) {
    case kBrand:
      if (!FitsBrand(cell)) return std::nullopt;
      return Value::Text(UpperCase1252(cell));
    case kStatus:
      if (const auto status = ReadStatus(cell, StatusText::Beginning)) {
        return Value::Text(std::string(*status));
      }
      return std::nullopt;
    case kUnitPrice:
    case kTotalPrice:
      if (cell.empty()) return Value{};
      if (const auto number = ReadPrice(cell)) return Value::Number(*number);
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// Pastes a block with its first cell at (row, column), as a whole or not at all: spelling, width
// and each cell's value are checked before Apply is called. Lines beyond the table's last row are
// left out and reported, not refused. The row must exist when the table has rows.
void PriceSheet::Paste(std::size_t row, int column, std::string_view text, bool spellable) {
  if (!spellable) {
    app_.MessageBox(
        "O texto copiado tem caracteres que o programa n\xE3o pode guardar. Nada foi colado.");
    return;
  }
  std::vector<std::vector<std::string>> lines = ReadPastedBlock(text);
  if (lines.empty() || RowCount() == 0) return;
  // Empty cells past the sheet's last column (a tab before the line end) are no column.
  const bool inEditable = column >= kBrand && column <= kTotalPrice;
  // How many columns there are from the starting one to the last editable one. From Status it is
  // 3: status, unit price and total price.
  const std::size_t room = inEditable ? static_cast<std::size_t>(kTotalPrice - column + 1) : 0;
  std::size_t widest = 0;
  for (auto& cells : lines) {
    while (inEditable && cells.size() > room && TrimCell(cells.back()).empty()) cells.pop_back();
    // Measured after the surplus empty cells are dropped, so a block copied with trailing tabs can
    // still fit. Lines may differ in width; the widest decides.
    widest = std::max(widest, cells.size());
  }
  if (!inEditable || widest > room) {
    app_.MessageBox(
        "S\xF3 se cola nas colunas Marca, Status, Pre\xE7o Unit\xE1rio e Pre\xE7o Total: o bloco "
        "copiado tem " +
        Count(widest, "coluna", "colunas") + " e n\xE3o cabe a partir da coluna " +
        columns_[static_cast<std::size_t>(column)].title + ". Nada foi colado.");
    return;
  }
  // The subtraction is unsigned, so it relies on row being below RowCount(). With 10 rows, 5
  // copied lines pasted at row index 8 give 2 used lines, and the other 3 are reported at the end.
  const std::size_t used = std::min(lines.size(), RowCount() - row);
  // Every cell is checked before anything changes.
  std::vector<Change> changes;
  std::string bad;
  std::size_t badCount = 0;
  for (std::size_t l = 0; l < used; ++l) {
    // A line shorter than the widest one yields changes only for its own cells; the remaining
    // columns of that row keep their values.
    for (std::size_t c = 0; c < lines[l].size(); ++c) {
      const int col = column + static_cast<int>(c);
      auto value = PastedValue(col, lines[l][c]);
      if (!value) {
        // The count goes on past the listed cells, so the message can give the full number: with 7
        // bad cells, 5 are listed and the closing line says 2 more.
        if (++badCount <= kListedCells) {
          bad += "\nLinha " + std::to_string(row + l + 1) + ", " +
                 columns_[static_cast<std::size_t>(col)].title + ": \"" + OnOneLine(lines[l][c]) +
                 "\"";
        }
        continue;
      }
      // Changes are added row by row, the order Apply needs to write each row in a single edit.
      changes.push_back(Change{row + l, FieldOf(col), std::move(*value)});
    }
  }
  if (badCount > 0) {
    if (badCount > kListedCells) bad += "\ne mais " + std::to_string(badCount - kListedCells);
    app_.MessageBox(
        "Nada foi colado: " +
        Count(badCount, "c\xE9lula n\xE3o pode ser colada", "c\xE9lulas n\xE3o podem ser coladas") +
        " (os pre\xE7os se escrevem como 1.234,56, sem sinal; o status \xE9 COTOU ou "
        "N\xC3O COTOU; a marca vai numa linha s\xF3, sem \"|\", com at\xE9 255 caracteres)." +
        bad);
    return;
  }
  // The whole block becomes one step, so one Undo takes the paste back.
  PushStep(Apply(changes));
  if (used < lines.size()) {
    app_.MessageBox("A colagem parou na \xFAltima linha: " +
                    Count(lines.size() - used, "linha copiada ficou", "linhas copiadas ficaram") +
                    " de fora.");
  }
}

// Sets the total price of each row from its quantity and unit price. A row where either is null is
// skipped and keeps the total it has, also one typed by hand. The whole run is one undo step.
void PriceSheet::CalcularTotais() {
  const int quantity = FieldOf(kQuantity);
  const int unitPrice = FieldOf(kUnitPrice);
  const int total = FieldOf(kTotalPrice);
  std::vector<Change> changes;
  const std::size_t rows = RowCount();
  for (std::size_t r = 0; r < rows; ++r) {
    if (table_.IsNullAt(r, quantity) || table_.IsNullAt(r, unitPrice)) continue;
    const double value = LineTotal(table_.NumberAt(r, quantity), table_.NumberAt(r, unitPrice));
    changes.push_back(Change{r, total, Value::Number(value)});
  }
  auto undo = Apply(changes);
  // Read before the step is moved away. Each row has at most one change here and Apply leaves out
  // totals that were already right, so the number of undo entries is the number of rows altered.
  const std::size_t changed = undo.size();
  PushStep(std::move(undo));
  app_.MessageBox("Totais calculados: " + Count(changed, "linha alterada.", "linhas alteradas."));
}

// Fills the rows of one pregão, the one of the current row, from a price list. A list with an
// error changes nothing. Lines are matched to rows by code, or by item number and code when the
// line names its item; lines without a match are gathered for the message and do not stop the
// others.
void PriceSheet::ImportPrices(const PriceList& list, std::size_t currentRow) {
  if (!list.error.empty()) {
    app_.MessageBox("Nada foi importado.\n" + list.error);
    return;
  }
  const std::size_t rows = RowCount();
  if (rows == 0) return;
  const int pregaoField = FieldOf(kPregao);
  // A row past the end is taken as the last one; the check above ensures there is one. This is a
  // view and not a copy, so it is used only before Apply writes to the table.
  const std::string_view pregao = table_.StringAt(std::min(currentRow, rows - 1), pregaoField);
  const std::string pregaoKey = MatchingCode(pregao);
  // The rows of this pregão by code, and by item and code (a code may be two items of one
  // pregão, as a quota split in two).
  std::unordered_map<std::string, std::vector<std::size_t>> rowsOfCode;
  std::unordered_map<std::string, std::vector<std::size_t>> rowsOfItem;
  // The length in front keeps item and code from running together. If MatchingCode leaves them as
  // they are, item 1 with code 23 gives "1:123" and item 12 with code 3 gives "2:123"; without the
  // length both would be "123".
  const auto itemKey = [](std::string_view item, std::string_view code) {
    const std::string matching = MatchingCode(item);
    return std::to_string(matching.size()) + ':' + matching + MatchingCode(code);
  };
  for (std::size_t r = 0; r < rows; ++r) {
    if (table_.StringAt(r, pregaoField) != pregao) continue;
    const std::string_view code = table_.StringAt(r, FieldOf(kCode));
    rowsOfCode[MatchingCode(code)].push_back(r);
    rowsOfItem[itemKey(table_.StringAt(r, FieldOf(kItem)), code)].push_back(r);
  }
  std::vector<Change> changes;
  // One mark per row, so that a row matched by two lines of the file is counted once in the
  // message.
  std::vector<bool> filled(rows, false);
  std::size_t filledCount = 0;
  bool namesPregao = false;
  // Stays false only when each line read names another pregão. A line that names none is taken as
  // belonging to this one.
  bool ofThisPregao = false;
  std::vector<std::string> notFound;
  std::unordered_map<std::string, bool> missing;
  static const std::vector<std::size_t> kNoRows;
  for (const ItemPrice& item : list.items) {
    if (item.pregao) {
      // Lines of another pregão are not this one's.
      namesPregao = true;
      if (MatchingCode(*item.pregao) != pregaoKey) continue;
    }
    ofThisPregao = true;
    const std::vector<std::size_t>* found = &kNoRows;
    std::string key = item.item ? itemKey(*item.item, item.code) : MatchingCode(item.code);
    // The index has to be chosen by the same test as the key above, since the two maps use
    // different forms of key.
    auto& index = item.item ? rowsOfItem : rowsOfCode;
    if (const auto at = index.find(key); at != index.end()) found = &at->second;
    if (found->empty()) {
      // The insertion succeeds only the first time a key is seen, so a code repeated in the file
      // is listed once, spelled as in its first line.
      if (missing.emplace(std::move(key), true).second) {
        notFound.push_back(item.item ? item.code + " (item " + *item.item + ")" : item.code);
      }
      continue;
    }
    // Without an item number, a code shared by several rows fills each of them with the same
    // values.
    for (const std::size_t r : *found) {
      if (!filled[r]) {
        filled[r] = true;
        ++filledCount;
      }
      if (item.brand) changes.push_back(Change{r, FieldOf(kBrand), Value::Text(*item.brand)});
      if (item.status) changes.push_back(Change{r, FieldOf(kStatus), Value::Text(*item.status)});
      if (item.unitPrice) {
        changes.push_back(Change{r, FieldOf(kUnitPrice), Value::Number(*item.unitPrice)});
      }
      if (item.totalPrice) {
        changes.push_back(Change{r, FieldOf(kTotalPrice), Value::Number(*item.totalPrice)});
      }
    }
  }
  if (namesPregao && !ofThisPregao) {
    app_.MessageBox("Nada foi importado: o arquivo n\xE3o tem linhas do preg\xE3o " +
                    std::string(pregao) + ".");
    return;
  }
  // Apply groups only neighbouring changes of one row, while the file may return to a row later:
  // rows 4, 2, 4 become 2, 4, 4. The sort must be stable, because Apply lets the later of two
  // values for a field win, and that has to remain the later line of the file.
  std::stable_sort(changes.begin(), changes.end(),
                   [](const Change& a, const Change& b) { return a.row < b.row; });
  PushStep(Apply(changes));
  std::string message =
      "Pre\xE7os importados: " + Count(filledCount, "linha preenchida.", "linhas preenchidas.");
  if (!notFound.empty()) {
    message +=
        "\nC\xF3"
        "digos n\xE3o encontrados neste preg\xE3o: ";
    for (std::size_t i = 0; i < notFound.size() && i < kListedCodes; ++i) {
      message += (i > 0 ? ", " : "") + notFound[i];
    }
    if (notFound.size() > kListedCodes) {
      message += " e mais " + std::to_string(notFound.size() - kListedCodes);
    }
    message += ".";
  }
  app_.MessageBox(message);
}

// What the history is asked for each row, one entry per row and in row order; ReadLastPrices and
// PrecosAnteriores both rely on entry r being row r.
std::vector<ItemAsked> PriceSheet::ItemsAsked() const {
  const std::size_t rows = RowCount();
  std::vector<ItemAsked> items;
  items.reserve(rows);
  // Each pregão's municipality by its number, as the history keeps both: blanks trimmed.
  std::unordered_map<std::string, std::string> municipalities;
  if (pregoes_.Active()) {
    const int number = pregoes_.FieldIndex(PregaoField::NUM_PREGAO);
    const int town = pregoes_.FieldIndex(PregaoField::PREFEITURA);
    for (std::size_t r = 0; r < pregoes_.RowCount(); ++r) {
      // emplace keeps the first entry, so if a number occurs twice the municipality of its first
      // row is used. The number is trimmed here as it is in the lookup below; otherwise padded
      // numbers would not meet.
      municipalities.emplace(std::string(BlankTrimmed(pregoes_.StringAt(r, number))),
                             std::string(BlankTrimmed(pregoes_.StringAt(r, town))));
    }
  }
  for (std::size_t r = 0; r < rows; ++r) {
    ItemAsked item;
    item.code = std::string(BlankTrimmed(table_.StringAt(r, FieldOf(kCode))));
    item.description = std::string(BlankTrimmed(table_.StringAt(r, FieldOf(kDescription))));
    item.unit = std::string(BlankTrimmed(table_.StringAt(r, FieldOf(kUnit))));
    const auto town =
        municipalities.find(std::string(BlankTrimmed(table_.StringAt(r, FieldOf(kPregao)))));
    if (town != municipalities.end()) item.municipality = town->second;
    items.push_back(std::move(item));
  }
  return items;
}

void PriceSheet::ReadLastPrices(Database* db) {
  // Cleared before anything can fail or return, so that prices of earlier rows do not remain
  // beside new ones. Without a database the column is simply blank.
  lastPrices_.clear();
  if (db == nullptr || RowCount() == 0) return;
  const std::vector<std::optional<PastBid>> found = LastPrices(*db, ItemsAsked());
  lastPrices_.reserve(found.size());
  for (const std::optional<PastBid>& bid : found) {
    if (!bid) {
      // A row without a past bid still takes its place in the list; leaving it out would move the
      // later prices up to the wrong rows.
      lastPrices_.emplace_back();
      continue;
    }
    lastPrices_.push_back(
        LastPrice{bid->unitPrice, bid->pregaoDate, bid->municipality, bid->pregao});
  }
}

// Fills unit price and brand from the history in the rows still to be priced. The status is left
// as it is. The rows filled make one undo step.
void PriceSheet::PrecosAnteriores(Database& db) {
  const std::size_t rows = RowCount();
  if (rows == 0) return;
  const int unitPrice = FieldOf(kUnitPrice);
  const int status = FieldOf(kStatus);
  // The rows without a price that the clerk has not marked as not bid.
  const auto wanted = [&](std::size_t r) {
    // A price of 0 counts as missing, like a null one. A row marked NÃO COTOU is passed over even
    // without a price.
    return (table_.IsNullAt(r, unitPrice) || table_.NumberAt(r, unitPrice) == 0) &&
           TrimCell(table_.StringAt(r, status)) != kStatusNaoCotou;
  };
  std::vector<std::size_t> asked;
  std::vector<ItemAsked> items;
  {
    std::vector<ItemAsked> all = ItemsAsked();
    for (std::size_t r = 0; r < rows; ++r) {
      if (!wanted(r)) continue;
      // asked and items grow together: asked[i] is the row that items[i], and later bids[i],
      // belongs to.
      asked.push_back(r);
      items.push_back(std::move(all[r]));
    }
  }
  if (asked.empty()) {
    app_.MessageBox("Todas as linhas j\xE1 t\xEAm pre\xE7o unit\xE1rio.");
    return;
  }
  const std::vector<std::optional<PastBid>> bids = PreviousPrices(db, items);
  std::vector<Change> changes;
  std::size_t filled = 0;
  // The pregões the prices came from, in the order of the rows that took them first.
  std::vector<std::string> sources;
  std::unordered_map<std::string, bool> named;
  for (std::size_t i = 0; i < asked.size() && i < bids.size(); ++i) {
    if (!bids[i]) continue;
    const PastBid& bid = *bids[i];
    const std::size_t r = asked[i];
    ++filled;
    // A past bid without a brand leaves the row's brand alone; one with a brand replaces what the
    // row had.
    if (!TrimCell(bid.brand).empty()) {
      changes.push_back(Change{r, FieldOf(kBrand), Value::Text(bid.brand)});
    }
    changes.push_back(Change{r, unitPrice, Value::Number(bid.unitPrice)});
    std::string source = bid.pregao + " (" + bid.municipality + ")";
    // The map gets its own copy of the source, which is why the string can still be moved into the
    // list afterwards.
    if (named.emplace(source, true).second) sources.push_back(std::move(source));
  }
  // When no bid was found the list is empty, and neither the table nor the undo steps change.
  PushStep(Apply(changes));
  if (filled == 0) {
    app_.MessageBox("Pre\xE7os anteriores: " +
                    std::string(asked.size() == 1 ? "a linha sem pre\xE7o n\xE3o tem"
                                                  : "nenhuma das " + std::to_string(asked.size()) +
                                                        " linhas sem pre\xE7o tem") +
                    " pre\xE7o no hist\xF3rico.");
    return;
  }
  std::string message =
      "Pre\xE7os anteriores: " + Count(filled, "linha preenchida", "linhas preenchidas") +
      (sources.size() == 1 ? ", do preg\xE3o " : ", dos preg\xF5\x65s ");
  for (std::size_t i = 0; i < sources.size() && i < kListedCodes; ++i) {
    message += (i > 0 ? ", " : "") + sources[i];
  }
  if (sources.size() > kListedCodes) {
    message += " e mais " + std::to_string(sources.size() - kListedCodes);
  }
  message += ".";
  if (filled < asked.size()) {
    // With 8 rows asked and 6 filled, 2 are reported as left without a price.
    const std::size_t left = asked.size() - filled;
    message += "\n" +
               Count(left, "linha sem pre\xE7o ficou como estava",
                     "linhas sem pre\xE7o ficaram como estavam") +
               ": o hist\xF3rico n\xE3o tem pre\xE7o para " + (left == 1 ? "ela." : "elas.");
  }
  app_.MessageBox(message);
}

// Takes back the latest step. With no steps left it only beeps.
void PriceSheet::Undo() {
  if (steps_.empty()) {
    app_.GetDesktop().Beep();
    return;
  }
  std::vector<Change> step = std::move(steps_.back());
  steps_.pop_back();
  // Old values go back in the opposite order to the one they were saved in, so that if a field was
  // changed twice in a step, its earliest value is written last.
  std::reverse(step.begin(), step.end());
  try {
    // The list that Apply returns is dropped here, so an undo is not itself a step and cannot be
    // redone.
    Apply(step);
  } catch (...) {
    std::reverse(step.begin(), step.end());
    steps_.push_back(std::move(step));  // nothing changed: the step can still be taken back
    throw;
  }
}

// A step holds the old values of one user action. It names rows by their position, so it is valid
// only while the table's rows keep their places. An empty step is not kept, as it would make Undo
// seem to do nothing.
void PriceSheet::PushStep(std::vector<Change> undo) {
  if (undo.empty()) return;
  // At the limit the oldest step is dropped to make room; the latest ones remain available.
  if (steps_.size() == kMaxSteps) steps_.erase(steps_.begin());
  steps_.push_back(std::move(undo));
}

// The path by which the sheet's methods write to the table. It takes changes with those of one row
// side by side, edits and posts each row once, and returns the old values of the fields it wrote,
// in writing order. Either the whole list is applied or, on an error, the rows already posted are
// written back and the exception goes on.
std::vector<PriceSheet::Change> PriceSheet::Apply(const std::vector<Change>& changes) {
  std::vector<Change> undo;
  if (changes.empty()) return undo;
  // One change step: the recovery journal flushes once, at its end, and the proposal window's
  // boxes and buttons catch up once, then.
  const ChangeStep step(table_);
  std::vector<const Change*> row;
  std::vector<bool> written(table_.Fields().size());
  try {
    for (std::size_t i = 0; i < changes.size();) {
      const std::size_t at = changes[i].row;
      // Marks where this row's entries begin, so they can be cut off if the row fails.
      const std::size_t undoBefore = undo.size();
      row.clear();
      const std::size_t first = i;
      while (i < changes.size() && changes[i].row == at) ++i;
      // Of two values for one field, the later one is written: the row's changes are read from
      // its last one back.
      std::fill(written.begin(), written.end(), false);
      for (std::size_t k = i; k-- > first;) {
        const Change& c = changes[k];
        if (written[static_cast<std::size_t>(c.field)]) continue;
        written[static_cast<std::size_t>(c.field)] = true;
        Value old = ValueAt(at, c.field);
        // An equal value is neither written nor saved, so a change that alters nothing leaves no
        // undo step. Typed text is written regardless, since its value is known only after the
        // table converts it.
        if (c.value.kind != Value::Kind::Typed && old == c.value) continue;
        row.push_back(&c);
        undo.push_back(Change{at, c.field, std::move(old)});
      }
      // A row with nothing to alter is not edited or posted at all.
      if (row.empty()) continue;
      table_.MoveTo(at);
      table_.Edit();
      try {
        for (const Change* c : row) {
          switch (c->value.kind) {
            case Value::Kind::Null:
              table_.SetNull(c->field);
              break;
            case Value::Kind::Number:
              table_.SetNumber(c->field, c->value.number);
              break;
            case Value::Kind::Text:
              table_.SetText(c->field, c->value.text);
              break;
            case Value::Kind::Typed:
              table_.SetText(c->field, c->value.text);
              break;
          }
        }
        table_.Post();
      } catch (...) {
        // Drops the half-written row. Its undo entries go too, because it was never posted: if
        // rows 2 and 3 were posted and row 4 fails, only 3 and then 2 are written back below.
        table_.Cancel();
        undo.resize(undoBefore);
        throw;
      }
    }
  } catch (...) {
    // The rows already changed get their values back; the error goes on.
    std::reverse(undo.begin(), undo.end());
    try {
      // A second failure while restoring is swallowed, so that the caller gets the first error,
      // the one that explains what went wrong.
      Apply(undo);
    } catch (...) {
    }
    throw;
  }
  return undo;
}

}  // namespace pregao
