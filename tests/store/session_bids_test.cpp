// The session's bids kept as typed: each change in a transaction of its own, read back whole for
// the same pregão of the same municipality and apart from any other.
#include "store/session_bids.h"

#include <gtest/gtest.h>

#include "store/price_history.h"
#include "support/temp_dir.h"

namespace pregao {
namespace {

Decimal Money(const char* text) {
  return Decimal::FromChars(text);
}

platform::LocalTime At(unsigned hour, unsigned minute, unsigned second) {
  return {{2026, 12, 18}, hour, minute, second};
}

bool operator==(const platform::LocalTime& a, const platform::LocalTime& b) {
  return a.day.year == b.day.year && a.day.month == b.day.month && a.day.day == b.day.day &&
         a.hour == b.hour && a.minute == b.minute && a.second == b.second;
}

TEST(SessionBids, EachChangeIsKeptAndReadBackByPregaoAndMunicipality) {
  TempDir dir;
  StoreOpening opening = Database::Open(dir.File("pregao"));
  ASSERT_NE(opening.database, nullptr);
  Database& db = *opening.database;
  const SessionItemKey one{"012/2008", "S\xC3O JOS\xC9", "1", "0001"};
  const SessionItemKey two{"012/2008", "S\xC3O JOS\xC9", "2", "0002"};
  // The same pregão's number at another municipality is another session.
  const SessionItemKey elsewhere{"012/2008", "CURITIBA", "1", "0001"};

  StoreSessionFloor(db, one, Money("9.5"));
  StoreSessionBestOffer(db, one, Money("10.10"), true, At(10, 31, 2));
  RecordSessionLance(db, one, {Money("10.05"), At(10, 32, 0)});
  RecordSessionLance(db, one, {Money("9.999"), At(10, 33, 59)});
  StoreSessionResult(db, one, SessionResult::Arrematado, Money("9.999"));
  RecordSessionLance(db, two, {Money("3"), At(10, 40, 0)});
  StoreSessionResult(db, two, SessionResult::Perdido, std::nullopt);
  RecordSessionLance(db, elsewhere, {Money("1"), At(11, 0, 0)});

  const SessionBids bids = ReadSessionBids(db, "012/2008", "S\xC3O JOS\xC9");
  ASSERT_EQ(bids.size(), 2u);
  const SessionItemBids& b = bids.at({"1", "0001"});
  EXPECT_EQ(b.floor, Money("9.5"));
  EXPECT_EQ(b.bestOffer, Money("10.1"));
  EXPECT_TRUE(b.bestFromLarger);
  ASSERT_TRUE(b.bestAt.has_value());
  EXPECT_TRUE(*b.bestAt == At(10, 31, 2));
  ASSERT_EQ(b.lances.size(), 2u);
  EXPECT_EQ(b.lances[0].price, Money("10.05"));
  EXPECT_EQ(b.lances[1].price, Money("9.999"));  // every decimal typed, exactly
  EXPECT_TRUE(b.lances[1].at == At(10, 33, 59));
  EXPECT_EQ(b.result, SessionResult::Arrematado);
  EXPECT_EQ(b.finalPrice, Money("9.999"));
  const SessionItemBids& lost = bids.at({"2", "0002"});
  EXPECT_FALSE(lost.floor.has_value());
  EXPECT_FALSE(lost.bestOffer.has_value());
  EXPECT_FALSE(lost.finalPrice.has_value());
  EXPECT_EQ(lost.result, SessionResult::Perdido);
  EXPECT_EQ(ReadSessionBids(db, "012/2008", "CURITIBA").at({"1", "0001"}).lances.size(), 1u);
  EXPECT_TRUE(ReadSessionBids(db, "013/2008", "S\xC3O JOS\xC9").empty());

  // A value taken back is kept as none.
  StoreSessionBestOffer(db, one, std::nullopt, false, std::nullopt);
  StoreSessionFloor(db, one, std::nullopt);
  const SessionItemBids again = ReadSessionBids(db, "012/2008", "S\xC3O JOS\xC9").at({"1", "0001"});
  EXPECT_FALSE(again.bestOffer.has_value());
  EXPECT_FALSE(again.bestAt.has_value());
  EXPECT_FALSE(again.floor.has_value());
  EXPECT_EQ(again.lances.size(), 2u);
}

TEST(SessionBids, ResultsAreNamedAsShown) {
  for (const SessionResult r : SessionResults()) {
    EXPECT_EQ(SessionResultOf(SessionResultText(r)), r);
  }
  EXPECT_STREQ(SessionResultText(SessionResult::EmDisputa), "em disputa");
  EXPECT_FALSE(SessionResultOf("ganho").has_value());
}

// The history shows what each session kept of its items, and "Preços Anteriores" takes the final
// price of an item won before any opening price, newer or not.
TEST(SessionBids, TheHistoryLearnsTheOutcome) {
  TempDir dir;
  StoreOpening opening = Database::Open(dir.File("pregao"));
  ASSERT_NE(opening.database, nullptr);
  Database& db = *opening.database;
  const auto bid = [](const char* pregao, const char* town, const char* code, double price,
                      Date recorded) {
    PastBid b;
    b.pregao = pregao;
    b.municipality = town;
    b.pregaoDate = recorded;
    b.item = "1";
    b.code = code;
    b.description = "CANETA AZUL";
    b.unit = "UN";
    b.quantity = 10;
    b.brand = "BIC";
    b.status = "COTOU";
    b.unitPrice = price;
    b.totalPrice = price * 10;
    b.recordedOn = recorded;
    return b;
  };
  RecordProposal(db, {bid("1/2026", "CIDADE", "0001", 10, MakeDate(2026, 1, 10))});
  RecordProposal(db, {bid("2/2026", "VILA", "0009", 11, MakeDate(2026, 2, 10))});
  RecordProposal(db, {bid("3/2026", "CIDADE", "0001", 12, MakeDate(2026, 3, 10))});
  const std::vector<ItemAsked> asked = {{"0001", "CANETA AZUL", "UN", "CIDADE"},
                                        {"7777", "Caneta  azul", "UND", "OUTRA"}};
  // Without a session: the newest quoted bid.
  std::vector<std::optional<PastBid>> previous = PreviousPrices(db, asked);
  ASSERT_TRUE(previous[0] && previous[1]);
  EXPECT_EQ(previous[0]->pregao, "3/2026");
  EXPECT_EQ(previous[1]->pregao, "3/2026");

  StoreSessionResult(db, {"1/2026", "CIDADE", "1", "0001"}, SessionResult::Arrematado,
                     Money("9.5"));
  StoreSessionResult(db, {"3/2026", "CIDADE", "1", "0001"}, SessionResult::Perdido, std::nullopt);
  StoreSessionBestOffer(db, {"3/2026", "CIDADE", "1", "0001"}, Money("11.75"), true, std::nullopt);
  previous = PreviousPrices(db, asked);
  ASSERT_TRUE(previous[0] && previous[1]);
  for (const auto& found : previous) {
    EXPECT_EQ(found->pregao, "1/2026");
    EXPECT_EQ(found->unitPrice, 9.5);
    EXPECT_EQ(found->finalPrice, 9.5);
    EXPECT_EQ(found->result, "arrematado");
  }
  // The last price is the last one, whatever came of it; the search shows every outcome.
  EXPECT_EQ(LastPrices(db, asked)[0]->pregao, "3/2026");
  const std::vector<PastBid> found = SearchHistory(db, "caneta", 10);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].result, "perdido");
  EXPECT_EQ(found[0].finalPrice, 0);
  EXPECT_EQ(found[0].winningPrice, 11.75);  // the others' best offer won it
  EXPECT_EQ(found[1].winningPrice, 0);      // no session kept
  EXPECT_EQ(found[1].result, "");
  EXPECT_EQ(found[2].result, "arrematado");
  EXPECT_EQ(found[2].unitPrice, 10);  // the opening price, beside the final one
  EXPECT_EQ(found[2].finalPrice, 9.5);
  EXPECT_EQ(found[2].winningPrice, 9.5);
  EXPECT_EQ(SearchHistorySorted(db, "caneta", 10), found);
}

}  // namespace
}  // namespace pregao
