// The session's bids in the database: one row for each item touched, one row for each lance.
#include "store/session_bids.h"

#include <array>
#include <cstdio>

namespace pregao {

namespace {

// Keeps what is typed at a session in session_item and session_lance, both addressed by pregão,
// municipality, item and code. Each writer opens a transaction, has EnsureItem make the item's
// row, then updates its own columns or adds a lance, so the writers can be called in any order.
// ReadSessionBids joins both tables again in one map by item and code. Prices and moments are kept
// as text, where the empty text stands for no value.
constexpr std::array<const char*, 6> kResultTexts = {"em disputa", "arrematado", "perdido",
                                                     "declinado",  "fracassado", "deserto"};

// A decimal as kept: plain digits and a point ("-1234.5"); empty for none.
std::string DecimalText(const std::optional<Decimal>& value) {
  std::string text;
  if (value) value->AppendText(text, '.', 0, 1, 0);
  return text;
}

std::optional<Decimal> DecimalOf(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return Decimal::FromChars(text);
}

// A moment as kept: "2026-12-18 10:37:05"; empty for none.
std::string TimeText(const std::optional<platform::LocalTime>& t) {
  if (!t) return {};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02u:%02u:%02u", t->day.year, t->day.month,
                t->day.day, t->hour, t->minute, t->second);
  return text;
}

std::optional<platform::LocalTime> TimeOf(const std::string& text) {
  platform::LocalTime t;
  // All six fields must be read: the empty text yields none, and "2026-12-18" alone yields three,
  // so both give nullopt.
  if (std::sscanf(text.c_str(), "%d-%u-%u %u:%u:%u", &t.day.year, &t.day.month, &t.day.day, &t.hour,
                  &t.minute, &t.second) != 6) {
    return std::nullopt;
  }
  return t;
}

void BindKey(Statement& s, const SessionItemKey& key) {
  // Statements sharing this helper must keep the key in parameters 1 to 4, in this order; their
  // own values start at 5.
  s.Bind(1, key.pregao).Bind(2, key.municipality).Bind(3, key.item).Bind(4, key.code);
}

// The item's row, made when it is not kept yet.
void EnsureItem(Database& db, const SessionItemKey& key) {
  // OR IGNORE leaves a row already kept as it is, where a replace would lose its floor, best offer
  // and result.
  Statement s(db,
              "INSERT OR IGNORE INTO session_item (pregao, municipality, item, code)"
              " VALUES (?, ?, ?, ?)");
  BindKey(s, key);
  s.Run();
}

}  // namespace

const char* SessionResultText(SessionResult result) {
  // The enumerator's value is the index: Perdido is 2 and gives "perdido". The array must
  // therefore follow the enum's order. The texts are also stored, and the price history's query
  // names 'arrematado' literally, so a new spelling would no longer match rows already kept.
  return kResultTexts[static_cast<std::size_t>(result)];
}

std::optional<SessionResult> SessionResultOf(std::string_view text) {
  for (std::size_t i = 0; i < kResultTexts.size(); ++i) {
    if (text == kResultTexts[i]) return static_cast<SessionResult>(i);
  }
  return std::nullopt;
}

const std::vector<SessionResult>& SessionResults() {
  // Built once and returned by reference. A new result needs an entry here as well as in
  // kResultTexts.
  static const std::vector<SessionResult> all = {
      SessionResult::EmDisputa, SessionResult::Arrematado, SessionResult::Perdido,
      SessionResult::Declinado, SessionResult::Fracassado, SessionResult::Deserto};
  return all;
}

SessionBids ReadSessionBids(Database& db, const std::string& pregao,
                            const std::string& municipality) {
  SessionBids bids;
  Statement items(db,
                  "SELECT item, code, floor, best_offer, best_from_larger, best_at, result,"
                  " final_price FROM session_item WHERE pregao = ? AND municipality = ?");
  items.Bind(1, pregao).Bind(2, municipality);
  while (items.Step()) {
    SessionItemBids& b = bids[{items.Text(0), items.Text(1)}];
    b.floor = DecimalOf(items.Text(2));
    b.bestOffer = DecimalOf(items.Text(3));
    b.bestFromLarger = items.Integer(4) != 0;
    b.bestAt = TimeOf(items.Text(5));
    // A text that names no result, the empty one included, reads as still in dispute.
    b.result = SessionResultOf(items.Text(6)).value_or(SessionResult::EmDisputa);
    b.finalPrice = DecimalOf(items.Text(7));
  }
  // Ordering by position hands the lances over as they were recorded, and push_back keeps that
  // order within each item.
  Statement lances(db,
                   "SELECT item, code, price, at FROM session_lance"
                   " WHERE pregao = ? AND municipality = ? ORDER BY item, code, position");
  lances.Bind(1, pregao).Bind(2, municipality);
  while (lances.Step()) {
    const auto at = TimeOf(lances.Text(3));
    // A lance whose time can't be read is still kept, with a default LocalTime.
    bids[{lances.Text(0), lances.Text(1)}].lances.push_back(
        {Decimal::FromChars(lances.Text(2)), at.value_or(platform::LocalTime{})});
  }
  return bids;
}

void StoreSessionFloor(Database& db, const SessionItemKey& key,
                       const std::optional<Decimal>& floor) {
  db.InTransaction([&] {
    // Must come before the UPDATE, which would change nothing, and report no error, if the row did
    // not exist.
    EnsureItem(db, key);
    Statement s(db,
                "UPDATE session_item SET floor = ?5"
                " WHERE pregao = ?1 AND municipality = ?2 AND item = ?3 AND code = ?4");
    BindKey(s, key);
    s.Bind(5, DecimalText(floor));
    s.Run();
  });
}

void StoreSessionBestOffer(Database& db, const SessionItemKey& key,
                           const std::optional<Decimal>& offer, bool fromLarger,
                           const std::optional<platform::LocalTime>& at) {
  db.InTransaction([&] {
    EnsureItem(db, key);
    Statement s(db,
                "UPDATE session_item SET best_offer = ?5, best_from_larger = ?6, best_at = ?7"
                " WHERE pregao = ?1 AND municipality = ?2 AND item = ?3 AND code = ?4");
    BindKey(s, key);
    // The three values are written together, so the flag and the time always belong to the offer
    // beside them.
    s.Bind(5, DecimalText(offer)).Bind(6, std::int64_t{fromLarger ? 1 : 0}).Bind(7, TimeText(at));
    s.Run();
  });
}

void RecordSessionLance(Database& db, const SessionItemKey& key, const SessionLance& lance) {
  db.InTransaction([&] {
    EnsureItem(db, key);
    // With no GROUP BY, max() returns one row even when the item has no lance; it is then null and
    // coalesce gives position 0. With positions 0 and 1 kept, the next is 2.
    Statement s(db,
                "INSERT INTO session_lance (pregao, municipality, item, code, position, price, at)"
                " SELECT ?1, ?2, ?3, ?4, coalesce(max(position) + 1, 0), ?5, ?6 FROM session_lance"
                " WHERE pregao = ?1 AND municipality = ?2 AND item = ?3 AND code = ?4");
    BindKey(s, key);
    s.Bind(5, DecimalText(lance.price)).Bind(6, TimeText(lance.at));
    s.Run();
  });
}

void StoreSessionResult(Database& db, const SessionItemKey& key, SessionResult result,
                        const std::optional<Decimal>& finalPrice) {
  db.InTransaction([&] {
    EnsureItem(db, key);
    Statement s(db,
                "UPDATE session_item SET result = ?5, final_price = ?6"
                " WHERE pregao = ?1 AND municipality = ?2 AND item = ?3 AND code = ?4");
    BindKey(s, key);
    // Both columns are overwritten, so a result stored without a price clears the final price kept
    // before.
    s.Bind(5, SessionResultText(result)).Bind(6, DecimalText(finalPrice));
    s.Run();
  });
}

}  // namespace pregao
