// The price sheet: the cell
// edit and its keys, the all-or-nothing paste, prices brought from a file matched by item code,
// the last and the previous prices of the history, the undo of each step, and the window opened
// from the proposal window and closed back on it.
#include "proposal/price_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/window_set.h"
#include "proposal/pasted_block.h"
#include "proposal/price_file.h"
#include "regional/regional.h"
#include "store/price_history.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"
#include "tables/definitions.h"

namespace pregao {
namespace {

using Texts = std::vector<std::string>;

TEST(PastedBlock, ReadAsSpreadsheetsPutItOnTheClipboard) {
  using Rows = std::vector<Texts>;
  const struct {
    const char* text;
    Rows rows;
  } cases[] = {
      {"", {}},
      {"a\tb\r\nc\td\r\n", {{"a", "b"}, {"c", "d"}}},
      {"a\tb\nc\td", {{"a", "b"}, {"c", "d"}}},
      {"a\rb", {{"a"}, {"b"}}},
      // A cell with a line break (Alt+Enter), as LibreOffice Calc and Excel copy it.
      {"\"ACME\nLTDA\"\tCOTOU\t1,00\r\nFABER\tN\xC3O COTOU\t2,00\r\n",
       {{"ACME\nLTDA", "COTOU", "1,00"}, {"FABER", "N\xC3O COTOU", "2,00"}}},
      {"\"x\r\ny\"\r\n", {{"x\r\ny"}}},
      {"\"A \"\"B\"\"\"\tx", {{"A \"B\"", "x"}}},
      {"12\" tela\t1", {{"12\" tela", "1"}}},  // a quote inside a cell quotes nothing
      // A quote not closed right before a tab or a line end is a character: the rows stay as
      // they were copied.
      {"\"ACME\tB\r\nC\t\"D\r\n", {{"\"ACME", "B"}, {"C", "\"D"}}},
      {"\"a\"b\tc", {{"\"a\"b", "c"}}},
      {"\"a\tb\"\"\r\n\"c\"\r\n", {{"\"a", "b\"\""}, {"c"}}},
      // A tab before the line end is an empty cell; empty lines at the end are nothing.
      {"5,00\t\r\n", {{"5,00", ""}}},
      {"\t\r\n", {{"", ""}}},
      {"x\r\n\r\n\r\n", {{"x"}}},
      {"x\r\n\r\ny", {{"x"}, {""}, {"y"}}},
      {"\"\"\r\n", {{""}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadPastedBlock(c.text), c.rows) << '"' << c.text << '"';
  }
}

TEST(PriceFile, CsvColumnsAreFoundByTheirHeadings) {
  const PriceList list = ReadPriceCsv({
      "\"Pre\xE7o Unit\xE1rio\";marca;Observa\xE7\xE3o;C\xD3"
      "DIGO;status;Pre\xE7o  Total",
      "1.234,50;acme;qualquer coisa;000123;n\xE3o cotou;",
      "",
      "\"R$ 2,00\";\"Marca \"\"boa\"\"; sim\";;77;;4,00",
      ";;;;;",
  });
  ASSERT_EQ(list.error, "");
  ASSERT_EQ(list.items.size(), 2u);
  EXPECT_EQ(list.items[0].line, 2u);
  EXPECT_EQ(list.items[0].code, "000123");
  EXPECT_EQ(list.items[0].brand, "ACME");
  EXPECT_EQ(list.items[0].status, "N\xC3O COTOU");
  EXPECT_EQ(list.items[0].unitPrice, 1234.5);
  EXPECT_EQ(list.items[0].totalPrice, std::nullopt);  // empty: left as it is
  EXPECT_EQ(list.items[1].line, 4u);
  EXPECT_EQ(list.items[1].brand, "MARCA \"BOA\"; SIM");
  EXPECT_EQ(list.items[1].status, std::nullopt);
  EXPECT_EQ(list.items[1].unitPrice, 2.0);
  EXPECT_EQ(list.items[1].totalPrice, 4.0);
}

TEST(PriceFile, TabsAndUtf8WithItsMark) {
  const PriceList list =
      ReadPriceCsv({"\xEF\xBB\xBF"
                    "C\xC3\xB3"
                    "digo\tMarca\tPre\xC3\xA7o Unit\xC3\xA1rio",
                    "5\tCAF\xC3\x89\t3,5"});
  ASSERT_EQ(list.error, "");
  ASSERT_EQ(list.items.size(), 1u);
  EXPECT_EQ(list.items[0].brand, "CAF\xC9");
  EXPECT_EQ(list.items[0].unitPrice, 3.5);
}

TEST(PriceFile, TheFirstBadLineIsNamed) {
  const struct {
    Texts lines;
    const char* error;
  } cases[] = {
      {{"Codigo;Marca;Preco Unitario", "1;A;1,00", "2;B;10.50"},
       "Linha 3: Pre\xE7o Unit\xE1rio \"10.50\" n\xE3o \xE9 um n\xFAmero como 1.234,56."},
      {{"Codigo;Marca;Preco Unitario;Status", "1;A;1,00;talvez"},
       "Linha 2: o status \"talvez\" n\xE3o \xE9 COTOU nem N\xC3O COTOU."},
      {{"Codigo;Marca", "1;A"}, "Linha 1: falta a coluna \"Pre\xE7o Unit\xE1rio\"."},
      {{"Codigo;Marca;Preco Unitario", ";A;1,00"},
       "Linha 2: falta o c\xF3"
       "digo do item."},
      {{"Codigo;Marca;Preco Unitario", "1;\"A;1,00"}, "Linha 2: aspas sem fechar."},
      {{""}, "O arquivo n\xE3o tem linhas."},
  };
  for (const auto& c : cases) {
    const PriceList list = ReadPriceCsv(c.lines);
    EXPECT_EQ(list.error, c.error);
  }
}

TEST(PriceFile, HeadingsAsSpreadsheetsOfTheTradeWriteThem) {
  const struct {
    const char* heading;
    PriceColumn column;
  } cases[] = {
      {"C\xF3"
       "digo",
       kCodeColumn},
      {"C\xF3"
       "d.",
       kCodeColumn},
      {"C\xF3"
       "digo do Item",
       kCodeColumn},
      {"Cod. Item", kCodeColumn},
      {"MARCA", kBrandColumn},
      {"Pre\xE7o Unit\xE1rio (R$)", kUnitPriceColumn},
      {"Vlr. Unit\xE1rio", kUnitPriceColumn},
      {"Valor Unit.", kUnitPriceColumn},
      {"Vl. Unit.", kUnitPriceColumn},
      {"Valor Unit\xE1rio", kUnitPriceColumn},
      {"PR_UNITA", kUnitPriceColumn},
      {"Situa\xE7\xE3o", kStatusColumn},
      {"Pre\xE7o Total (R$)", kTotalPriceColumn},
      {"Valor Total", kTotalPriceColumn},
      {"Vlr. Total", kTotalPriceColumn},
      {"Item", kItemColumn},
      {"N\xBA Item", kItemColumn},
      {"N\xBA Preg\xE3o", kPregaoColumn},
      {"N\xB0 do Preg\xE3o", kPregaoColumn},
      {"NUM_PREGAO", kPregaoColumn},
      {"Descri\xE7\xE3o", kOtherColumn},
      {"Pre\xE7o", kOtherColumn},
      {"Total", kOtherColumn},
      {"(R$)", kOtherColumn},
  };
  for (const auto& c : cases) EXPECT_EQ(HeadingColumn(c.heading), c.column) << c.heading;
}

// An item as a line gives it: line|pregão|item|code|brand|status|unit|total, "-" for nothing.
std::string Summary(const ItemPrice& item) {
  const auto text = [](const std::optional<std::string>& t) { return t ? *t : "-"; };
  const auto number = [](const std::optional<double>& v) {
    if (!v) return std::string("-");
    std::ostringstream out;
    out << *v;
    return out.str();
  };
  return std::to_string(item.line) + "|" + text(item.pregao) + "|" + text(item.item) + "|" +
         item.code + "|" + text(item.brand) + "|" + text(item.status) + "|" +
         number(item.unitPrice) + "|" + number(item.totalPrice);
}

TEST(PriceFile, CsvFilesAsSpreadsheetsWriteThem) {
  const struct {
    Texts lines;
    Texts items;
    const char* error;
  } cases[] = {
      // UTF-8 without a byte-order mark (LibreOffice on Linux), and Windows-1252 that is not.
      {{"C\xC3\xB3"
        "digo;Marca;Pre\xC3\xA7o Unit\xC3\xA1rio",
        "1;JO\xC3\x83O;1,00"},
       {"2|-|-|1|JO\xC3O|-|1|-"},
       ""},
      {{"Codigo;Marca;Preco Unitario", "1;JO\xC3O;1,00"}, {"2|-|-|1|JO\xC3O|-|1|-"}, ""},
      // A character Windows-1252 lacks: refused only in a column that is read.
      {{"Codigo;Descri\xC3\xA7\xC3\xA3o;Marca;Preco Unitario", "1;A \xE2\x89\xA4 B;X;1,00"},
       {"2|-|-|1|X|-|1|-"},
       ""},
      {{"Codigo;Descricao;Marca;Preco Unitario", "1;A;\xE2\x89\xA4;1,00"},
       {},
       "Linha 2: a coluna \"Marca\" tem caracteres que o programa n\xE3o pode guardar."},
      // A quoted cell over several lines; the lines after it keep their numbers.
      {{"Codigo;Descricao;Marca;Preco Unitario", "1;\"CAFE", "", "500 G\";A;1,00",
        "2;\"X;Y\";B;2,00"},
       {"2|-|-|1|A|-|1|-", "5|-|-|2|B|-|2|-"},
       ""},
      {{"Codigo;Descricao;Marca;Preco Unitario", "1;\"a", "b\";A;1,00", "2;x;B;1.5"},
       {},
       "Linha 4: Pre\xE7o Unit\xE1rio \"1.5\" n\xE3o \xE9 um n\xFAmero como 1.234,56."},
      {{"Codigo;Descricao;Marca;Preco Unitario", "1;\"a;A;1,00", "2;x;B;1,00"},
       {},
       "Linha 2: aspas sem fechar."},
      // The separator named on the first line, as Excel writes it.
      {{"sep=;", "Codigo;Marca;Preco Unitario", "1;A;1,00"}, {"3|-|-|1|A|-|1|-"}, ""},
      {{"sep=,", "Codigo,Marca,Preco Unitario", "1,A,\"1,50\""}, {"3|-|-|1|A|-|1.5|-"}, ""},
      // The accounting zero; no negative price.
      {{"Codigo;Marca;Preco Unitario;Preco Total", "1;A; R$ -   ;-"}, {"2|-|-|1|A|-|0|0"}, ""},
      {{"Codigo;Marca;Preco Unitario", "1;A;-1,00"},
       {},
       "Linha 2: Pre\xE7o Unit\xE1rio \"-1,00\" \xE9 negativo."},
      {{"Codigo;Marca;Preco Unitario;Preco Total", "1;A;1,00;R$ -1,00"},
       {},
       "Linha 2: Pre\xE7o Total \"R$ -1,00\" \xE9 negativo."},
      {{"Codigo;Marca;Preco Unitario", "1;A;1E-30"},
       {},
       "Linha 2: Pre\xE7o Unit\xE1rio \"1E-30\" n\xE3o \xE9 um n\xFAmero como 1.234,56."},
      // A brand that cannot go into its field or into the return file.
      {{"Codigo;Marca;Preco Unitario", "1;\"A", "B\";1,00"},
       {},
       "Linha 2: a marca tem quebra de linha, tabula\xE7\xE3o ou \"|\"."},
      {{"Codigo;Marca;Preco Unitario", "1;A|B;1,00"},
       {},
       "Linha 2: a marca tem quebra de linha, tabula\xE7\xE3o ou \"|\"."},
      // The pregão and the item, when the file has their columns.
      {{"N\xBA Preg\xE3o;Item;C\xF3"
        "digo;Marca;Pre\xE7o Unit\xE1rio",
        "12/2026;01;123;A;1,00"},
       {"2|12/2026|01|123|A|-|1|-"},
       ""},
      {{"Item;Codigo;Marca;Preco Unitario", ";123;A;1,00"},
       {},
       "Linha 2: falta o n\xFAmero do item."},
      {{"Pregao;Codigo;Marca;Preco Unitario", " ;123;A;1,00"},
       {},
       "Linha 2: falta o n\xFAmero do preg\xE3o."},
  };
  for (const auto& c : cases) {
    const PriceList list = ReadPriceCsv(c.lines);
    EXPECT_EQ(list.error, c.error) << c.lines.back();
    Texts items;
    for (const auto& item : list.items) items.push_back(Summary(item));
    if (list.error.empty()) {
      EXPECT_EQ(items, c.items) << c.lines.back();
    }
  }
}

TEST(PriceFile, AReturnProposalGivesBrandPricesAndStatus) {
  const PriceList list = ReadReturnProposal({
      "012/2008|1|000123|CAFE|MARCA X|10|KG|12,5|125|COTOU",
      "012/2008|2|000124|ACUCAR||5|KG|0|0|",
      "",
  });
  ASSERT_EQ(list.error, "");
  ASSERT_EQ(list.items.size(), 2u);
  EXPECT_EQ(list.items[0].code, "000123");
  EXPECT_EQ(list.items[0].brand, "MARCA X");
  EXPECT_EQ(list.items[0].unitPrice, 12.5);
  EXPECT_EQ(list.items[0].totalPrice, 125.0);
  EXPECT_EQ(list.items[0].status, "COTOU");
  // What the program writes for nothing gives nothing.
  EXPECT_EQ(list.items[1].brand, std::nullopt);
  EXPECT_EQ(list.items[1].unitPrice, std::nullopt);
  EXPECT_EQ(list.items[1].status, std::nullopt);
  EXPECT_EQ(list.items[0].pregao, "012/2008");
  EXPECT_EQ(list.items[0].item, "1");
  EXPECT_EQ(ReadReturnProposal({"012/2008|1|000123|CAFE|X|10|KG|1.5|1|COTOU"}).error,
            "Linha 1: o pre\xE7o \"1.5\" n\xE3o \xE9 um n\xFAmero.");
  EXPECT_EQ(ReadReturnProposal({"012/2008|1|000123|CAFE|X|10|KG|1|-1|COTOU"}).error,
            "Linha 1: o pre\xE7o \"-1\" \xE9 negativo.");
  // What the sheet could not take from a CSV file it does not take from this file either.
  EXPECT_EQ(ReadReturnProposal({"012/2008|1||CAFE|X|10|KG|1|1|COTOU"}).error,
            "Linha 1: falta o c\xF3"
            "digo do item.");
  EXPECT_EQ(ReadReturnProposal({"012/2008|1|000123|CAFE|\t|10|KG|1|1|COTOU"}).error,
            "Linha 1: a marca tem quebra de linha, tabula\xE7\xE3o ou \"|\".");
  EXPECT_EQ(ReadReturnProposal({"012/2008|1|000123|CAFE|X|10|KG|1|1|TALVEZ"}).error,
            "Linha 1: o status \"TALVEZ\" n\xE3o \xE9 COTOU nem N\xC3O COTOU.");
}

// A keeper that counts the rows stored, as the recovery journal hears them.
class StoredRows : public RowKeeper {
 public:
  void RowStored(const Table&, std::size_t, bool) override { ++stored; }
  void RowDeleted(const Table&, std::size_t) override {}
  void TableEmptied(const Table&) override {}
  int stored = 0;
};

class PriceSheetTest : public ::testing::Test {
 protected:
  struct Item {
    const char* pregao;
    const char* code;
    std::optional<double> quantity;
    const char* item = "";
  };

  PriceSheetTest() { windows.menuprincipal->Show(); }
  ~PriceSheetTest() override {
    IBProposta.SetRowKeeper(nullptr);
    Regional() = saved;
  }

  // The table holds these items in this order.
  void Items(const std::vector<Item>& items) {
    IBProposta.Close();
    IBProposta.CreateEmpty();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      IBProposta.Insert();
      IBProposta.SetText(Field(PropostaField::NUM_PREGAO), it->pregao);
      IBProposta.SetText(Field(PropostaField::CODITEM), it->code);
      IBProposta.SetText(Field(PropostaField::Nitem), it->item);
      if (it->quantity) IBProposta.SetNumber(Field(PropostaField::QTD), *it->quantity);
      IBProposta.Post();
    }
  }
  int Field(const char* name) const { return IBProposta.FieldIndex(name); }
  // The column's texts as the sheet shows them, row by row.
  Texts Column(int column) const {
    Texts texts;
    for (std::size_t r = 0; r < sheet.RowCount(); ++r) texts.push_back(sheet.CellText(r, column));
    return texts;
  }
  bool User(const std::function<void()>& input) { return app.Run(input); }
  void TypeCells(std::string_view chars) {
    for (const char c : chars) {
      User([&] {
        if (c == '\r') {
          grid.UserKey(SheetKey::Enter);
        } else if (c == '\t') {
          grid.UserKey(SheetKey::Tab);
        } else if (c == '\x1b') {
          grid.UserKey(SheetKey::Escape);
        } else {
          grid.UserChar(c);
        }
      });
    }
  }
  void Paste(std::size_t row, int column, const std::string& text) {
    desk.clipboard = text;
    grid.SetCell(row, column);
    User([&] { grid.UserKey(SheetKey::Paste); });
  }
  void Undo() {
    User([&] { grid.UserKey(SheetKey::Undo); });
  }

  RegionalProfile saved = Regional();
  ScriptedDesktop desk;
  Application app{desk};
  Windows windows;
  TPlanilhaPrecos& window = [this]() -> TPlanilhaPrecos& {
    Regional().thousandSeparator = '.';
    CreateWindows(app, windows);
    return *windows.PlanilhaPrecos;
  }();
  PriceSheet& sheet = window.Precos;
  Sheet& grid = window.Planilha;
  Table& IBProposta = windows.session.IBProposta;
};

using C = PriceSheet::Col;

TEST_F(PriceSheetTest, TypedCellsArePostedThroughTheTableAndEnterMovesDown) {
  Items({{"1/2026", "10", 2}, {"1/2026", "11", 3}, {"1/2026", "12", 4}});
  StoredRows journal;
  IBProposta.SetRowKeeper(&journal);
  grid.SetCell(0, C::kUnitPrice);
  TypeCells("12,5\r1234,5\t");
  EXPECT_EQ(Column(C::kUnitPrice), (Texts{"12,50", "1.234,50", ""}));
  EXPECT_EQ(grid.Row(), 1u);
  EXPECT_EQ(grid.Column(), C::kTotalPrice);
  EXPECT_EQ(journal.stored, 2);  // one post a cell, kept like any other
  EXPECT_EQ(IBProposta.State(), TableState::Browse);

  // Esc undoes the cell's edit; a text the field's conversion refuses keeps the cell in its edit,
  // with the error as the proposal window gives it, and nothing is stored.
  TypeCells("99\x1b");
  EXPECT_FALSE(grid.Editing());
  EXPECT_EQ(sheet.CellText(1, C::kTotalPrice), "");
  TypeCells("1,2,3\r");
  EXPECT_EQ(desk.Errors(),
            (Texts{"'1,2,3' is not a valid floating point value for field 'PR_TOTAL'"}));
  EXPECT_TRUE(grid.Editing());
  EXPECT_EQ(grid.EditingText(), "1,2,3");
  EXPECT_EQ(IBProposta.State(), TableState::Browse);
  EXPECT_EQ(sheet.CellText(1, C::kTotalPrice), "");
  // The thousands point is no key of a price, as in the proposal window's price boxes.
  TypeCells(
      "\x1b"
      "1.5");
  EXPECT_EQ(grid.EditingText(), "15");
  EXPECT_EQ(journal.stored, 2);
}

TEST_F(PriceSheetTest, StatusAndBrandAreTypedInCapitals) {
  Items({{"1/2026", "10", 2}, {"1/2026", "11", 3}, {"1/2026", "12", 4}});
  grid.SetCell(0, C::kBrand);
  TypeCells("acm\xE9\t");
  EXPECT_EQ(sheet.CellText(0, C::kBrand), "ACM\xC9");
  TypeCells("c\r");  // the beginning of a status is enough
  TypeCells("nao cotou\r");
  EXPECT_EQ(Column(C::kStatus), (Texts{"COTOU", "N\xC3O COTOU", ""}));
  TypeCells("talvez\r");
  EXPECT_EQ(desk.Messages(), (Texts{"Informe no Status COTOU ou N\xC3O COTOU."}));
  EXPECT_TRUE(grid.Editing());
  EXPECT_EQ(grid.EditingText(), "TALVEZ");
  User([&] { grid.UserPick("N\xC3O COTOU"); });
  EXPECT_FALSE(grid.Editing());
  EXPECT_EQ(sheet.CellText(2, C::kStatus), "N\xC3O COTOU");
  // Read-only columns take nothing.
  grid.SetCell(0, C::kQuantity);
  TypeCells("5");
  EXPECT_FALSE(grid.Editing());
  EXPECT_EQ(desk.Count(ScriptedDesktop::Kind::Beep), 1);
}

// A cell is edited in a text box: each change of its text comes to the sheet, which applies the
// column's rules to it or refuses it with a beep, keeping the text and caret it had.
TEST_F(PriceSheetTest, TextBoxChangesGoThroughTheColumnsRules) {
  Items({{"1/2026", "10", 2}});
  struct Case {
    int column;
    std::string before;  // the edit's text before the change, the caret at its end
    std::string typed;   // the box's text after the change
    std::size_t caret;   // and where its caret stands
    std::string text;    // the edit's text afterwards
    std::size_t after;   // and its caret
  };
  const std::string longest(255, 'A');
  const Case cases[] = {
      // Capitals, whatever the box shows.
      {C::kBrand, "", "acm\xE9 ltda", 9, "ACM\xC9 LTDA", 9},
      {C::kStatus, "CO", "cotou", 5, "COTOU", 5},
      // A change anywhere in the text, the caret where the box has it.
      {C::kBrand, "ACME", "AxCME", 2, "AXCME", 2},
      {C::kBrand, "ACME", "AE", 1, "AE", 1},
      {C::kBrand, "ACME", "ACME", 99, "ACME", 4},
      // A cell copied from a spreadsheet comes with a line end: it is dropped.
      {C::kBrand, "", "bic\r\n", 5, "BIC", 3},
      {C::kBrand, "AE", "Abic\nE", 5, "ABICE", 4},
      // Control characters (several cells, a tab) are refused.
      {C::kBrand, "ACME", "AC\tME", 3, "ACME", 4},
      {C::kBrand, "ACME", "A\r\nB\tC", 6, "ACME", 4},
      {C::kBrand, "ACME", "AC\x01ME", 3, "ACME", 4},
      // A price takes the keys of a number: no thousands point, no letters.
      {C::kUnitPrice, "", "12,5", 4, "12,5", 4},
      {C::kUnitPrice, "12", "1.2", 2, "12", 2},
      {C::kUnitPrice, "12", "12a", 3, "12", 2},
      {C::kUnitPrice, "1,5", "10,5", 2, "10,5", 2},
      // The brand's and the status's lengths.
      {C::kBrand, longest.substr(1), longest, 255, longest, 255},
      {C::kBrand, longest, longest + "B", 256, longest, 255},
      {C::kStatus, "N\xC3O COTOU", "N\xC3O COTOU AGORAS", 16, "N\xC3O COTOU", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    grid.CancelEdit();
    grid.SetCell(0, c.column);
    User([&] { grid.UserKey(SheetKey::Backspace); });  // an empty edit
    User([&] { grid.UserEditText(c.before, c.before.size()); });
    ASSERT_EQ(grid.EditingText(), c.before);
    const int beeps = desk.Count(ScriptedDesktop::Kind::Beep);
    User([&] { grid.UserEditText(c.typed, c.caret); });
    EXPECT_TRUE(grid.Editing());
    EXPECT_EQ(grid.EditingText(), c.text);
    EXPECT_EQ(grid.EditingCaret(), c.after);
    const bool refused = c.text == c.before && c.typed != c.before;
    EXPECT_EQ(desk.Count(ScriptedDesktop::Kind::Beep) - beeps, refused ? 1 : 0);
  }
  EXPECT_TRUE(desk.Messages().empty());
  EXPECT_EQ(sheet.CellText(0, C::kBrand), "");  // nothing stored before Enter
}

// In an edit the keys that move within a text, Delete, Backspace and Ctrl+V are the text box's;
// outside one they move between cells, empty a cell, start an empty edit and paste a block. A
// character typed on a cell starts its edit, and one typed in an edit goes in at the caret.
TEST_F(PriceSheetTest, KeysOfTheTextBoxAndKeysOfTheCells) {
  Items({{"1/2026", "10", 2}, {"1/2026", "11", 3}});
  grid.SetCell(0, C::kBrand);
  EXPECT_TRUE(grid.UserKey(SheetKey::Right));
  EXPECT_EQ(grid.Column(), C::kStatus);
  EXPECT_TRUE(grid.UserKey(SheetKey::Home));
  EXPECT_EQ(grid.Column(), C::kPregao);
  grid.SetCell(0, C::kBrand);
  TypeCells("ac");
  EXPECT_EQ(grid.EditingCaret(), 2u);
  desk.clipboard = "X\tY";
  for (const SheetKey key :
       {SheetKey::Left, SheetKey::Right, SheetKey::Home, SheetKey::End, SheetKey::FirstRow,
        SheetKey::LastRow, SheetKey::Delete, SheetKey::Backspace, SheetKey::Paste}) {
    EXPECT_FALSE(grid.UserKey(key));
  }
  EXPECT_TRUE(grid.Editing());
  EXPECT_EQ(grid.EditingText(), "AC");
  EXPECT_EQ(grid.Column(), C::kBrand);
  User([&] { grid.UserEditCaret(1); });  // the box's caret after the A
  TypeCells("b");
  EXPECT_EQ(grid.EditingText(), "ABC");
  EXPECT_EQ(grid.EditingCaret(), 2u);
  TypeCells("\r");
  EXPECT_EQ(sheet.CellText(0, C::kBrand), "ABC");
  EXPECT_EQ(grid.Row(), 1u);
  // F2 edits the cell's text as it stands, the caret at its end.
  User([&] { grid.UserKey(SheetKey::Up); });
  User([&] { grid.UserKey(SheetKey::Edit); });
  EXPECT_EQ(grid.EditingText(), "ABC");
  EXPECT_EQ(grid.EditingCaret(), 3u);
  TypeCells("\x1b");
  // Outside an edit: Backspace starts an empty one, Delete empties the cell.
  User([&] { grid.UserKey(SheetKey::Backspace); });
  EXPECT_TRUE(grid.Editing());
  EXPECT_EQ(grid.EditingText(), "");
  TypeCells("\x1b");
  User([&] { grid.UserKey(SheetKey::Delete); });
  EXPECT_EQ(sheet.CellText(0, C::kBrand), "");
  EXPECT_EQ(desk.Count(ScriptedDesktop::Kind::Beep), 0);
}

TEST_F(PriceSheetTest, RowsQuotedButIncompleteAreMarked) {
  Items({{"1/2026", "10", 2}, {"1/2026", "11", 2}, {"1/2026", "12", 2}, {"1/2026", "13", 2}});
  Paste(0, C::kBrand,
        "A\tCOTOU\t1,00\t2,00\n"  // complete
        "\tCOTOU\t1,00\t3,00\n"   // no brand, a wrong total
        "B\tN\xC3O COTOU\t\t\n"   // not quoted: no mark
        "B\t\t\t\n");             // no status yet: no mark
  EXPECT_EQ(sheet.RowNote(0), "");
  EXPECT_EQ(sheet.RowNote(1),
            "A conferir: total difere de quantidade \xD7 pre\xE7o unit\xE1rio; cotado sem marca");
  EXPECT_EQ(sheet.RowNote(2), "");
  EXPECT_EQ(sheet.RowNote(3), "");
}

TEST_F(PriceSheetTest, APasteIsAllOrNothing) {
  Items({{"1/2026", "10", 2}, {"1/2026", "11", 3}, {"1/2026", "12", 4}});
  Paste(0, C::kUnitPrice, "1,00\t2,00\r\n3,00\t4,00\r\n");
  EXPECT_EQ(Column(C::kUnitPrice), (Texts{"1,00", "3,00", ""}));
  EXPECT_EQ(Column(C::kTotalPrice), (Texts{"2,00", "4,00", ""}));

  // One bad cell: nothing changes, and the message names the first bad cells.
  Paste(0, C::kBrand, "a\tcotou\t5,00\nb\tsim\t10.50\nc\t\t1.234,56\n");
  ASSERT_EQ(desk.Messages().size(), 1u);
  EXPECT_EQ(desk.Messages()[0],
            "Nada foi colado: 2 c\xE9lulas n\xE3o podem ser coladas (os pre\xE7os se escrevem "
            "como 1.234,56, sem sinal; o status \xE9 COTOU ou N\xC3O COTOU; a marca vai numa "
            "linha s\xF3, sem \"|\", com at\xE9 255 caracteres).\n"
            "Linha 2, Status: \"sim\"\nLinha 2, Pre\xE7o Unit\xE1rio: \"10.50\"");
  EXPECT_EQ(Column(C::kBrand), (Texts{"", "", ""}));
  EXPECT_EQ(Column(C::kUnitPrice), (Texts{"1,00", "3,00", ""}));

  // Only the editable columns take a paste.
  Paste(0, C::kQuantity, "1\t2");
  Paste(0, C::kTotalPrice, "1\t2");
  EXPECT_EQ(desk.Messages().size(), 3u);
  EXPECT_EQ(Column(C::kTotalPrice), (Texts{"2,00", "4,00", ""}));

  // Longer than the rows below: it stops at the last row, and says so.
  Paste(1, C::kBrand, "x\ny\nz\nw");
  EXPECT_EQ(Column(C::kBrand), (Texts{"", "X", "Y"}));
  EXPECT_EQ(desk.Messages().back(),
            "A colagem parou na \xFAltima linha: 2 linhas copiadas ficaram de fora.");

  // Characters the program cannot keep: nothing is pasted.
  desk.clipboardSpellable = false;
  Paste(0, C::kBrand, "?");
  EXPECT_EQ(Column(C::kBrand), (Texts{"", "X", "Y"}));
  EXPECT_TRUE(desk.Errors().empty());
}

TEST_F(PriceSheetTest, UndoTakesBackEachStepWhole) {
  Items({{"1/2026", "10", 2}, {"1/2026", "11", std::nullopt}, {"1/2026", "12", 3}});
  Paste(0, C::kUnitPrice, "1,00\n5,00");
  grid.SetCell(2, C::kUnitPrice);
  TypeCells("0,375\r");
  User([&] { window.CalcularBtnClick(); });
  // Rows without a quantity or a unit price are left alone.
  EXPECT_EQ(Column(C::kTotalPrice), (Texts{"2,00", "", "1,13"}));
  EXPECT_EQ(desk.Messages().back(), "Totais calculados: 2 linhas alteradas.");
  Paste(1, C::kTotalPrice, "5\r\n\"\"\r\n");  // an empty price cell empties the field
  EXPECT_EQ(Column(C::kTotalPrice), (Texts{"2,00", "5,00", ""}));
  StoredRows journal;
  IBProposta.SetRowKeeper(&journal);

  Undo();  // the paste
  EXPECT_EQ(Column(C::kTotalPrice), (Texts{"2,00", "", "1,13"}));
  EXPECT_EQ(journal.stored, 2);  // the undo's posts are kept too
  Undo();                        // the totals
  EXPECT_EQ(Column(C::kTotalPrice), (Texts{"", "", ""}));
  EXPECT_TRUE(IBProposta.IsNullAt(0, Field(PropostaField::PR_TOTAL)));
  Undo();  // the typed cell
  Undo();  // the first paste
  EXPECT_EQ(Column(C::kUnitPrice), (Texts{"", "", ""}));
  EXPECT_TRUE(IBProposta.IsNullAt(0, Field(PropostaField::PR_UNITA)));
  EXPECT_FALSE(sheet.CanUndo());
  Undo();
  EXPECT_EQ(desk.Count(ScriptedDesktop::Kind::Beep), 1);
}

TEST_F(PriceSheetTest, ImportFillsTheRowsOfThisPregaoByCode) {
  Items({{"1/2026", "000123", 2},
         {"2/2026", "000123", 2, "1"},
         {"1/2026", "000124", 1},
         {"1/2026", "ABC", 1}});
  TempDir dir;
  const std::string csv = dir.Write("precos.csv",
                                    "Codigo;Marca;Preco Unitario;Status;Preco Total\r\n"
                                    "123;acme;1.234,50;cotou;2.469,00\r\n"
                                    " abc ;;7,00;;\r\n"
                                    "999;x;1,00;;\r\n");
  desk.dialogAnswers = {csv};
  grid.SetCell(0, C::kBrand);
  User([&] { window.ImportarBtnClick(); });
  EXPECT_EQ(desk.Messages(), (Texts{"Pre\xE7os importados: 2 linhas preenchidas.\n"
                                    "C\xF3"
                                    "digos n\xE3o encontrados neste preg\xE3o: 999."}));
  EXPECT_EQ(Column(C::kBrand), (Texts{"ACME", "", "", ""}));  // the other pregão is left alone
  EXPECT_EQ(Column(C::kUnitPrice), (Texts{"1.234,50", "", "", "7,00"}));
  EXPECT_EQ(Column(C::kStatus), (Texts{"COTOU", "", "", ""}));
  EXPECT_EQ(Column(C::kTotalPrice), (Texts{"2.469,00", "", "", ""}));

  // A bad line changes nothing and is named.
  const std::string bad =
      dir.Write("ruim.csv", "Codigo;Marca;Preco Unitario\n124;x;1,00\n124;y;1.5\n");
  desk.dialogAnswers = {bad};
  User([&] { window.ImportarBtnClick(); });
  EXPECT_EQ(desk.Messages().back(),
            "Nada foi importado.\nLinha 3: Pre\xE7o Unit\xE1rio \"1.5\" n\xE3o \xE9 um n\xFAmero "
            "como 1.234,56.");
  EXPECT_EQ(sheet.CellText(2, C::kBrand), "");

  // An earlier return proposal, on the other pregão's row; the rows are never added to.
  const std::string earlier =
      dir.Write("2_Ret_Proposta_2_2026CIDADE", "2/2026|1|123|CAFE|OUTRA|5|KG|3,25|16,25|COTOU\r\n");
  desk.dialogAnswers = {earlier};
  grid.SetCell(1, C::kBrand);
  User([&] { window.ImportarBtnClick(); });
  EXPECT_EQ(Column(C::kBrand), (Texts{"ACME", "OUTRA", "", ""}));
  EXPECT_EQ(Column(C::kUnitPrice), (Texts{"1.234,50", "3,25", "", "7,00"}));
  EXPECT_EQ(IBProposta.RowCount(), 4u);

  Undo();
  Undo();
  EXPECT_EQ(Column(C::kBrand), (Texts{"", "", "", ""}));
  EXPECT_EQ(Column(C::kUnitPrice), (Texts{"", "", "", ""}));

  // Two lines for one code: the later one's values hold.
  PriceList twice;
  twice.items = {{1, "124", std::string("PRIMEIRA"), {}, 1.0, {}, {}, {}},
                 {2, "124", std::string("SEGUNDA"), {}, {}, {}, {}, {}}};
  User([&] { sheet.ImportPrices(twice, 0); });
  EXPECT_EQ(sheet.CellText(2, C::kBrand), "SEGUNDA");
  EXPECT_EQ(sheet.CellText(2, C::kUnitPrice), "1,00");

  // A file that cannot be read: the error box, and nothing changes.
  desk.dialogAnswers = {dir.File("nenhum.csv")};
  User([&] { window.ImportarBtnClick(); });
  EXPECT_EQ(desk.Errors().size(), 1u);
}

TEST_F(PriceSheetTest, PastedBlocksAsSpreadsheetsCopyThem) {
  const char* const kNaoCotou = "N\xC3O COTOU";
  const std::string kRefused =
      "Nada foi colado: 1 c\xE9lula n\xE3o pode ser colada (os pre\xE7os se escrevem como "
      "1.234,56, sem sinal; o status \xE9 COTOU ou N\xC3O COTOU; a marca vai numa linha s\xF3, "
      "sem \"|\", com at\xE9 255 caracteres).\n";
  const struct {
    int column;
    const char* clipboard;
    Texts brands, statuses, unitPrices, totals;
    std::string message;
  } cases[] = {
      // Quoted cells keep the rows in line; a line break in a brand is refused by name.
      {C::kBrand,
       "\"ACME \"\"X\"\"\"\tCOTOU\t1,00\r\nFABER\tN\xC3O COTOU\t2,00\r\n",
       {"ACME \"X\"", "FABER", ""},
       {"COTOU", kNaoCotou, ""},
       {"1,00", "2,00", ""},
       {"", "", ""},
       ""},
      {C::kBrand,
       "\"ACME\nLTDA\"\tCOTOU\t1,00\r\nFABER\tN\xC3O COTOU\t2,00\r\n",
       {"", "", ""},
       {"", "", ""},
       {"", "", ""},
       {"", "", ""},
       kRefused + "Linha 1, Marca: \"ACME LTDA\""},
      {C::kBrand,
       "A|B\r\n",
       {"", "", ""},
       {"", "", ""},
       {"", "", ""},
       {"", "", ""},
       kRefused + "Linha 1, Marca: \"A|B\""},
      // A tab before the line end is an empty cell, not a column past the last one.
      {C::kTotalPrice,
       "5,00\t\r\n",
       {"", "", ""},
       {"", "", ""},
       {"", "", ""},
       {"5,00", "", ""},
       ""},
      {C::kUnitPrice,
       "5,00\t\r\n6,00\t7,00\r\n\r\n",
       {"", "", ""},
       {"", "", ""},
       {"5,00", "6,00", ""},
       {"", "7,00", ""},
       ""},
      // Prices: no sign, the accounting zero as 0.
      {C::kUnitPrice,
       "-1,00\r\n",
       {"", "", ""},
       {"", "", ""},
       {"", "", ""},
       {"", "", ""},
       kRefused + "Linha 1, Pre\xE7o Unit\xE1rio: \"-1,00\""},
      {C::kUnitPrice,
       "R$ -1,00\r\n",
       {"", "", ""},
       {"", "", ""},
       {"", "", ""},
       {"", "", ""},
       kRefused + "Linha 1, Pre\xE7o Unit\xE1rio: \"R$ -1,00\""},
      {C::kUnitPrice,
       " R$ -   \t R$ 1.234,50 \r\n",
       {"", "", ""},
       {"", "", ""},
       {"0,00", "", ""},
       {"1.234,50", "", ""},
       ""},
  };
  for (const auto& c : cases) {
    Items({{"1/2026", "10", 2}, {"1/2026", "11", 3}, {"1/2026", "12", 4}});
    desk.events.clear();
    Paste(0, c.column, c.clipboard);
    EXPECT_EQ(Column(C::kBrand), c.brands) << c.clipboard;
    EXPECT_EQ(Column(C::kStatus), c.statuses) << c.clipboard;
    EXPECT_EQ(Column(C::kUnitPrice), c.unitPrices) << c.clipboard;
    EXPECT_EQ(Column(C::kTotalPrice), c.totals) << c.clipboard;
    EXPECT_EQ(desk.Messages(), c.message.empty() ? Texts{} : Texts{c.message}) << c.clipboard;
  }
}

TEST_F(PriceSheetTest, ATypedPriceHasNoSignNorExponent) {
  Items({{"1/2026", "10", 2}});
  grid.SetCell(0, C::kUnitPrice);
  for (const char* typed : {"-1", "1E-30", "1e3"}) {
    TypeCells(std::string(typed) + "\r");
    EXPECT_TRUE(grid.Editing()) << typed;
    TypeCells("\x1b");
  }
  EXPECT_EQ(desk.Errors(),
            (Texts{"'-1' is not a valid floating point value for field 'PR_UNITA'",
                   "'1E-30' is not a valid floating point value for field 'PR_UNITA'",
                   "'1e3' is not a valid floating point value for field 'PR_UNITA'"}));
  EXPECT_TRUE(IBProposta.IsNullAt(0, Field(PropostaField::PR_UNITA)));
  TypeCells("0,5\r");
  EXPECT_EQ(sheet.CellText(0, C::kUnitPrice), "0,50");
}

TEST_F(PriceSheetTest, ImportTakesThePregaoItemAndCodeTheFileNames) {
  // The run's return proposal: two pregões, and one code quoted as two items (a quota).
  const std::string run =
      "13/2026|1|000123|CAFE|OUTRA|1|PCT|99|99|COTOU\r\n"
      "12/2026|1|000123|CAFE|MELITTA|10|PCT|12,5|125|COTOU\r\n"
      "12/2026|5|000123|CAFE|PILAO|2|PCT|13|26|COTOU\r\n"
      "12/2026|2|000124|ACUCAR||5|KG|0|0|\r\n";
  const struct {
    const char* name;
    std::string bytes;
    std::size_t row;
    Texts brands, totals;
    const char* message;
  } cases[] = {
      {"2_Ret_Proposta_12_2026CIDADE",
       run,
       0,
       {"MELITTA", "", "PILAO", ""},
       {"125,00", "", "26,00", ""},
       "Pre\xE7os importados: 3 linhas preenchidas."},
      {"2_Ret_Proposta_12_2026CIDADE",
       run,
       3,
       {"", "", "", "OUTRA"},
       {"", "", "", "99,00"},
       "Pre\xE7os importados: 1 linha preenchida."},
      {"2_Ret_Proposta_9_2025CIDADE",
       "9/2025|1|000123|CAFE|VELHA|1|PCT|1|1|COTOU\r\n",
       0,
       {"", "", "", ""},
       {"", "", "", ""},
       "Nada foi importado: o arquivo n\xE3o tem linhas do preg\xE3o 12/2026."},
      {"precos.csv",
       "N\xBA Preg\xE3o;Item;C\xF3"
       "digo;Marca;Pre\xE7o Unit\xE1rio;Pre\xE7o Total\r\n"
       "13/2026;1;123;X;;9,00\r\n"
       "12/2026;5;123;PILAO;;26,00\r\n"
       "12/2026;7;124;Y;;1,00\r\n",
       0,
       {"", "", "PILAO", ""},
       {"", "", "26,00", ""},
       "Pre\xE7os importados: 1 linha preenchida.\n"
       "C\xF3"
       "digos n\xE3o encontrados neste preg\xE3o: 124 (item 7)."},
      {"precos.csv",
       "Preg\xE3o;C\xF3"
       "digo;Marca;Pre\xE7o Unit\xE1rio\r\n"
       "13/2026;123;X;9,00\r\n",
       0,
       {"", "", "", ""},
       {"", "", "", ""},
       "Nada foi importado: o arquivo n\xE3o tem linhas do preg\xE3o 12/2026."},
  };
  TempDir dir;
  for (const auto& c : cases) {
    Items({{"12/2026", "000123", 10, "1"},
           {"12/2026", "000124", 5, "2"},
           {"12/2026", "000123", 2, "5"},
           {"13/2026", "000123", 1, "1"}});
    desk.events.clear();
    desk.dialogAnswers = {dir.Write(c.name, c.bytes)};
    grid.SetCell(c.row, C::kBrand);
    User([&] { window.ImportarBtnClick(); });
    EXPECT_EQ(desk.Messages(), Texts{c.message}) << c.name << " " << c.row;
    EXPECT_EQ(Column(C::kBrand), c.brands) << c.name << " " << c.row;
    EXPECT_EQ(Column(C::kTotalPrice), c.totals) << c.name << " " << c.row;
  }
}

TEST_F(PriceSheetTest, ImportsFilesAsLibreOfficeAndExcelSaveThem) {
  const struct {
    const char* file;
    Texts brands, statuses, unitPrices, totals;
    const char* message;
  } cases[] = {
      // LibreOffice on Linux: UTF-8 without a mark, a description over two lines and one with a
      // character Windows-1252 lacks, the pregão and the item.
      {"precos_libreoffice.csv",
       {"MELITTA", "UNI\xC3O \"REFINADO\"", "PIL\xC3O", ""},
       {"COTOU", "COTOU", "COTOU", ""},
       {"12,50", "4,25", "13,00", ""},
       {"125,00", "21,25", "26,00", ""},
       "Pre\xE7os importados: 3 linhas preenchidas."},
      // Excel's "CSV UTF-8": the mark, CR LF, the accounting format's zero, codes alone.
      {"precos_excel_utf8.csv",
       {"NESCAF\xC9", "DA BARRA; ESPECIAL", "NESCAF\xC9", ""},
       {"N\xC3O COTOU", "COTOU", "N\xC3O COTOU", ""},
       {"0,00", "4,40", "0,00", ""},
       {"0,00", "22,00", "0,00", ""},
       "Pre\xE7os importados: 3 linhas preenchidas."},
      // Excel's plain "CSV": Windows-1252 after a line "sep=;", CR LF.
      {"precos_excel.csv",
       {"", "UNI\xC3O", "PIL\xC3O", ""},
       {"", "", "", ""},
       {"", "4,30", "13,10", ""},
       {"", "21,50", "26,20", ""},
       "Pre\xE7os importados: 2 linhas preenchidas."},
      // Saved by LibreOffice Calc 7.4 itself from precos_calc.fods ("Salvar como" CSV with ";",
      // cells as shown): codes as text and as a number, a description over two lines, the
      // currency and the accounting zero as shown, the status in small letters. In UTF-8 without a
      // mark, with a character Windows-1252 lacks in the description, and in Windows-1252, where
      // Calc wrote "?" for it.
      {"precos_calc_utf8.csv",
       {"ACME", "JO\xC3O & CIA", "ACME", ""},
       {"COTOU", "N\xC3O COTOU", "COTOU", ""},
       {"1.234,50", "12,50", "1.234,50", ""},
       {"", "", "", ""},
       "Pre\xE7os importados: 3 linhas preenchidas.\nC\xF3"
       "digos n\xE3o encontrados neste preg\xE3o: 0125."},
      {"precos_calc_1252.csv",
       {"ACME", "JO\xC3O & CIA", "ACME", ""},
       {"COTOU", "N\xC3O COTOU", "COTOU", ""},
       {"1.234,50", "12,50", "1.234,50", ""},
       {"", "", "", ""},
       "Pre\xE7os importados: 3 linhas preenchidas.\nC\xF3"
       "digos n\xE3o encontrados neste preg\xE3o: 0125."},
  };
  for (const auto& c : cases) {
    Items({{"12/2026", "000123", 10, "1"},
           {"12/2026", "000124", 5, "2"},
           {"12/2026", "000123", 2, "5"},
           {"13/2026", "000123", 1, "1"}});
    desk.events.clear();
    desk.dialogAnswers = {std::string(PREGAO_FIXTURES) + "/" + c.file};
    grid.SetCell(0, C::kBrand);
    User([&] { window.ImportarBtnClick(); });
    EXPECT_EQ(desk.Messages(), Texts{c.message}) << c.file;
    EXPECT_EQ(Column(C::kBrand), c.brands) << c.file;
    EXPECT_EQ(Column(C::kStatus), c.statuses) << c.file;
    EXPECT_EQ(Column(C::kUnitPrice), c.unitPrices) << c.file;
    EXPECT_EQ(Column(C::kTotalPrice), c.totals) << c.file;
  }
}

TEST_F(PriceSheetTest, LastPricesAndPreviousPricesComeFromTheHistory) {
  TempDir data;
  StoreOpening opening = Database::Open(data.File("pregao"));
  ASSERT_NE(opening.database, nullptr);
  Database& db = *opening.database;
  const auto bid = [](const char* pregao, const char* town, Date day, const char* code,
                      const char* description, const char* unit, const char* brand, double price) {
    PastBid b;
    b.pregao = pregao;
    b.municipality = town;
    b.pregaoDate = day;
    b.item = "1";
    b.code = code;
    b.description = description;
    b.unit = unit;
    b.quantity = 1;
    b.brand = brand;
    b.status = std::string(kStatusCotou);
    b.unitPrice = price;
    b.totalPrice = price;
    b.recordedOn = day;
    return b;
  };
  const char* const kConceicao = "CONCEI\xC7\xC3O DO PAR\xC1";
  RecordProposal(db, {bid("001/2026", kConceicao, MakeDate(2026, 3, 10), "000123",
                          "CAF\xC9 TORRADO 500 G", "PCT", "PIL\xC3O", 12.5)});
  RecordProposal(db, {bid("002/2026", "BELO HORIZONTE", MakeDate(2026, 4, 1), "123",
                          "CAF\xC9 TORRADO 500 G", "PCT", "MELITTA", 13),
                      bid("002/2026", "BELO HORIZONTE", MakeDate(2026, 4, 1), "777",
                          "A\xC7\xDA\x43\x41R CRISTAL 1 KG", "UND", "UNI\xC3O", 4.35)});

  // The pregão of the rows is one of Conceição do Pará.
  Table& IBpregao = windows.session.IBpregao;
  IBpregao.CreateEmpty();
  IBpregao.Insert();
  IBpregao.SetText(IBpregao.FieldIndex(PregaoField::NUM_PREGAO), "045/2026");
  IBpregao.SetText(IBpregao.FieldIndex(PregaoField::PREFEITURA), kConceicao);
  IBpregao.Post();
  Items({{"045/2026", "123", 2},
         {"045/2026", "999", 3},
         {"045/2026", "555", 1},
         {"045/2026", "123", 1},
         {"045/2026", "777", 1}});
  const auto set = [&](std::size_t row, const char* field, const char* text) {
    IBProposta.MoveTo(row);
    IBProposta.Edit();
    IBProposta.SetText(Field(field), text);
    IBProposta.Post();
  };
  set(1, PropostaField::DESCRICAO, "A\xE7\xFA\x63\x61r cristal, 1 KG");
  set(1, PropostaField::UNIDADE, "UN");
  set(2, PropostaField::DESCRICAO, "CANETA");
  set(3, PropostaField::PR_UNITA, "20");  // priced already
  set(4, PropostaField::STATUS, "N\xC3O COTOU");

  // Without a database the column is empty and the button says why.
  desk.modalScripts["TPlanilhaPrecos"] = [&](Form&) {
    EXPECT_EQ(Column(C::kLastPrice), (Texts{"", "", "", "", ""}));
    User([&] { window.AnterioresBtn.Click(); });
  };
  User([&] { window.ShowOn(0); });
  EXPECT_EQ(desk.Messages(), Texts{std::string(kKeptDataUnavailable)});
  desk.events.clear();

  windows.database = std::move(opening.database);
  StoredRows journal;
  desk.modalScripts["TPlanilhaPrecos"] = [&](Form&) {
    // The last price of the item as the history finds it (its code at this municipality, else its
    // description and unit), with its date and place in the tooltip.
    EXPECT_EQ(Column(C::kLastPrice), (Texts{"12,50", "4,35", "", "12,50", ""}));
    EXPECT_EQ(sheet.CellNote(0, C::kLastPrice), "\xDAltimo pre\xE7o: 12,50 em 10/03/2026, " +
                                                    std::string(kConceicao) +
                                                    " (preg\xE3o 001/2026)");
    EXPECT_EQ(sheet.CellNote(1, C::kLastPrice),
              "\xDAltimo pre\xE7o: 4,35 em 01/04/2026, BELO HORIZONTE (preg\xE3o 002/2026)");
    EXPECT_EQ(sheet.CellNote(2, C::kLastPrice), "");
    EXPECT_EQ(sheet.CellNote(0, C::kUnitPrice), "");
    // The column is read-only.
    grid.SetCell(0, C::kLastPrice);
    TypeCells("1");
    EXPECT_FALSE(grid.Editing());

    // A cell edit the table refuses stops the button, as it stops the others.
    grid.SetCell(2, C::kUnitPrice);
    TypeCells("1,2,3");
    User([&] { window.AnterioresBtn.Click(); });
    EXPECT_EQ(Column(C::kBrand), (Texts{"", "", "", "", ""}));
    TypeCells("\x1b");

    IBProposta.SetRowKeeper(&journal);
    User([&] { window.UserAccessKey('A'); });
    // The same code at the same municipality first (not the newer bid of another town); else the
    // same description and unit once normalised; a row priced or not bid is left alone.
    EXPECT_EQ(Column(C::kBrand), (Texts{"PIL\xC3O", "UNI\xC3O", "", "", ""}));
    EXPECT_EQ(Column(C::kUnitPrice), (Texts{"12,50", "4,35", "", "20,00", ""}));
    EXPECT_EQ(journal.stored, 2);  // one post a row filled, kept like any other
    Undo();
    EXPECT_EQ(Column(C::kBrand), (Texts{"", "", "", "", ""}));
    EXPECT_EQ(Column(C::kUnitPrice), (Texts{"", "", "", "20,00", ""}));
  };
  User([&] { window.ShowOn(0); });
  IBProposta.SetRowKeeper(nullptr);
  EXPECT_EQ(desk.Errors(),
            (Texts{"'1,2,3' is not a valid floating point value for field 'PR_UNITA'"}));
  EXPECT_EQ(desk.Messages(),
            (Texts{"Pre\xE7os anteriores: 2 linhas preenchidas, dos preg\xF5\x65s 001/2026 (" +
                   std::string(kConceicao) +
                   "), 002/2026 (BELO HORIZONTE).\n1 linha sem pre\xE7o ficou como estava: o "
                   "hist\xF3rico n\xE3o tem pre\xE7o para ela."}));
}

TEST_F(PriceSheetTest, OpenedFromTheProposalWindowAndClosedBackOnItsRow) {
  TCadastro01& proposal = *windows.Cadastro01;
  proposal.Show();
  // Before any import the table is closed: the button fails as the navigation buttons do.
  User([&] { proposal.UserAccessKey('N'); });
  EXPECT_EQ(desk.Errors(),
            (Texts{"IBProposta: Cannot perform this operation on a closed dataset"}));
  EXPECT_FALSE(window.Visible());

  Items({{"1/2026", "10", 2}, {"1/2026", "11", 3}, {"1/2026", "12", 4}});
  IBProposta.MoveTo(1);
  // Esc as the sheet's view hands it over: to the cell's edit first, else to the window.
  const auto esc = [&] {
    User([&] {
      if (!grid.UserKey(SheetKey::Escape)) window.UserKeyPress(27);
    });
  };
  desk.modalScripts["TPlanilhaPrecos"] = [&](Form&) {
    EXPECT_EQ(grid.Row(), 1u);
    EXPECT_EQ(grid.Column(), C::kBrand);
    EXPECT_EQ(window.ActiveControl(), &grid);
    User([&] { grid.UserKey(SheetKey::Down); });
    TypeCells("x");
    esc();  // the cell's edit goes
    EXPECT_TRUE(window.Visible());
    esc();  // the window closes
    EXPECT_FALSE(window.Visible());
  };
  User([&] { proposal.UserAccessKey('N'); });
  EXPECT_FALSE(window.Visible());
  EXPECT_EQ(IBProposta.RecNo(), 2u);
  EXPECT_EQ(sheet.CellText(2, C::kBrand), "");

  // While a row is being edited in the proposal window, the sheet does not open.
  User([&] { proposal.AlteraBtnClick(); });
  EXPECT_FALSE(proposal.PlanilhaBtn.enabled);
  EXPECT_FALSE(proposal.UserAccessKey('N'));
}

}  // namespace
}  // namespace pregao
