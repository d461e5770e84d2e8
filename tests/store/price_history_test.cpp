// The history of the prices over a real SQLite file in a test's own folder: recorded, replaced,
// searched as you type, matched for "Preços Anteriores" and erased.
#include "store/price_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "store/company_profile.h"
#include "support/temp_dir.h"
#include "tables/proposal_item.h"

namespace pregao {

// A bid as a failure shows it.
void PrintTo(const PastBid& b, std::ostream* out) {
  *out << b.pregao << '|' << b.municipality << '|' << b.code << '|' << b.description << '|'
       << b.unit << '|' << b.status << '|' << b.unitPrice << '|' << b.recordedOn.days;
}

namespace {

PastBid Bid(std::string pregao, std::string municipality, std::string code, std::string description,
            std::string unit, double unitPrice, std::string status = std::string(kStatusCotou)) {
  PastBid b;
  b.pregao = std::move(pregao);
  b.municipality = std::move(municipality);
  b.pregaoDate = MakeDate(2026, 3, 10);
  b.item = "1";
  b.code = std::move(code);
  b.description = std::move(description);
  b.unit = std::move(unit);
  b.quantity = 10;
  b.brand = "ACME";
  b.status = std::move(status);
  b.unitPrice = unitPrice;
  b.totalPrice = unitPrice * 10;
  b.recordedOn = MakeDate(2026, 3, 12);
  return b;
}

class History : public ::testing::Test {
 protected:
  void SetUp() override {
    StoreOpening opening = Database::Open(dir.File("pregao"));
    ASSERT_EQ(opening.condition, StoreCondition::Opened);
    db = std::move(opening.database);
  }
  std::vector<std::string> Descriptions(std::string_view words, std::size_t limit = 100) {
    std::vector<std::string> found;
    for (const PastBid& b : SearchHistory(*db, words, limit)) found.push_back(b.description);
    return found;
  }
  // The full-text index agrees with the rows it indexes.
  void ExpectIndexInStep() {
    EXPECT_NO_THROW(
        Statement(*db, "INSERT INTO bid_words (bid_words, rank) VALUES ('integrity-check', 1)")
            .Run());
  }

  TempDir dir;
  std::unique_ptr<Database> db;
};

TEST_F(History, RecordedRowsComeBackExactlyAndAnExportAgainReplacesThem) {
  PastBid odd = Bid("045/2026", "CONCEI\xC7\xC3O DO PAR\xC1", "000123",
                    "CAF\xC9 TORRADO \"EXTRA\" 500G", "PCT", 0.1 + 0.2);
  odd.quantity = 1e-7 / 3;
  odd.totalPrice = 1234567.891;
  odd.pregaoDate = Date{};  // no day in the pregão table
  odd.brand =
      "3 CORA\xC7\xD5"
      "ES";
  std::vector<PastBid> first = {odd, Bid("045/2026", "CONCEI\xC7\xC3O DO PAR\xC1", "7",
                                         "A\xC7\xDA"
                                         "CAR",
                                         "KG", 4.5, std::string(kStatusNaoCotou))};
  first[1].item = "2";
  RecordProposal(*db, first);
  // The same number at another municipality is another pregão.
  RecordProposal(*db, {Bid("045/2026", "BEL\xC9M", "1", "PAPEL A4", "RESMA", 20)});
  EXPECT_EQ(HistorySize(*db), 3u);
  // The first row of a proposal comes first.
  EXPECT_EQ(SearchHistory(*db, "caf a\xE7u", 10), std::vector<PastBid>{});
  std::vector<PastBid> found = SearchHistory(*db, "caf", 10);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], odd);
  found = SearchHistory(*db, "acu", 10);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], first[1]);
  ExpectIndexInStep();

  // Exported again: its rows take the place of the ones before, the other municipality's stay.
  PastBid again = Bid("045/2026", "CONCEI\xC7\xC3O DO PAR\xC1", "9", "FEIJ\xC3O CARIOCA", "KG", 8);
  again.recordedOn = MakeDate(2026, 3, 13);
  RecordProposal(*db, {again});
  EXPECT_EQ(HistorySize(*db), 2u);
  EXPECT_TRUE(Descriptions("caf").empty());
  EXPECT_EQ(Descriptions("feijao"), std::vector<std::string>{"FEIJ\xC3O CARIOCA"});
  EXPECT_EQ(Descriptions("papel"), std::vector<std::string>{"PAPEL A4"});
  ExpectIndexInStep();
}

TEST_F(History, RowsThatCannotBeStoredChangeNothing) {
  RecordProposal(*db, {Bid("1", "CIDADE", "1", "CANETA AZUL", "UN", 2)});
  // A row the table refuses (a price that is not a number) fails the whole export's rows: the
  // rows kept before stay as they were.
  std::vector<PastBid> rows = {Bid("1", "CIDADE", "2", "L\xC1PIS", "UN", 1),
                               Bid("1", "CIDADE", "3", "BORRACHA", "UN", 1)};
  rows[1].unitPrice = std::numeric_limits<double>::quiet_NaN();
  EXPECT_THROW(RecordProposal(*db, rows), StoreError);
  EXPECT_EQ(Descriptions("caneta"), std::vector<std::string>{"CANETA AZUL"});
  EXPECT_TRUE(Descriptions("lapis").empty());
  ExpectIndexInStep();
}

TEST_F(History, SearchIgnoresCaseAndAccentsTakesBeginningsAndReadsTypedTextAsText) {
  RecordProposal(*db, {Bid("1", "CIDADE", "1", "CAF\xC9 TORRADO E MO\xCD\x44O", "PCT", 9),
                       Bid("1", "CIDADE", "2", "CANETA ESFEROGR\xC1\x46ICA AZUL", "UN", 1),
                       Bid("1", "CIDADE", "3", "PAPEL \"A4\" AND OR NEAR", "RESMA", 20),
                       Bid("1", "CIDADE", "4", "A\xC7\xDA\x43\x41R CRISTAL", "KG", 4)});
  struct Case {
    const char* typed;
    std::vector<std::string> found;
  };
  const std::string cafe = "CAF\xC9 TORRADO E MO\xCD\x44O";
  const std::string caneta = "CANETA ESFEROGR\xC1\x46ICA AZUL";
  const std::string papel = "PAPEL \"A4\" AND OR NEAR";
  const std::string acucar = "A\xC7\xDA\x43\x41R CRISTAL";
  const Case cases[] = {
      {"c", {cafe, caneta, acucar}},
      {"ca", {cafe, caneta}},
      {"caf\xE9", {cafe}},
      {"CAFE", {cafe}},
      {"moido", {cafe}},
      {"a\xE7u", {acucar}},
      {"acu", {acucar}},
      {"  Caneta,   azul ", {caneta}},
      {"azul caneta", {caneta}},
      {"caneta vermelha", {}},
      {"ESFEROGRAFICA", {caneta}},
      {"sferografica", {}},  // beginnings of words only
      {"\"a4\"", {papel}},
      {"a4\"", {papel}},
      {"AND", {papel}},
      {"caneta OR caf\xE9", {}},
      {"caneta NOT azul", {}},
      {"NEAR(caneta azul)", {}},
      {"description: caneta", {}},
      {"*", {}},
      {"^caneta", {caneta}},
      {"", {}},
      {"  ;, ", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::vector<std::string> found;
    EXPECT_NO_THROW(found = Descriptions(c.typed));
    std::sort(found.begin(), found.end());
    std::vector<std::string> expected = c.found;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
  }
}

// The search reads the bids newest first through their ids; the plain path sorts every bid found
// by its days. Both give the same bids in the same order, whatever order they were recorded in.
TEST_F(History, SearchNewestFirstAgreesWithThePlainPath) {
  std::mt19937 random(7);
  const char* const words[] = {"CANETA", "CAIXA", "PAPEL", "CAFE", "COPO", "CLIPE", "AZUL"};
  for (int proposal = 0; proposal < 60; ++proposal) {
    std::vector<PastBid> rows;
    const Date recorded = MakeDate(2026, 1 + random() % 3, 1 + random() % 5);
    const Date held = MakeDate(2025, 1 + random() % 12, 1 + random() % 3);
    const std::string municipality = "CIDADE " + std::to_string(random() % 4);
    for (int item = 0; item < 12; ++item) {
      PastBid b = Bid(std::to_string(proposal % 40), municipality, std::to_string(item),
                      std::string(words[random() % 7]) + " " + words[random() % 7], "UN", 1 + item);
      b.recordedOn = recorded;
      b.pregaoDate = proposal % 9 == 0 ? Date{} : held;
      b.item = std::to_string(item);
      rows.push_back(b);
    }
    RecordProposal(*db, rows);
  }
  for (const char* typed : {"c", "ca", "caf", "caneta azul", "p", "copo clipe", "x"}) {
    for (const std::size_t limit : {std::size_t{1}, std::size_t{7}, std::size_t{100000}}) {
      SCOPED_TRACE(std::string(typed) + " " + std::to_string(limit));
      const std::vector<PastBid> fast = SearchHistory(*db, typed, limit);
      EXPECT_EQ(fast, SearchHistorySorted(*db, typed, limit));
      if (limit == 100000 && std::string(typed) == "c") {
        EXPECT_GT(fast.size(), 100u);
      }
    }
  }
}

TEST(HistoryMatching, DescriptionsAndUnitsAsMatched) {
  struct Case {
    const char* given;
    const char* description;
    const char* unit;
  };
  const Case cases[] = {
      {"  Caf\xE9  torrado, mo\xED"
       "do (500g) ",
       "CAFE TORRADO MOIDO 500G", "CAFE TORRADO MOIDO 500G"},
      {"A\xC7\xDA\x43\x41R-CRISTAL", "ACUCAR CRISTAL", "ACUCAR CRISTAL"},
      {"papel a4 75g/m\xB2", "PAPEL A4 75G M\xB2", "PAPEL A4 75G M\xB2"},
      {"1,5 L", "1 5 L", "1 5 L"},
      {"", "", ""},
      {" .;- ", "", ""},
      {"un", "UN", "UN"},
      {"Und.", "UND", "UN"},
      {"UNID", "UNID", "UN"},
      {"unidade", "UNIDADE", "UN"},
      {"Caixa", "CAIXA", "CX"},
      {"cx", "CX", "CX"},
      {"PACOTE", "PACOTE", "PCT"},
      {"pct.", "PCT", "PCT"},
      {"Quilograma", "QUILOGRAMA", "KG"},
      {"Litro", "LITRO", "L"},
      {"lt", "LT", "L"},
      {"Gal\xE3o", "GALAO", "GL"},
      {"D\xFAzia", "DUZIA", "DZ"},
      {"M\xB2", "M\xB2", "M2"},
      {"metro quadrado", "METRO QUADRADO", "M2"},
      {"Comprimido", "COMPRIMIDO", "CP"},
      {"Pe\xE7\x61", "PECA", "PECA"},  // a piece is not a package: kept as it is
      {"PC", "PC", "PC"},
      {"CX C/ 12", "CX C 12", "CX C 12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(NormalizedDescription(c.given), c.description);
    EXPECT_EQ(NormalizedUnit(c.given), c.unit);
  }
}

// "Preços Anteriores" takes the same code at the same municipality first, else the same
// description and unit once normalised at any municipality; only quoted bids with a price, the
// newest; never anything else. "Último Preço" finds the item the same way, whatever the status.
TEST_F(History, PreviousPricesTakeTheCodeAtTheMunicipalityThenTheDescriptionAndUnit) {
  PastBid byCode = Bid("10", "CIDADE", "000123", "CANETA AZUL", "UN", 2.5);
  byCode.recordedOn = MakeDate(2026, 1, 5);
  PastBid byDescription = Bid("20", "OUTRA", "555", "Caneta  azul", "Unid.", 2.9);
  byDescription.recordedOn = MakeDate(2026, 2, 5);  // newer, but the code comes first
  PastBid older = Bid("5", "CIDADE", "123", "CANETA AZUL", "UN", 2.0);
  older.recordedOn = MakeDate(2025, 6, 1);
  PastBid declined =
      Bid("30", "CIDADE", "123", "CANETA AZUL", "UN", 3.3, std::string(kStatusNaoCotou));
  declined.recordedOn = MakeDate(2026, 3, 1);
  PastBid free = Bid("31", "CIDADE", "123", "CANETA AZUL", "UN", 0);
  free.recordedOn = MakeDate(2026, 3, 2);
  PastBid lapis = Bid("21", "OUTRA", "556", "L\xC1PIS PRETO", "CX", 7);
  for (const PastBid& b : {byCode, byDescription, older, declined, free, lapis}) {
    RecordProposal(*db, {b});
  }

  const std::vector<ItemAsked> items = {
      {" 123 ", "anything", "KG", "CIDADE"},        // the code at the municipality
      {"999", "CANETA AZUL", "UNIDADE", "CIDADE"},  // no such code: the description
      {"123", "CANETA AZUL", "UN", "LONGE"},        // the code is another town's item
      {"", "lapis preto", "caixa", "LONGE"},        // no code at all
      {"", "LAPIS PRETO", "UN", "OUTRA"},           // another unit: no guess
      {"", "LAPIS", "CX", "OUTRA"},                 // part of a description: no guess
      {"", "", "", "CIDADE"},                       // nothing to match by
  };
  const std::vector<std::optional<PastBid>> previous = PreviousPrices(*db, items);
  const std::vector<std::optional<PastBid>> expected = {
      byCode, byDescription, byDescription, lapis, std::nullopt, std::nullopt, std::nullopt};
  EXPECT_EQ(previous, expected);

  // The last price the item had: the bid not quoted counts, the one at 0 does not.
  const std::vector<std::optional<PastBid>> last = LastPrices(*db, items);
  ASSERT_EQ(last.size(), items.size());
  EXPECT_EQ(last[0], declined);
  EXPECT_EQ(last[1], declined);
  EXPECT_EQ(last[3], lapis);
  EXPECT_EQ(last[4], std::nullopt);
}

TEST_F(History, EraseHistoryKeepsTheCompany) {
  CompanyProfile profile;
  profile.razaoSocial = "ACME LTDA";
  StoreCompanyProfile(*db, profile);
  RecordProposal(*db, {Bid("1", "CIDADE", "1", "CANETA", "UN", 2),
                       Bid("1", "CIDADE", "2", "L\xC1PIS", "UN", 1)});
  EraseHistory(*db);
  EXPECT_EQ(HistorySize(*db), 0u);
  EXPECT_TRUE(Descriptions("c").empty());
  EXPECT_EQ(ReadCompanyProfile(*db), profile);
  ExpectIndexInStep();
  // Recorded again after it, as on the first day.
  RecordProposal(*db, {Bid("1", "CIDADE", "1", "CANETA", "UN", 2)});
  EXPECT_EQ(Descriptions("can"), std::vector<std::string>{"CANETA"});
  ExpectIndexInStep();
}

}  // namespace
}  // namespace pregao
