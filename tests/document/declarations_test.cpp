// The envelope's documents headless: each of the program's texts filled from a full and from a
// sparse company, the fields checked, bold and paragraphs laid out, a long name wrapped.
#include "document/declarations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/sample_company.h"

namespace pregao {
namespace {

// A company with every value kept.
DeclarationData FullData() {
  DeclarationData d;
  d.company = SampleCompany();
  // front() needs the sample company to have at least one representative.
  d.representative = d.company.representatives.front();
  d.pregao = {"012/2008", "PREFEITURA MUNICIPAL DE CIDADE", "76105675000167", MakeDate(2008, 3, 5)};
  d.place = "Curitiba/PR";
  d.date = MakeDate(2026, 12, 17);
  return d;
}

// What the supplier's registration alone gives: company, CNPJ, representative with CPF and RG.
DeclarationData SparseData(bool micro) {
  // Place and date are never set, and the representative's empty fourth value is the missing
  // ORGAO_RG_REPRESENTANTE. The micro flag changes no other value: it decides whether the ME/EPP
  // declaration is printed.
  DeclarationData d;
  d.company.razaoSocial = "PAPELARIA CENTRAL LTDA";
  d.company.personType = 'J';
  d.company.document = "11.222.333/0001-81";
  d.company.microempresa = micro;
  d.representative = {"JOSE DA SILVA", "111.444.777-35", "12345678", "", true};
  d.pregao = {"012/2008", "PREFEITURA MUNICIPAL DE CIDADE", "", MakeDate(2008, 3, 5)};
  return d;
}

// Chooses each built-in model with an empty text, which makes the builder use the model's own. The
// entries point into what DeclarationModels() returns, so that must outlive them.
std::vector<ChosenDeclaration> AllDocuments() {
  std::vector<ChosenDeclaration> chosen;
  for (const DeclarationModel& m : DeclarationModels()) chosen.push_back({&m, {}});
  return chosen;
}

// A page's texts, each line's runs joined and the lines one under the other.
std::string PageText(const DocumentPage& page) {
  // Sorting goes through pointers, so the page stays as it is and no PlacedText is copied. Texts
  // count as one line only when their tops are exactly equal; they are then joined from left to
  // right with nothing between, so a search can match a sentence that was split into bold and
  // plain runs.
  std::vector<const PlacedText*> texts;
  for (const PlacedText& t : page.texts) texts.push_back(&t);
  std::stable_sort(texts.begin(), texts.end(), [](const PlacedText* a, const PlacedText* b) {
    return a->top != b->top ? a->top < b->top : a->x < b->x;
  });
  std::string out;
  double top = -1;
  for (const PlacedText* t : texts) {
    if (t->top != top && !out.empty()) out += '\n';
    top = t->top;
    out += t->text;
  }
  return out;
}

// Gives a pointer into the caller's vector, valid only as long as that is, or null when the
// document has no entry. A document with nothing missing has none.
const MissingFields* MissingOf(const std::vector<MissingFields>& all, std::string_view document) {
  for (const MissingFields& m : all) {
    if (m.document == document) return &m;
  }
  return nullptr;
}

TEST(Declarations, EachDefaultModelFromAFullAndASparseCompany) {
  const PlainMeasure measure;
  const struct {
    const char* name;
    DeclarationData data;
    bool meEpp;  // the ME/EPP declaration printed
    // The fields the carta leaves blank.
    std::vector<std::string> cartaMissing;
  } cases[] = {
      {"full", FullData(), true, {}},
      {"sparse, not micro",
       SparseData(false),
       false,
       {"ENDERECO", "TELEFONE", "EMAIL", "SOCIO", "CARGO_SOCIO", "CPF_SOCIO",
        "ORGAO_RG_REPRESENTANTE", "LOCAL"}},
      {"sparse, micro",
       SparseData(true),
       true,
       {"ENDERECO", "TELEFONE", "EMAIL", "SOCIO", "CARGO_SOCIO", "CPF_SOCIO",
        "ORGAO_RG_REPRESENTANTE", "LOCAL"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<MissingFields> missing = MissingInDeclarations(AllDocuments(), c.data);
    const MissingFields* carta = MissingOf(missing, "Carta de credenciamento");
    // A null entry counts as an empty list, which is what the full company must give.
    EXPECT_EQ(carta != nullptr ? carta->fields : std::vector<std::string>{}, c.cartaMissing);
    EXPECT_EQ(missing.empty(), c.cartaMissing.empty());
    const bool meEppListed =
        MissingOf(missing, "Declara\xE7\xE3o de enquadramento como ME/EPP") != nullptr;
    // The ME/EPP declaration is listed only when it is printed and has gaps: for the sparse
    // company with micro true, not for the sparse one without it, nor for the full one.
    EXPECT_EQ(meEppListed, c.meEpp && !c.cartaMissing.empty());

    const Document doc = BuildDeclarationsDocument(AllDocuments(), c.data, measure);
    // Each document on its own page: a page 1 for each, and its title on it.
    std::vector<std::string> firstPages;
    for (const DocumentPage& page : doc.pages) {
      const std::string text = PageText(page);
      // The blank after the 1 keeps page 10 from matching. Numbering restarts with each document,
      // so these pages are the documents' first pages in the order chosen.
      if (text.find("P\xE1gina 1 de ") != std::string::npos) firstPages.push_back(text);
      EXPECT_NE(text.find("Preg\xE3o n\xBA 012/2008 \x96 PREFEITURA MUNICIPAL DE CIDADE \x96 "
                          "05/03/2008"),
                std::string::npos);
    }
    // One model is marked onlyForSmall and drops out when the company is not micro. The assertion
    // must stop the test on a wrong count, as the loop below indexes firstPages without a check.
    const std::size_t documents = DeclarationModels().size() - (c.meEpp ? 0 : 1);
    ASSERT_EQ(firstPages.size(), documents);
    std::size_t page = 0;
    for (const DeclarationModel& m : DeclarationModels()) {
      if (m.onlyForSmall && !c.meEpp) continue;
      const std::string& text = firstPages[page++];
      // A model's text opens with its title between ** marks: in **ABC** the second mark is found
      // at 5, and 5 - 2 gives the 3 characters from position 2.
      const std::string title(m.text.substr(2, m.text.find("**", 2) - 2));
      EXPECT_NE(text.find(title), std::string::npos) << title;
      EXPECT_NE(text.find("PAPELARIA CENTRAL LTDA"), std::string::npos);
      EXPECT_NE(text.find("CNPJ: 11.222.333/0001-81"), std::string::npos);
      EXPECT_EQ(text.find(kBlankToFill) != std::string::npos, !c.cartaMissing.empty()) << title;
      EXPECT_EQ(text.find('{'), std::string::npos) << "a field left unfilled in " << title;
      EXPECT_EQ(text.find("**"), std::string::npos);
    }
    // The carta names the representative; the signature is the legal representative's.
    const std::string& carta0 = firstPages.front();
    EXPECT_NE(carta0.find("JOSE DA SILVA"), std::string::npos);
    EXPECT_NE(carta0.find("111.444.777-35"), std::string::npos);
    if (c.cartaMissing.empty()) {
      EXPECT_NE(carta0.find("SSP/PR"), std::string::npos);
      EXPECT_NE(carta0.find("Rua das Flores, 100, Sala 2 \x96 Centro \x96 Curitiba/PR \x96 CEP "
                            "80000-000"),
                std::string::npos);
      EXPECT_NE(carta0.find("Curitiba/PR, 17 de dezembro de 2026."), std::string::npos);
      EXPECT_NE(carta0.find("MARIA SOUZA\nS\xF3\x63ia-administradora\nCPF: 529.982.247-25"),
                std::string::npos);
    } else {
      // No place kept and no date given: both left to be written by hand.
      EXPECT_NE(carta0.find("________________, ____ de ________________ de ______."),
                std::string::npos);
    }
  }
}

TEST(Declarations, AFieldThatDoesNotExistIsRefusedByName) {
  for (const DeclarationModel& m : DeclarationModels()) {
    EXPECT_EQ(UnknownField(m.text), std::nullopt) << m.key;
  }
  // The first unknown field comes back with its braces, after the known {RAZAO_SOCIAL} is passed
  // over. Names are case-sensitive, empty braces count as an unknown field, and a brace not closed
  // on its own line is plain text.
  EXPECT_EQ(UnknownField("A {RAZAO_SOCIAL} e {RAZAO} e {CNPJ}"), std::string("{RAZAO}"));
  EXPECT_EQ(UnknownField("{cnpj}"), std::string("{cnpj}"));
  EXPECT_EQ(UnknownField("um { sem fecho\n} e {}"), std::string("{}"));
  EXPECT_EQ(UnknownField("chave { aberta\nnada mais"), std::nullopt);
  const std::string message = UnknownFieldMessage("{RAZAO}");
  EXPECT_NE(message.find("{RAZAO}"), std::string::npos);
}

TEST(Declarations, BoldAndParagraphsLaidOut) {
  const auto values = FieldValues(FullData());
  // A line holding just a blank separates paragraphs as an empty one does, and several in a row
  // make one break, hence three paragraphs. The single line feed inside the second one becomes no
  // run of its own: it sets lineBreak on the run that follows.
  const FilledText filled = FillModel(
      "**T\xCDTULO**\n\nA empresa **{RAZAO_SOCIAL}** declara.\nLinha dois {NOME_FANTASIA}.\n \n\n"
      "Fim {RG_SOCIO}",
      values);
  ASSERT_EQ(filled.paragraphs.size(), 3u);
  const FilledParagraph& title = filled.paragraphs[0];
  ASSERT_EQ(title.size(), 1u);
  EXPECT_TRUE(title[0].bold);
  EXPECT_EQ(title[0].text, "T\xCDTULO");
  const FilledParagraph& body = filled.paragraphs[1];
  ASSERT_EQ(body.size(), 4u);
  EXPECT_EQ(body[0].text, "A empresa ");
  EXPECT_FALSE(body[0].bold);
  EXPECT_EQ(body[1].text, "PAPELARIA CENTRAL LTDA");
  EXPECT_TRUE(body[1].bold);
  EXPECT_EQ(body[2].text, " declara.");
  EXPECT_TRUE(body[3].lineBreak);
  EXPECT_EQ(body[3].text, "Linha dois PAPELARIA CENTRAL.");
  EXPECT_EQ(filled.paragraphs[2][0].text, "Fim 1234567");

  // A value is never read as a mark; an unclosed mark ends with its paragraph.
  auto marked = values;
  marked["RAZAO_SOCIAL"] = "A**B";
  const FilledText literal = FillModel("**aberto {RAZAO_SOCIAL}\n\nfim", marked);
  ASSERT_EQ(literal.paragraphs.size(), 2u);
  EXPECT_EQ(literal.paragraphs[0][0].text, "aberto A**B");
  EXPECT_TRUE(literal.paragraphs[0][0].bold);
  EXPECT_FALSE(literal.paragraphs[1][0].bold);

  // On the page: the heading centred in bold, the bold run in the line beside the plain ones,
  // the forced line under it, paragraphs farther apart than lines.
  DeclarationModel model{"teste", "Teste", false, ""};
  const std::string text =
      "**T\xCDTULO**\n\nA empresa **{RAZAO_SOCIAL}** declara.\nLinha dois.\n\nFim.";
  const PlainMeasure measure;
  // The model's own text is empty, so what the page shows comes from the text given beside it,
  // which takes the place of the model's.
  const Document doc = BuildDeclarationsDocument({{&model, text}}, FullData(), measure);
  ASSERT_EQ(doc.pages.size(), 1u);
  // Matches a whole run, blanks included, and returns the first one on the page; the pointer leads
  // into doc.
  const auto find = [&doc](std::string_view t) -> const PlacedText* {
    for (const PlacedText& p : doc.pages[0].texts) {
      if (p.text == t) return &p;
    }
    return nullptr;
  };
  const PlacedText* heading = find("T\xCDTULO");
  const PlacedText* before = find("A empresa ");
  const PlacedText* name = find("PAPELARIA CENTRAL LTDA");
  const PlacedText* after = find(" declara.");
  const PlacedText* second = find("Linha dois.");
  const PlacedText* last = find("Fim.");
  for (const PlacedText* p : {heading, before, after, second, last}) ASSERT_NE(p, nullptr);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(heading->style, TextStyle::LetterBold);
  EXPECT_NEAR(heading->x + heading->width / 2, doc.width / 2, 1);
  EXPECT_EQ(before->style, TextStyle::Letter);
  EXPECT_EQ(after->top, before->top);
  EXPECT_GT(after->x, before->x);
  // The same name also heads the company's block: the one in the text is on the text's line.
  EXPECT_TRUE(
      std::any_of(doc.pages[0].texts.begin(), doc.pages[0].texts.end(), [&](const PlacedText& p) {
        return p.text == "PAPELARIA CENTRAL LTDA" && p.top == before->top &&
               p.style == TextStyle::LetterBold;
      }));
  const double line = measure.LineHeight(TextStyle::Letter);
  EXPECT_DOUBLE_EQ(second->top - before->top, line);
  EXPECT_GT(last->top - second->top, line * 1.5);
}

TEST(Declarations, ALongRazaoSocialWraps) {
  DeclarationData data = FullData();
  data.company.razaoSocial.clear();
  for (int i = 0; i < 30; ++i) data.company.razaoSocial += "COMERCIO ";
  data.company.razaoSocial += "LTDA";
  // No blank comes between, so the last word is LTDA and 200 X, 204 characters, and has to be
  // broken inside the word to fit.
  data.company.razaoSocial += std::string(200, 'X');  // one word wider than the line
  const PlainMeasure measure;
  const Document doc = BuildDeclarationsDocument(AllDocuments(), data, measure);
  // Text must end 42 units before the page's right edge; the 0.001 allows for rounding.
  const double right = doc.width - 42 + 0.001;
  std::size_t lines = 0;
  for (const DocumentPage& page : doc.pages) {
    for (const PlacedText& t : page.texts) {
      EXPECT_LE(t.x + measure.Width(t.text, t.style), right) << t.text;
      if (t.text.find("COMERCIO") != std::string::npos) ++lines;
    }
  }
  EXPECT_GT(lines, 2 * DeclarationModels().size());  // more than one line in each document

  // The runs of a paragraph broken at blanks, each line within the width; nothing lost.
  const FilledParagraph paragraph = {
      {"um dois ", false, false}, {"tr\xEAs quatro", true, false}, {" cinco seis", false, false}};
  // The width holds the first three words and hardly more, so the break falls inside the bold run:
  // quatro moves down and shares its line with cinco from the plain run. The blanks at the breaks
  // are dropped, as the joined text shows.
  const double width = measure.Width("um dois tr\xEAs", TextStyle::Letter) + 0.1;
  const auto wrapped = WrapRuns(paragraph, width, measure);
  std::string joined;
  for (const auto& l : wrapped) {
    EXPECT_LE(l.back().x + measure.Width(l.back().text, l.back().style), width);
    for (const LineRun& r : l) joined += r.text;
    joined += '|';
  }
  EXPECT_EQ(joined, "um dois tr\xEAs|quatro cinco|seis|");
}

TEST(Declarations, ALongTextRunsOverPagesOfItsOwnDocument) {
  std::string text = "**T\xCDTULO**";
  for (int i = 1; i <= 60; ++i)
    text += "\n\nPar\xE1grafo " + std::to_string(i) + " de {RAZAO_SOCIAL}.";
  DeclarationModel model{"longo", "Longo", false, ""};
  // Picked by position: the title looked for on the last page is found only while this model stays
  // fourth.
  const DeclarationModel& menor = DeclarationModels()[3];
  const PlainMeasure measure;
  const Document doc =
      BuildDeclarationsDocument({{&model, text}, {&menor, {}}}, FullData(), measure);
  ASSERT_GE(doc.pages.size(), 3u);
  const std::size_t count = doc.pages.size() - 1;  // the last page is the second document's
  for (std::size_t i = 0; i < doc.pages.size(); ++i) {
    const std::string page = PageText(doc.pages[i]);
    // With three pages in all, count is 2 and the numbers read 1 de 2, 2 de 2 and 1 de 1: each
    // document counts its own pages.
    const std::string number =
        i < count ? "P\xE1gina " + std::to_string(i + 1) + " de " + std::to_string(count)
                  : std::string("P\xE1gina 1 de 1");
    EXPECT_NE(page.find(number), std::string::npos) << i;
    for (const PlacedText& t : doc.pages[i].texts) {
      EXPECT_LE(t.top + measure.LineHeight(t.style), doc.height - 42 + 0.001) << t.text;
    }
  }
  // The last paragraph has to stand on the last page of its document, so the text is neither cut
  // off nor followed by an empty page.
  EXPECT_NE(PageText(doc.pages[count - 1]).find("Par\xE1grafo 60 de"), std::string::npos);
  EXPECT_NE(PageText(doc.pages[count]).find("N\xC3O EMPREGA MENOR"), std::string::npos);
}

}  // namespace
}  // namespace pregao
