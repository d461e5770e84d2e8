// The readjusted proposal: its totals rounded or truncated to the centavo, and its pages.
#include "document/readjusted_proposal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/proposal_rows.h"
#include "tables/session.h"

namespace pregao {
namespace {

// Checks the readjusted proposal at two levels: the line total of quantity times unit price, and
// the whole document built from a list of won items. Amounts enter as decimal text, so expected
// values are exact. The document tests flatten the placed texts into one string and search it,
// first with rounded totals, then truncated, then with enough items to fill several pages.
Decimal D(const char* text) {
  return Decimal::FromChars(text);
}

TEST(ReadjustedProposal, LineTotalsRoundedOrTruncatedToTheCentavo) {
  const struct {
    const char* quantity;
    // Kept as text because a value such as 0.835 has no exact binary form, and these cases sit
    // right on the half centavo.
    const char* unit;
    const char* rounded;
    const char* truncated;
  } cases[] = {
      {"3", "0.835", "2.51", "2.5"},     // 2,505: the half goes up, the cut leaves it
      {"7", "1.4285", "10", "9.99"},     // 9,9995: rounded over to the next real
      {"2.5", "3.33", "8.33", "8.32"},   // a fractional quantity: 8,325
      {"1000", "0.0049", "4.9", "4.9"},  // already whole centavos
      {"12", "10.5", "126", "126"},      //
      {"1", "0.004", "0", "0"},          // under half a centavo
      {"3", "0.3333", "1", "0.99"},      // 0,9999
      {"10", "2.10", "21", "21"},        //
  };
  for (const auto& c : cases) {
    // The last argument picks the mode: false rounds to the centavo, true cuts the remaining
    // decimals.
    EXPECT_EQ(ReadjustedLineTotal(D(c.quantity), D(c.unit), false), D(c.rounded))
        << c.quantity << " x " << c.unit;
    EXPECT_EQ(ReadjustedLineTotal(D(c.quantity), D(c.unit), true), D(c.truncated))
        << c.quantity << " x " << c.unit;
  }
}

// Ends each text with a newline and each page with a form feed, so a search can require the end of
// a text or two texts placed one after the other.
std::string AllText(const Document& doc) {
  std::string text;
  for (const DocumentPage& page : doc.pages) {
    for (const PlacedText& t : page.texts) text += t.text + "\n";
    text += "\f";
  }
  return text;
}

TEST(ReadjustedProposal, HoldsTheItemsWonTheSumAndTheSignature) {
  Session s;
  ProposalRows rows{s.IBpregao, s.IBProposta, s.IBFornecedor};
  rows.Open();
  rows.Pregao("012/2008", MakeDate(2008, 3, 5), "CIDADE", "76105675000167");
  rows.Supplier("012/2008");
  // The won items are passed directly; no item rows are added to the proposal table.
  std::vector<ReadjustedItem> won = {
      {"1", "000123", "CANETA AZUL", "BIC", "CX", D("3"), D("0.835")},
      {"4", "000126", "GRAMPEADOR", "ACME", "UN", D("7"), D("1.4285")},
  };
  ProposalConditions c;
  c.place = "Curitiba/PR";
  c.date = MakeDate(2026, 12, 18);
  c.paymentTerms = "30 dias";
  PlainMeasure measure;
  const std::string rounded =
      AllText(BuildReadjustedProposal(s.IBpregao, 0, s.IBFornecedor, won, c, false, measure));
  // Pairs such as "R$ 0,835\nR$ 2,51\n" tie a unit price to its own line total.
  for (const char* part :
       {"PROPOSTA READEQUADA\n", "Preg\xE3o n\xBA 012/2008    Data: 05/03/2008\n",
        "Prefeitura: CIDADE    CNPJ: 76.105.675/0001-67\n",
        "Raz\xE3o social: PAPELARIA CENTRAL LTDA\n", "CANETA AZUL\n", "R$ 0,835\nR$ 2,51\n",
        "R$ 1,4285\nR$ 10,00\n", "Valor total da proposta readequada: R$ 12,51\n",
        "(doze reais e cinquenta e um centavos)\n", "Totais dos itens arredondados ao centavo.\n",
        "Condi\xE7\xF5"
        "es de pagamento: 30 dias\n",
        "Curitiba/PR, 18 de dezembro de 2026\n", "JOSE DA SILVA\n", "CPF: 111.444.777-35\n",
        "Preg\xE3o n\xBA 012/2008 \x96 Proposta Readequada\n", "P\xE1gina 1 de 1\n"}) {
    EXPECT_NE(rounded.find(part), std::string::npos) << part;
  }
  const std::string truncated =
      AllText(BuildReadjustedProposal(s.IBpregao, 0, s.IBFornecedor, won, c, true, measure));
  // The sum adds line totals already cut to the centavo: 2,50 + 9,99 = 12,49, against 2,51 + 10,00
  // = 12,51 when rounded. Adding the exact products, 12,5045, would give 12,50 in both modes.
  EXPECT_NE(truncated.find("R$ 0,835\nR$ 2,50\n"), std::string::npos);
  EXPECT_NE(truncated.find("R$ 1,4285\nR$ 9,99\n"), std::string::npos);
  EXPECT_NE(truncated.find("Valor total da proposta readequada: R$ 12,49\n"), std::string::npos);
  EXPECT_NE(truncated.find("Totais dos itens truncados ao centavo.\n"), std::string::npos);

  // Many items run over pages, each page headed and numbered.
  won.assign(120, won.front());
  const Document many =
      BuildReadjustedProposal(s.IBpregao, 0, s.IBFornecedor, won, c, false, measure);
  ASSERT_GT(many.pages.size(), 1u);
  const std::string last = "P\xE1gina " + std::to_string(many.pages.size()) + " de " +
                           std::to_string(many.pages.size()) + "\n";
  EXPECT_NE(AllText(many).find(last), std::string::npos);
  // 120 lines of 2,51 make 301,20; rounding only the final sum would give 300,60.
  EXPECT_NE(AllText(many).find("Valor total da proposta readequada: R$ 301,20\n"),
            std::string::npos);
}

}  // namespace
}  // namespace pregao
