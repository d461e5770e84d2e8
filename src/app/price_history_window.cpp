// The window "Histórico de Preços": its controls as declared, the list found as words are typed,
// the list written as CSV, the history erased, and the copies of the database.
#include "app/price_history_window.h"

#include <cstdio>

#include "common/trim.h"
#include "common/utf8.h"
#include "exchange/line_writer.h"
#include "regional/decimal.h"
#include "regional/regional.h"

namespace pregao {

namespace {

const Font kFont{"MS Sans Serif", 11, false, colors::Black};

// A day as dd/mm/yyyy; empty for a day not known (day zero).
std::string DayText(Date day) {
  if (day.days == 0) return {};
  const std::chrono::year_month_day ymd = ToYearMonthDay(day);
  char text[16];
  // The casts are needed because chrono's day, month and year convert to numbers only explicitly,
  // and a variadic call converts nothing by itself. The usual text takes 10 characters and a
  // terminator. Even the widest values these types can hold (3 + 1 + 3 + 1 + 6 characters) fit in
  // the 16 bytes.
  std::snprintf(text, sizeof text, "%02u/%02u/%04d", static_cast<unsigned>(ymd.day()),
                static_cast<unsigned>(ymd.month()), static_cast<int>(ymd.year()));
  return text;
}

// The price with two decimals in the Brazilian form, so 1234.56 gives "1.234,56". The list and the
// CSV file both take their prices from here and so agree.
std::string PriceText(double price) {
  return BrazilianNumber(Decimal::Of(price), 2);
}

// Only exactly one is singular: 0 gives "0 lances", 1 gives "1 lance". Callers append the rest of
// the sentence.
std::string Count(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " lance" : " lances");
}

// A cell of a CSV line: in quotes when it holds the separator, a quote or a line break.
void AppendCsvCell(std::string& line, std::string_view utf8) {
  // A cell with none of these characters goes in as it is, so most lines stay free of quotes. The
  // search by bytes is sound in UTF-8, where an ASCII byte is never part of a longer character.
  if (utf8.find_first_of(";\"\r\n") == std::string_view::npos) {
    line += utf8;
    return;
  }
  line += '"';
  // A quote inside the cell is doubled, so the reader does not take it for the closing one: Cabo
  // 1/2" becomes "Cabo 1/2""".
  for (const char c : utf8) {
    if (c == '"') line += '"';
    line += c;
  }
  line += '"';
}

// The list's columns, in the order of PastBidList::Col, which the CSV file's first line repeats.
struct Heading {
  const char* title;
  int width;
  bool number;
};
// The order must also match the cells PastBidsCsv writes for each bid. Too many entries fail to
// compile, but a missing one would leave a null title, from which no string can be made. The
// titles are Windows-1252 bytes. "C\xF3" stands apart from "digo" because a hex escape swallows
// every hex digit after it, and "d" is one.
constexpr Heading kHeadings[PastBidList::kColumnCount] = {
    {"Data", 72, false},
    {"Munic\xEDpio", 130, false},
    {"N\xBA Preg\xE3o", 70, false},
    {"Item", 36, false},
    {"C\xF3"
     "digo",
     56, false},
    {"Descri\xE7\xE3o", 200, false},
    {"Unid.", 40, false},
    {"Marca", 110, false},
    {"Pre\xE7o Unit\xE1rio", 96, true},
    {"Status", 80, false},
    {"Resultado", 80, false},
    {"Pre\xE7o Vencedor", 96, true},
};

// A text cell as a spreadsheet takes it as text: one that would begin a formula goes after a "'".
std::string AsText(std::string_view text) {
  // Only the first character decides: "=1+1" becomes "'=1+1", while "A=1" stays as it is. This
  // runs before the quoting, so the "'" ends up inside the quotes when the cell needs them.
  if (!text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@')) {
    return "'" + std::string(text);
  }
  return std::string(text);
}

}  // namespace

// The columns are built once from kHeadings and do not change afterwards; the rows are read from
// bids at each call, so filling bids is enough to change what the list answers.
PastBidList::PastBidList(Application& app) : app_(app) {
  for (const Heading& h : kHeadings) {
    SheetColumn c;
    c.title = h.title;
    c.width = h.width;
    c.number = h.number;
    columns_.push_back(std::move(c));
  }
}

std::string PastBidList::CellText(std::size_t row, int column) const {
  // A row past the end answers empty text instead of reading outside bids, which can shrink with
  // each search.
  if (row >= bids.size()) return {};
  const PastBid& b = bids[row];
  switch (column) {
    case kDate:
      return DayText(b.pregaoDate);
    case kMunicipality:
      return b.municipality;
    case kPregao:
      return b.pregao;
    case kItem:
      return b.item;
    case kCode:
      return b.code;
    case kDescription:
      return b.description;
    case kUnit:
      return b.unit;
    case kBrand:
      return b.brand;
    case kUnitPrice:
      return PriceText(b.unitPrice);
    case kStatus:
      return b.status;
    case kResult:
      return b.result;
    case kWinningPrice:
      // A winning price of zero or less shows as an empty cell, not as "0,00"; PastBidsCsv keeps
      // the same rule.
      return b.winningPrice > 0 ? PriceText(b.winningPrice) : std::string();
    default:
      return {};
  }
}

std::string PastBidList::CellNote(std::size_t row, int column) const {
  if (column != kDescription || row >= bids.size()) return {};
  return bids[row].description;
}

void PastBidList::Paste(std::size_t, int, std::string_view, bool) {
  app_.GetDesktop().Beep();
}

void PastBidList::Undo() {
  app_.GetDesktop().Beep();
}

std::string PastBidsCsv(const std::vector<PastBid>& bids) {
  std::string csv = "\xEF\xBB\xBF";  // UTF-8's byte-order mark: Excel reads the file as UTF-8
  // Each cell is converted from Windows-1252 to UTF-8 here and nowhere else, so callers must pass
  // unconverted text. The separator goes before every cell but the first, which leaves no ";" at
  // the end of a line.
  const auto line = [&csv](const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) csv += ';';
      AppendCsvCell(csv, Cp1252ToUtf8(cells[i]));
    }
    csv += "\r\n";
  };
  std::vector<std::string> headings;
  for (const Heading& h : kHeadings) headings.emplace_back(h.title);
  line(headings);
  for (const PastBid& b : bids) {
    // The cells follow the order of kHeadings. The date and the prices do not go through AsText: a
    // "'" before a negative price would turn the number into text.
    line({DayText(b.pregaoDate), AsText(b.municipality), AsText(b.pregao), AsText(b.item),
          AsText(b.code), AsText(b.description), AsText(b.unit), AsText(b.brand),
          PriceText(b.unitPrice), AsText(b.status), AsText(b.result),
          b.winningPrice > 0 ? PriceText(b.winningPrice) : std::string()});
  }
  return csv;
}

TFormHistorico::TFormHistorico(Application& app)
    : Form(app, "TFormHistorico"),
      LabelBusca(Add<Label>("LabelBusca")),
      BuscaEdit(Add<EditBox>("BuscaEdit")),
      Quantos(Add<Label>("Quantos")),
      Lista(Add<Sheet>("Lista")),
      SalvarCsvBtn(Add<Button>("SalvarCsvBtn")),
      ApagarBtn(Add<Button>("ApagarBtn")),
      SalvarCopiaBtn(Add<Button>("SalvarCopiaBtn")),
      RestaurarBtn(Add<Button>("RestaurarBtn")),
      FechaBtn(Add<Button>("FechaBtn")),
      Lances(app) {
  caption = "Hist\xF3rico de Pre\xE7os";
  border = BorderStyle::Dialog;
  position = FormPosition::ScreenCenter;
  alwaysOnTop = true;
  keyPreview = true;
  frameWidth = 6;
  frameHeight = 25;
  clientWidth = 960;
  clientHeight = 514;
  color = colors::BtnFace;
  font = kFont;

  LabelBusca.caption = "Pesquisar:";
  LabelBusca.focusControl = &BuscaEdit;
  LabelBusca.SetBounds(8, 14, 0, 0);
  BuscaEdit.SetBounds(72, 10, 400, 21);
  BuscaEdit.maxLength = 100;
  BuscaEdit.hint =
      "Palavras da descri\xE7\xE3o, ou o come\xE7o delas; acentos e mai\xFAsculas n\xE3o "
      "importam";
  BuscaEdit.showHint = true;
  BuscaEdit.tabOrder = 0;
  Quantos.SetBounds(484, 14, 0, 0);

  Lista.SetBounds(8, 40, 944, 430);
  // The list keeps a pointer to the member Lances, so a search replaces the contents of
  // Lances.bids and never the object itself.
  Lista.data = &Lances;
  Lista.titleFont = Font{"MS Sans Serif", 11, true, colors::Black};
  Lista.accessibleName = "Lances encontrados";
  Lista.tabOrder = 1;

  // The array's order is also the tab order. The letters after "&" (C, A, S, R, F) must stay
  // different, as each is its button's shortcut. The last button ends at 852 + 100 = 952, level
  // with the list's right edge at 8 + 944.
  const struct {
    Button& button;
    int left;
    int width;
    const char* caption;
    const char* hint;
  } buttons[] = {
      {SalvarCsvBtn, 8, 110, "Salvar &CSV", "Salva a lista numa planilha CSV"},
      {ApagarBtn, 126, 130, "&Apagar Hist\xF3rico",
       "Apaga todo o hist\xF3rico de pre\xE7os; os dados da empresa continuam guardados"},
      {SalvarCopiaBtn, 560, 120, "&Salvar C\xF3pia",
       "Salva todo o banco de dados (dados da empresa e hist\xF3rico de pre\xE7os) num "
       "arquivo, para outro computador"},
      {RestaurarBtn, 688, 130, "&Restaurar C\xF3pia",
       "Substitui todo o banco de dados (dados da empresa e hist\xF3rico de pre\xE7os) pelo "
       "de uma c\xF3pia"},
      {FechaBtn, 852, 100, "&Fechar", "Fecha a Janela"},
  };
  // The search box has 0 and the list 1, so the five buttons take 2 to 6.
  int order = 2;
  for (const auto& b : buttons) {
    b.button.Declare(b.left, 478, b.width, 28, b.caption, PictureId::None, kFont);
    b.button.hint = b.hint;
    b.button.showHint = true;
    b.button.tabOrder = order++;
  }

  // The dialogs are members, not locals, so a file name left in one is still there at the next
  // click; SalvarCopiaBtnClick takes the last folder from it.
  SaveCsv.title = "Salvar CSV";
  SaveCsv.filterName = "Planilhas CSV";
  SaveCsv.filterMask = "*.csv";
  SaveCsv.defaultExt = "*.csv";
  SaveCsv.fileName = "historico-precos.csv";
  SaveCopia.title = "Salvar C\xF3pia";
  SaveCopia.filterName = "C\xF3pias do banco de dados";
  SaveCopia.filterMask = "*.db";
  SaveCopia.defaultExt = "*.db";
  OpenCopia.title = "Restaurar C\xF3pia";
  OpenCopia.filterName = "C\xF3pias do banco de dados";
  OpenCopia.filterMask = "*.db";
  OpenCopia.defaultExt = "*.db";

  // The handlers capture this, so the form must stay at its address for as long as they can be
  // called.
  OnShow = [this] { BuscaEdit.SetFocus(); };
  OnKeyPress = [this](char& key) { FormKeyPress(key); };
  BuscaEdit.OnChange = [this] { BuscaEditChange(); };
  SalvarCsvBtn.OnClick = [this] { SalvarCsvBtnClick(); };
  ApagarBtn.OnClick = [this] { ApagarBtnClick(); };
  SalvarCopiaBtn.OnClick = [this] { SalvarCopiaBtnClick(); };
  RestaurarBtn.OnClick = [this] { RestaurarBtnClick(); };
  FechaBtn.OnClick = [this] { FechaBtnClick(); };
}

void TFormHistorico::Open() {
  // The box may still hold the words of an earlier showing and the history may have changed since,
  // so the search runs again before the window appears.
  BuscaEditChange();
  ShowModal();
}

void TFormHistorico::FormKeyPress(char& key) {
  EscClosesEnterActsAsTab(key);
}

void TFormHistorico::BuscaEditChange() {
  // The old bids go first, so that without a database the list is left empty. The selection
  // returns to the first row, in the same column, because the new list may be shorter than the old
  // one.
  Lances.bids.clear();
  Lista.SetCell(0, Lista.Column());
  // An unbound std::function throws when called, hence the test before the call. The pointer is
  // fetched anew and not stored, since restoring a copy can replace the database.
  Database* db = database ? database() : nullptr;
  if (db == nullptr) {
    Quantos.caption.clear();
    return;
  }
  const std::string words = BuscaEdit.Text();
  Lances.bids = SearchHistory(*db, words, kLimit);
  const std::size_t found = Lances.bids.size();
  if (found == 0 && BlankTrimmed(words).empty()) {
    // Blank words that found nothing get the size of the whole history and an invitation to type,
    // not a message that the search failed.
    Quantos.caption = Count(HistorySize(*db)) +
                      " no hist\xF3rico: digite palavras da descri\xE7\xE3o para encontr\xE1-los.";
  } else if (found == 0) {
    Quantos.caption = "Nenhum lance encontrado.";
  } else if (found >= kLimit) {
    // The search returns at most kLimit bids, so reaching 500 means there may be more. Exactly 500
    // matches get this text too; 499 get "499 lances encontrados."
    Quantos.caption =
        "Os " + Count(found) + " mais recentes: digite mais palavras para restringir a busca.";
  } else {
    Quantos.caption = Count(found) + (found == 1 ? " encontrado." : " encontrados.");
  }
}

bool TFormHistorico::Chosen(DialogResult result, const FileDialog& dialog) {
  switch (result) {
    case DialogResult::Cancelled:
      return false;
    case DialogResult::Unspellable:
      App().MessageBox("O programa n\xE3o pode usar um arquivo com esse nome: " +
                       dialog.unspellableName);
      return false;
    case DialogResult::Chosen:
      break;
  }
  return true;
}

void TFormHistorico::SalvarCsvBtnClick() {
  if (Lances.bids.empty()) {
    App().MessageBox(
        "A lista est\xE1 vazia: digite palavras da descri\xE7\xE3o para encontrar os lances.");
    return;
  }
  if (!Chosen(App().GetDesktop().RunSaveDialog(SaveCsv), SaveCsv)) return;
  const std::string csv = PastBidsCsv(Lances.bids);
  // File names from the dialogs are in Windows-1252 and are converted for the file calls, while
  // the messages use them unconverted. Closing before the message means an exception in writing or
  // closing skips the claim that the list was saved.
  ExchangeWriter file(Cp1252ToUtf8(SaveCsv.fileName));
  file.Write(csv);
  file.Close();
  App().MessageBox("Lista salva em " + SaveCsv.fileName + " (" + Count(Lances.bids.size()) + ").");
}

void TFormHistorico::ApagarBtnClick() {
  Database* db = database ? database() : nullptr;
  if (db == nullptr) return;
  const std::size_t size = HistorySize(*db);
  if (size == 0) {
    App().MessageBox("O hist\xF3rico de pre\xE7os est\xE1 vazio.");
    return;
  }
  // Without a bound question nothing is erased: a missing ask counts as a "no".
  if (!ask || !ask("Apagar todo o hist\xF3rico de pre\xE7os (" + Count(size) +
                   ")?\rOs dados da empresa continuam guardados.")) {
    return;
  }
  EraseHistory(*db);
  // The search runs again so that the list and its count stop showing the erased bids.
  BuscaEditChange();
  App().MessageBox("Hist\xF3rico de pre\xE7os apagado.");
}

void TFormHistorico::SalvarCopiaBtnClick() {
  Database* db = database ? database() : nullptr;
  if (db == nullptr) return;
  // The name proposed carries today's date, in the folder of the last copy.
  const std::chrono::year_month_day today = ToYearMonthDay(Today());
  char name[40];
  std::snprintf(name, sizeof name, "pregao-copia-%04d-%02u-%02u.db", static_cast<int>(today.year()),
                static_cast<unsigned>(today.month()), static_cast<unsigned>(today.day()));
  const std::size_t slash = SaveCopia.fileName.find_last_of("/\\");
  // Everything up to and including the last slash of either kind is kept: "D:/copias/x.db" gives
  // "D:/copias/" and the new name. With no slash, the name stands alone.
  SaveCopia.fileName =
      (slash == std::string::npos ? std::string() : SaveCopia.fileName.substr(0, slash + 1)) + name;
  if (!Chosen(App().GetDesktop().RunSaveDialog(SaveCopia), SaveCopia)) return;
  db->SaveCopy(Cp1252ToUtf8(SaveCopia.fileName));
  App().MessageBox("C\xF3pia do banco de dados salva em " + SaveCopia.fileName +
                   ".\rEla cont\xE9m os dados da empresa (CPF e RG): guarde-a em lugar seguro.");
}

void TFormHistorico::RestaurarBtnClick() {
  if (!Chosen(App().GetDesktop().RunOpenDialog(OpenCopia), OpenCopia)) return;
  const std::string copy = Cp1252ToUtf8(OpenCopia.fileName);
  // The copy is examined before the question, so the user is not asked to confirm a file that
  // would be refused. An empty text means no objection.
  const std::string refusal = CopyRefusal(copy);
  if (!refusal.empty()) {
    App().MessageBox(refusal);
    return;
  }
  // The "d" of "substituído" is written \x64 because a plain "d" would be read as one more digit
  // of \xED.
  if (!ask || !ask("O banco de dados atual ser\xE1 substitu\xED\x64o pela c\xF3pia\r"
                   "(dados da empresa e hist\xF3rico de pre\xE7os) e guardado\r"
                   "\xE0 parte, na mesma pasta. Continuar?")) {
    return;
  }
  const std::string told = restoreCopy ? restoreCopy(copy) : std::string();
  // The bids shown came from the database before the restore, so the search runs again, through a
  // newly fetched pointer, before the user is told the outcome.
  BuscaEditChange();
  if (!told.empty()) App().MessageBox(told);
}

}  // namespace pregao
