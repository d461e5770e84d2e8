// The proposal laid out on pages, read back as the texts of each page.
#include "document/proposal_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "exchange/file_names.h"
#include "support/proposal_rows.h"
#include "tables/definitions.h"
#include "tables/session.h"

namespace pregao {
namespace {

// The three tables open, and the proposal built from them with a plain measure.
struct OpenTables : Session, ProposalRows {
  OpenTables() : ProposalRows{Session::IBpregao, Session::IBProposta, Session::IBFornecedor} {
    Open();
  }
  Document Build(const ProposalConditions& c = {}, const std::vector<FileDigest>& files = {},
                 bool outOfDate = false) {
    return BuildProposalDocument(Session::IBpregao, Session::IBProposta, Session::IBFornecedor, c,
                                 {files, outOfDate}, measure);
  }
  PlainMeasure measure;
};

// Each page's texts, one a line, in the order they were placed.
std::vector<std::string> PageTexts(const Document& doc) {
  std::vector<std::string> pages;
  for (const DocumentPage& page : doc.pages) {
    std::string text;
    for (const PlacedText& t : page.texts) text += t.text + "\n";
    pages.push_back(text);
  }
  return pages;
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The top of the first text that is exactly this one.
double TopOf(const DocumentPage& page, const std::string& text) {
  for (const PlacedText& t : page.texts) {
    if (t.text == text) return t.top;
  }
  return -1;
}

TEST(ProposalDocument, HoldsEveryPartOfAProposal) {
  OpenTables t;
  t.Pregao("012/2008", MakeDate(2008, 3, 5), "CIDADE", "76.105.675/0001-67");
  t.Supplier("012/2008");
  t.Add({.item = "1", .description = "CANETA ESFEROGRAFICA AZUL", .unitPrice = 1.5, .total = 15});
  t.Add({.item = "2",
         .description = "PAPEL A4",
         .quantity = 50,
         .unitPrice = 24.7099,
         .total = 1235.5});
  t.Add({.item = "3", .unitPrice = {}, .total = {}, .status = "N\xC3O COTOU"});
  ProposalConditions c;
  c.place = "Curitiba/PR";
  c.date = MakeDate(2026, 12, 17);
  c.validityDays = "60";
  c.deliveryTime = "10 dias";
  c.paymentTerms = "30 dias ap\xF3s a entrega";
  c.bank = "Banco do Brasil";
  c.branch = "1234-5";
  c.account = "98765-0";
  const std::vector<FileDigest> files = {{"1_Ret_Pregao_012_2008CIDADE", std::string(64, 'a')},
                                         {"2_Ret_Proposta_012_2008CIDADE", std::string(64, 'b')},
                                         {"3_Ret_Fornecedor_012_2008CIDADE", std::string(64, 'c')}};
  const Document doc = t.Build(c, files);
  ASSERT_EQ(doc.pages.size(), 1u);
  const std::string text = PageTexts(doc)[0];
  for (const char* part : {
           "PROPOSTA DE PRE\xC7OS\n",
           "Preg\xE3o n\xBA 012/2008    Data: 05/03/2008\n",
           "Prefeitura: CIDADE    CNPJ: 76.105.675/0001-67\n",
           "Raz\xE3o social: PAPELARIA CENTRAL LTDA\n",
           "CNPJ: 11.222.333/0001-81\n",
           "Microempresa: Sim\n",
           "Representante: JOSE DA SILVA    CPF: 111.444.777-35    RG: 12345678\n",
           "Descri\xE7\xE3o\n",
           "CANETA ESFEROGRAFICA AZUL\n",
           "R$ 24,7099\n",  // a price's decimals are kept
           "R$ 1.235,50\n",
           "Valor total dos itens cotados: R$ 1.250,50\n",
           "(mil duzentos e cinquenta reais e cinquenta centavos)\n",
           "Validade da proposta: 60 dias\n",
           "Prazo de entrega: 10 dias\n",
           "Condi\xE7\xF5"
           "es de pagamento: 30 dias ap\xF3s a entrega\n",
           "Dados banc\xE1rios: Banco: Banco do Brasil    Ag\xEAncia: 1234-5    Conta: 98765-0\n",
           "Pontos a conferir\n",
           "Nenhum ponto a conferir.\n",  // 50 x 24,7099 is 1.235,495: within a centavo
           "Curitiba/PR, 17 de dezembro de 2026\n",
           "JOSE DA SILVA\n",
           "CPF: 111.444.777-35\n",
           "2_Ret_Proposta_012_2008CIDADE\n",
           "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc\n",
           "Preg\xE3o n\xBA 012/2008 \x96 Proposta de Pre\xE7os\n",
           "P\xE1gina 1 de 1\n",
       }) {
    EXPECT_TRUE(Has(text, part)) << part << "\n--- in ---\n" << text;
  }
  // The items in the order of the proposal file, and the parts in the order of the proposal.
  const DocumentPage& page = doc.pages[0];
  EXPECT_LT(TopOf(page, "1"), TopOf(page, "2"));
  EXPECT_EQ(TopOf(page, "3"), -1);  // not quoted: left off
  EXPECT_TRUE(Has(text, "Os arquivos de retorno cont\xEAm todos os itens do preg\xE3o.\n"));
  EXPECT_LT(TopOf(page, "Pontos a conferir"), TopOf(page, "JOSE DA SILVA"));
  EXPECT_LT(TopOf(page, "JOSE DA SILVA"), TopOf(page, "2_Ret_Proposta_012_2008CIDADE"));
}

TEST(ProposalDocument, PointsToCheckAndWhatIsLeftOut) {
  OpenTables t;
  t.Pregao("012/2008", MakeDate(2026, 1, 2), "VILA", "");
  t.Add({.item = "1"});
  Document doc = t.Build();
  std::string text = PageTexts(doc)[0];
  EXPECT_TRUE(Has(text, "Nenhum ponto a conferir.\n"));
  EXPECT_TRUE(Has(text, "Nenhum fornecedor cadastrado para este preg\xE3o.\n"));
  EXPECT_TRUE(Has(text, "____ de ________________ de ______\n"));  // dated by hand
  EXPECT_FALSE(Has(text,
                   "CONDI\xC7\xD5"
                   "ES"));
  EXPECT_FALSE(Has(text, "SHA-256"));

  t.Add({.item = "2", .unitPrice = 0});
  t.Add({.item = "3", .brand = "", .unitPrice = 2, .total = 25});
  t.Add({.item = "4", .status = "N\xC3O COTOU"});
  t.Add({.item = "5", .unitPrice = {}, .total = {}, .status = ""});
  t.Add({.item = "6", .quantity = 3, .unitPrice = 10, .total = 30.01});  // within a centavo
  t.Add({.item = "7", .quantity = -1, .unitPrice = 2, .total = -2});
  ProposalConditions all;
  all.includeNotQuoted = true;
  text = PageTexts(t.Build(all))[0];
  EXPECT_FALSE(Has(text, "Nenhum ponto a conferir."));
  EXPECT_TRUE(Has(text, "Item 2: cotado sem pre\xE7o unit\xE1rio ou com total zero.\n"));
  EXPECT_TRUE(Has(text,
                  "Item 3: total difere de quantidade \xD7 pre\xE7o unit\xE1rio; cotado sem "
                  "marca.\n"));
  EXPECT_TRUE(Has(text, "Item 4: pre\xE7o em item n\xE3o cotado.\n"));
  EXPECT_TRUE(Has(text, "Item 5: sem status.\n"));
  EXPECT_TRUE(Has(text, "Item 7: valor negativo.\n"));
  EXPECT_FALSE(Has(text, "Item 6:"));
  EXPECT_FALSE(Has(text, "Item 1:"));
  // Items 2 and 3 quoted: 1, 6 and 7 add up, not 4 (not quoted) nor 5.
  EXPECT_TRUE(Has(text, "Valor total dos itens cotados: R$ 83,01\n"));

  // By default the items not quoted are left off, and so are their points.
  text = PageTexts(t.Build())[0];
  EXPECT_FALSE(Has(text, "Item 4:"));
  EXPECT_FALSE(Has(text, "Item 5:"));
  EXPECT_TRUE(Has(text, "Item 2: cotado sem pre\xE7o unit\xE1rio ou com total zero.\n"));
  EXPECT_TRUE(Has(text, "Valor total dos itens cotados: R$ 83,01\n"));
}

// The items printed: those quoted by default, every item with the option; a pregão with no item
// to print has no proposal.
TEST(ProposalDocument, QuotedItemsOrAllOfThem) {
  OpenTables t;
  t.Pregao("1/2026", MakeDate(2026, 1, 2), "A", "");
  t.Pregao("2/2026", MakeDate(2026, 1, 3), "B", "");
  t.Add({.number = "1/2026", .item = "1", .description = "QUOTED"});
  t.Add({.number = "1/2026", .item = "2", .description = "NOTQUOTED", .status = "N\xC3O COTOU"});
  t.Add({.number = "1/2026", .item = "3", .description = "BLANK", .status = ""});
  t.Add({.number = "2/2026", .item = "1", .description = "OTHER", .status = ""});
  EXPECT_EQ(ProposalPregoes(t.Session::IBpregao, t.Session::IBProposta, false),
            std::vector<std::string>{"1/2026"});
  EXPECT_EQ(ProposalPregoes(t.Session::IBpregao, t.Session::IBProposta, true),
            (std::vector<std::string>{"1/2026", "2/2026"}));
  std::vector<std::string> pages = PageTexts(t.Build());
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_TRUE(Has(pages[0], "QUOTED\n"));
  EXPECT_FALSE(Has(pages[0], "NOTQUOTED\n"));
  EXPECT_FALSE(Has(pages[0], "BLANK\n"));
  EXPECT_TRUE(Has(pages[0], "Nenhum ponto a conferir.\n"));
  ProposalConditions all;
  all.includeNotQuoted = true;
  pages = PageTexts(t.Build(all, {{"1_Ret", "d1"}, {"2_Ret", "d2"}, {"3_Ret", "d3"}}));
  ASSERT_EQ(pages.size(), 2u);
  for (const char* part : {"QUOTED\n", "NOTQUOTED\n", "N\xC3O COTOU\n", "BLANK\n",
                           "Item 3: sem status.\n", "Valor total dos itens cotados: R$ 15,00\n"}) {
    EXPECT_TRUE(Has(pages[0], part)) << part;
  }
  std::size_t marked = 0;
  for (std::size_t at = 0; (at = pages[0].find("N\xC3O COTOU\n", at)) != std::string::npos; ++at) {
    ++marked;
  }
  EXPECT_EQ(marked, 2u);  // the item without a status is marked as not quoted too
  EXPECT_FALSE(Has(pages[0], "cont\xEAm todos os itens"));  // none left out
  EXPECT_TRUE(Has(pages[1], "OTHER\n"));
  EXPECT_TRUE(Has(pages[1], "Valor total dos itens cotados: R$ 0,00\n"));
}

// The widths of the table's columns, from the heading cells of the first page: each column but
// the description as wide as its longest text or heading (PlainMeasure: 3,75 points a character
// of the table's type), the description the rest of the line, and at least 35% of it whatever the
// others hold.
TEST(ProposalDocument, ColumnsAsWideAsTheirTexts) {
  constexpr double kChar = 3.75;
  constexpr double kLine = 595.28 - 84;
  const std::string longUnit = "CAIXA COM 12 UNIDADES";
  const std::string longBrand = "FABRICANTE NACIONAL LTDA.";
  const std::string hugeBrand(300, 'M');
  struct Case {
    const char* what;
    ProposalRows::Item item;
    const char* heading;
    double chars;  // the column's text width in characters; 0: see below
  };
  const Case cases[] = {
      {"a short code: its heading",
       {.item = "1"},
       "C\xF3"
       "digo",
       6},
      {"a long item number", {.item = "123456789012345"}, "Item", 15},
      {"a long unit", {.item = "1"}, "Unid.", 0},
      {"a short brand: its heading", {.item = "1", .brand = "BIC"}, "Marca", 5},
      {"a long brand", {.item = "1", .brand = longBrand}, "Marca", 25},
      {"a price with many decimals",
       {.item = "1", .unitPrice = 1234567.891234, .total = 15},
       "Pre\xE7o unit.",
       19},  // R$ 1.234.567,891234
      {"a short price: its heading", {.item = "1", .unitPrice = 1.5}, "Pre\xE7o unit.", 11},
      {"a long total", {.item = "1", .total = 123456789.5}, "Pre\xE7o total", 17},
      {"the quantity", {.item = "1", .quantity = 1000000}, "Qtd.", 12},  // 1.000.000,00
      {"the status", {.item = "1"}, "Status", 6},
  };
  for (const Case& c : cases) {
    OpenTables t;
    t.Pregao("012/2008", MakeDate(2026, 1, 2), "VILA", "");
    ProposalRows::Item item = c.item;
    t.Add(item);
    if (c.chars == 0) {  // the item's unit made long
      t.Session::IBProposta.Edit();
      t.Session::IBProposta.SetText(t.Session::IBProposta.FieldIndex("UNIDADE"), longUnit);
      t.Session::IBProposta.Post();
    }
    const Document doc = t.Build();
    double widths = 0;
    double description = -1;
    double column = -1;
    for (const PlacedText& placed : doc.pages[0].texts) {
      if (placed.style != TextStyle::TableBold) continue;
      widths += placed.width + 6;
      if (placed.text == c.heading) column = placed.width;
      if (placed.text == "Descri\xE7\xE3o") description = placed.width;
    }
    const double chars = c.chars == 0 ? static_cast<double>(longUnit.size()) : c.chars;
    EXPECT_DOUBLE_EQ(column, chars * kChar) << c.what;
    EXPECT_NEAR(widths, kLine, 1e-9) << c.what;
    EXPECT_GT(description, kLine * 0.35) << c.what;
  }
  // A brand wider than the line: the description keeps 35% of it, the brand wraps, the narrow
  // columns keep their widths.
  OpenTables t;
  t.Pregao("012/2008", MakeDate(2026, 1, 2), "VILA", "");
  t.Add({.item = "1", .brand = hugeBrand});
  const Document doc = t.Build();
  double description = -1, item = -1, brand = -1;
  std::size_t brandLines = 0;
  for (const PlacedText& placed : doc.pages[0].texts) {
    if (placed.text == "Descri\xE7\xE3o") description = placed.width;
    if (placed.text == "Item") item = placed.width;
    if (placed.text == "Marca") brand = placed.width;
    if (placed.text.starts_with("MMMM")) ++brandLines;
  }
  EXPECT_NEAR(description + 6, kLine * 0.35, 1e-9);
  EXPECT_DOUBLE_EQ(item, 4 * kChar);
  EXPECT_LT(brand, 300 * kChar);
  EXPECT_GT(brandLines, 1u);
}

// Points shared by more than three items are written once with the items as ranges, after the
// points of a few items, which keep one line each.
TEST(ProposalDocument, PointsSharedByManyItemsAreGrouped) {
  OpenTables t;
  t.Pregao("012/2008", MakeDate(2026, 1, 2), "VILA", "");
  const auto blank = [&t](const std::string& item) {
    t.Add({.item = item, .unitPrice = {}, .total = {}, .status = ""});
  };
  for (int i = 1; i <= 5; ++i) blank(std::to_string(i));
  t.Add({.item = "6", .brand = ""});  // one item: its own line
  blank("7");
  blank("9");
  blank("10");
  for (int i = 1000; i <= 1003; ++i) blank(std::to_string(i));
  t.Add({.item = "1004", .brand = "", .unitPrice = 2, .total = 25, .status = ""});
  blank("A1");
  for (const char* item : {"0098", "0099", "0100"}) blank(item);  // written with leading zeros
  ProposalConditions all;
  all.includeNotQuoted = true;
  const Document doc = t.Build(all);
  const std::string text = PageTexts(doc)[0];
  const std::string grouped =
      "Sem status: itens 1\x96"
      "5, 7, 9, 10, 1.000\x96"
      "1.004, A1, 0098\x96"
      "0100 (17 itens).\n";
  EXPECT_TRUE(Has(text, grouped)) << text;
  EXPECT_TRUE(Has(text, "Item 6: cotado sem marca.\n"));
  // Item 1004's other point stays its own; its status is in the group.
  EXPECT_TRUE(Has(text, "Item 1004: total difere de quantidade \xD7 pre\xE7o unit\xE1rio.\n"));
  EXPECT_FALSE(Has(text, "Item 1: "));
  const DocumentPage& page = doc.pages[0];
  EXPECT_LT(TopOf(page, "Item 6: cotado sem marca."),
            TopOf(page, grouped.substr(0, grouped.size() - 1)));
  EXPECT_LT(TopOf(page, "Item 1004: total difere de quantidade \xD7 pre\xE7o unit\xE1rio."),
            TopOf(page, grouped.substr(0, grouped.size() - 1)));
}

// The sum is money: rounded to the centavo once, the same in figures and in words. A value the
// paper cannot print as money is printed as stored and listed among the points; the layout does
// not fail on it.
TEST(ProposalDocument, SumRoundedOnceAndValuesThatCannotBePrinted) {
  {
    OpenTables t;
    t.Pregao("012/2008", MakeDate(2026, 1, 2), "VILA", "");
    t.Add({.item = "1", .quantity = 1, .unitPrice = 10.005, .total = 10.005});
    const std::string text = PageTexts(t.Build())[0];
    EXPECT_TRUE(Has(text, "R$ 10,005\n"));  // the item as typed
    EXPECT_TRUE(Has(text, "Valor total dos itens cotados: R$ 10,01\n"));
    EXPECT_TRUE(Has(text, "(dez reais e um centavo)\n"));
  }
  {
    OpenTables t;
    t.Pregao("012/2008", MakeDate(2026, 1, 2), "VILA", "");
    t.Add({.item = "1", .quantity = 1, .unitPrice = 1e-30, .total = 1});
    t.Add({.item = "2", .quantity = 1, .unitPrice = 1e21, .total = 1e21});
    const std::string text = PageTexts(t.Build())[0];
    EXPECT_TRUE(Has(text, "1E-30\n")) << text;
    // "Item 1: total difere de quantidade × preço unitário; valor fora ...", on two lines.
    EXPECT_TRUE(Has(text, "Item 1: total difere de quantidade \xD7 pre\xE7o unit\xE1rio; valor"));
    EXPECT_TRUE(Has(text, "guardado).\n"));
    EXPECT_TRUE(Has(text, "Valor total dos itens cotados: R$ 1.000.000.000.000.000.000.001,00\n"));
    EXPECT_TRUE(Has(text, "Valor total grande demais para ser escrito por extenso.\n"));
  }
  {
    OpenTables t;
    t.Pregao("012/2008", MakeDate(2026, 1, 2), "VILA", "");
    t.Add({.item = "1", .quantity = 1, .unitPrice = 1, .total = 1e-30});
    t.Add({.item = "2", .quantity = 1e-30, .unitPrice = 1, .total = 1});
    const std::string text = PageTexts(t.Build())[0];
    EXPECT_TRUE(Has(text, "Valor total dos itens cotados: n\xE3o calculado\n")) << text;
    EXPECT_TRUE(Has(text,
                    "Valor total n\xE3o calculado: um total de item cotado est\xE1 fora "
                    "do formato de impress\xE3o.\n"));
    EXPECT_TRUE(
        Has(text, "Item 2: total difere de quantidade \xD7 pre\xE7o unit\xE1rio; valor fora"));
  }
}

// Files written by this run's export that no longer hold what the paper prints: one line says so.
TEST(ProposalDocument, ReturnFilesOutOfDate) {
  OpenTables t;
  t.Pregao("012/2008", MakeDate(2026, 1, 2), "VILA", "");
  t.Add({.item = "1"});
  const std::string text = PageTexts(t.Build({}, {}, true))[0];
  EXPECT_TRUE(
      Has(text, "Arquivos de retorno n\xE3o conferem com esta proposta: gere-os de novo.\n"));
  EXPECT_FALSE(Has(text, "SHA-256"));
}

TEST(ProposalDocument, OneProposalForEachPregaoWithItems) {
  OpenTables t;
  t.Pregao("1/2026", MakeDate(2026, 1, 2), "A", "");
  t.Pregao("2/2026", MakeDate(2026, 1, 3), "B", "");  // no items: no proposal
  t.Pregao("3/2026", MakeDate(2026, 1, 4), "C", "");
  t.Pregao("1/2026", MakeDate(2026, 1, 2), "A", "");  // the same number again: once
  t.Add({.number = "3/2026", .item = "31", .description = "TRES"});
  t.Add({.number = "1/2026", .item = "11", .description = "UM"});
  t.Supplier("3/2026");
  const Document doc = t.Build();
  const std::vector<std::string> pages = PageTexts(doc);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_TRUE(Has(pages[0], "Preg\xE3o n\xBA 1/2026 \x96"));
  EXPECT_TRUE(Has(pages[0], "UM\n"));
  EXPECT_FALSE(Has(pages[0], "TRES\n"));
  EXPECT_TRUE(Has(pages[0], "Nenhum fornecedor cadastrado"));
  EXPECT_TRUE(Has(pages[1], "Preg\xE3o n\xBA 3/2026 \x96"));
  EXPECT_TRUE(Has(pages[1], "TRES\n"));
  EXPECT_TRUE(Has(pages[1], "PAPELARIA CENTRAL LTDA"));
  for (const std::string& page : pages) EXPECT_TRUE(Has(page, "P\xE1gina 1 de 1\n"));
  // Read by position: the cursors stay where they were.
  EXPECT_EQ(t.Session::IBpregao.RecNo(), 0u);
  EXPECT_EQ(t.Session::IBProposta.RecNo(), 0u);
  EXPECT_EQ(t.Session::IBProposta.State(), TableState::Browse);
}

// 2,000 items whose descriptions wrap: the table runs over many pages, each headed by its number
// among them and by the table's heading, and no item is split between two pages.
TEST(ProposalDocument, ManyItemsBreakBetweenRowsOnly) {
  OpenTables t;
  t.Pregao("99/2026", MakeDate(2026, 6, 1), "CIDADE GRANDE", "");
  t.Supplier("99/2026");
  constexpr int kItems = 2000;
  t.ManyItems("99/2026", kItems);
  const Document doc = t.Build();
  const std::size_t count = doc.pages.size();
  ASSERT_GT(count, 20u);
  std::map<std::string, std::size_t> pageOf;  // each tag, the page it is on
  const std::vector<std::string> texts = PageTexts(doc);
  for (std::size_t p = 0; p < count; ++p) {
    const DocumentPage& page = doc.pages[p];
    const std::string& text = texts[p];
    EXPECT_TRUE(
        Has(text, "P\xE1gina " + std::to_string(p + 1) + " de " + std::to_string(count) + "\n"));
    EXPECT_TRUE(Has(text, "Preg\xE3o n\xBA 99/2026 \x96"));
    if (p + 1 < count) {
      EXPECT_TRUE(Has(text, "Descri\xE7\xE3o\nMarca\n")) << p;
    }
    for (const PlacedText& placed : page.texts) {
      EXPECT_LE(placed.top + t.measure.LineHeight(placed.style), doc.height - 40) << p;
      if (placed.text.starts_with("<") && !placed.text.starts_with("</")) {
        const std::size_t end = placed.text.find('>');
        const std::string tag = placed.text.substr(0, end + 1);
        EXPECT_TRUE(pageOf.emplace(tag, p).second) << tag;  // once in the whole document
      }
      if (placed.text.ends_with(">") && placed.text.find("</") != std::string::npos) {
        const std::string tag = "<" + placed.text.substr(placed.text.rfind("</") + 2);
        ASSERT_TRUE(pageOf.count(tag)) << tag;
        EXPECT_EQ(pageOf[tag], p) << tag << " is split between two pages";
      }
    }
  }
  EXPECT_EQ(pageOf.size(), static_cast<std::size_t>(kItems));
  const std::string last = texts[count - 2] + texts.back();  // the sum may fall on either
  EXPECT_TRUE(Has(last, "Valor total dos itens cotados: R$ 200,00\n"));
  EXPECT_TRUE(Has(last, "(duzentos reais)\n"));
}

TEST(WrapText, BreaksAtBlanksAndNeverCuts) {
  const PlainMeasure m;  // Body: 4.75 points a character
  const double tenChars = 47.5;
  EXPECT_EQ(WrapText("", tenChars, TextStyle::Body, m), std::vector<std::string>{""});
  EXPECT_EQ(WrapText("AAA BBB CCC DDD", tenChars, TextStyle::Body, m),
            (std::vector<std::string>{"AAA BBB", "CCC DDD"}));
  EXPECT_EQ(WrapText("  AAA   BBB  ", tenChars, TextStyle::Body, m),
            std::vector<std::string>{"AAA   BBB"});
  EXPECT_EQ(WrapText("AAA      BBB", tenChars, TextStyle::Body, m),
            (std::vector<std::string>{"AAA", "BBB"}));
  EXPECT_EQ(WrapText("ABCDEFGHIJKLMNOPQRSTUVWXY Z", tenChars, TextStyle::Body, m),
            (std::vector<std::string>{"ABCDEFGHIJ", "KLMNOPQRST", "UVWXY Z"}));
}

TEST(ProposalDocument, DatesAndDocumentNumbers) {
  EXPECT_EQ(DateInWords(MakeDate(2026, 12, 17)), "17 de dezembro de 2026");
  EXPECT_EQ(DateInWords(MakeDate(2027, 3, 1)), "1 de mar\xE7o de 2027");
  EXPECT_EQ(FormattedCpf("11144477735"), "111.444.777-35");
  EXPECT_EQ(FormattedCpf("111.444.777-35"), "111.444.777-35");
  EXPECT_EQ(FormattedCpf("   .   .   -  "), ".   .   -");  // nothing typed: as it stands
  EXPECT_EQ(FormattedCnpj("11222333000181"), "11.222.333/0001-81");
}

TEST(ProposedProposalName, ReplacesWhatANameCannotHold) {
  const auto posix = FileNameRules::Posix;
  const auto windows = FileNameRules::Windows;
  EXPECT_EQ(ProposedProposalName("012/2008", "ACME LTDA.", posix),
            "Proposta_012_2008_ACME LTDA..pdf");
  EXPECT_EQ(ProposedProposalName(" 12/2008 ", "", posix), "Proposta_12_2008.pdf");
  EXPECT_EQ(ProposedProposalName("1\\2", "A:B*C?\"D\"<E>|F\x01", posix),
            "Proposta_1\\2_A:B*C?\"D\"<E>|F_.pdf");
  EXPECT_EQ(ProposedProposalName("1\\2", "A:B*C?\"D\"<E>|F\x01", windows),
            "Proposta_1_2_A_B_C__D__E__F_.pdf");
  EXPECT_TRUE(IsPlainFileName(ProposedProposalName("CON", "NUL", windows), windows));
}

}  // namespace
}  // namespace pregao
