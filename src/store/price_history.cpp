// The history of the prices in the database: the rows of each proposal exported, found again by the
// words of their descriptions, by their codes and by their descriptions and units as matched.
#include "store/price_history.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>

#include "common/cp1252.h"
#include "common/trim.h"
#include "regional/decimal.h"
#include "store/session_bids.h"
#include "tables/proposal_item.h"

namespace pregao {

namespace {

// The ids order the bids newest first, so that the search as you type reads the index of the
// words backwards and stops at its limit instead of sorting every bid found. An id is the day
// recorded, then the pregão's day, then a sequence: one proposal's rows take ids that follow one
// another, its first row the highest (it comes first, newest first).
constexpr int kSequenceBits = 29;
constexpr int kDayBits = 17;  // days from 30/12/1899 to the year 2258; others clamped
constexpr std::int64_t kSequenceSpan = std::int64_t{1} << kSequenceBits;

std::int64_t DayBits(Date d) {
  return std::clamp<std::int64_t>(d.days, 0, (std::int64_t{1} << kDayBits) - 1);
}

std::int64_t IdBase(const PastBid& bid) {
  return (DayBits(bid.recordedOn) << (kDayBits + kSequenceBits)) |
         (DayBits(bid.pregaoDate) << kSequenceBits);
}

// A day as the table keeps it: YYYY-MM-DD; the day zero (no day) as the empty text.
std::string IsoDate(Date d) {
  if (d == Date{}) return {};
  const std::chrono::year_month_day ymd = ToYearMonthDay(d);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return text;
}

// The day of a text the table keeps; the day zero for any text that is not one.
Date DateOfIso(std::string_view text) {
  unsigned year = 0;
  unsigned month = 0;
  unsigned day = 0;
  const std::string copy(text);
  char end = 0;
  if (copy.size() != 10 ||
      std::sscanf(copy.c_str(), "%4u-%2u-%2u%c", &year, &month, &day, &end) != 3) {
    return Date{};
  }
  try {
    return MakeDate(static_cast<int>(year), month, day);
  } catch (const std::invalid_argument&) {
    return Date{};
  }
}

// The columns a bid is read from, in PastBid's order, with what the session kept of its item, and
// the tables they come from: each bid beside its item of the session, when one was kept.
// (Written as literals joined by the compiler, so that every statement is one text of the
// program's own and every value in it a bound parameter.)
#define PREGAO_BID_COLUMNS                                                              \
  "bid.pregao, bid.municipality, bid.pregao_date, bid.item, bid.code, bid.description," \
  " bid.unit, bid.quantity, bid.brand, bid.status, bid.unit_price, bid.total_price,"    \
  " bid.recorded_on, coalesce(s.result, ''), coalesce(s.final_price, ''),"              \
  " coalesce(s.best_offer, '')"
// How many columns PREGAO_BID_COLUMNS names: a statement's own columns come after them.
constexpr int kBidColumns = 16;
#define PREGAO_BIDS_WITH_OUTCOME                                \
  " FROM bid LEFT JOIN session_item s ON s.pregao = bid.pregao" \
  " AND s.municipality = bid.municipality AND s.item = bid.item AND s.code = bid.code"

PastBid BidOf(Statement& row) {
  PastBid bid;
  bid.pregao = row.Text(0);
  bid.municipality = row.Text(1);
  bid.pregaoDate = DateOfIso(row.Text(2));
  bid.item = row.Text(3);
  bid.code = row.Text(4);
  bid.description = row.Text(5);
  bid.unit = row.Text(6);
  bid.quantity = row.Real(7);
  bid.brand = row.Text(8);
  bid.status = row.Text(9);
  bid.unitPrice = row.Real(10);
  bid.totalPrice = row.Real(11);
  bid.recordedOn = DateOfIso(row.Text(12));
  bid.result = row.Text(13);
  if (const std::string price = row.Text(14); !price.empty()) {
    bid.finalPrice = Decimal::FromChars(price).ToDouble();
  }
  if (bid.result == SessionResultText(SessionResult::Arrematado)) {
    bid.winningPrice = bid.finalPrice;
  } else if (const std::string best = row.Text(15);
             bid.result == SessionResultText(SessionResult::Perdido) && !best.empty()) {
    bid.winningPrice = Decimal::FromChars(best).ToDouble();
  }
  return bid;
}

// The bytes the full-text index takes as part of a word (letters, digits and the like, as its
// tokenizer reads them in Unicode); every other byte separates words.
bool IsWordByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9')) return true;
  if (b >= 0xC0) return b != 0xD7 && b != 0xF7;  // the letters, but the signs x and division
  switch (b) {
    case 0x83:
    case 0x8A:
    case 0x8C:
    case 0x8E:
    case 0x9A:
    case 0x9C:
    case 0x9E:
    case 0x9F:
    case 0xAA:
    case 0xB2:
    case 0xB3:
    case 0xB5:
    case 0xB9:
    case 0xBA:
    case 0xBC:
    case 0xBD:
    case 0xBE:
      return true;
    default:
      return false;
  }
}

// The trade's spellings of one unit, each given as NormalizedDescription gives it, with the one
// that stands for them all first. The README lists them.
struct UnitSpellings {
  std::string_view unit;
  std::initializer_list<std::string_view> spellings;
};
const UnitSpellings kUnitSpellings[] = {
    {"UN", {"UND", "UNID", "UNIDS", "UNIDADE", "UNIDADES"}},
    {"CX", {"CXS", "CAIXA", "CAIXAS"}},
    {"PCT", {"PCTS", "PACOTE", "PACOTES"}},
    {"KG", {"KGS", "QUILO", "QUILOS", "QUILOGRAMA", "QUILOGRAMAS", "KILO", "KILOS"}},
    {"G", {"GR", "GRS", "GRAMA", "GRAMAS"}},
    {"L", {"LT", "LTS", "LITRO", "LITROS"}},
    {"ML", {"MILILITRO", "MILILITROS"}},
    {"M", {"MT", "MTS", "METRO", "METROS"}},
    {"M2", {"M\xB2", "METRO QUADRADO", "METROS QUADRADOS"}},
    {"M3", {"M\xB3", "METRO CUBICO", "METROS CUBICOS"}},
    {"FR", {"FRASCO", "FRASCOS"}},
    {"GL", {"GALAO", "GALOES"}},
    {"RL", {"ROLO", "ROLOS"}},
    {"SC", {"SACO", "SACOS"}},
    {"PAR", {"PARES"}},
    {"DZ", {"DUZIA", "DUZIAS"}},
    {"RESMA", {"RESMAS"}},
    {"TB", {"TUBO", "TUBOS"}},
    {"AMP", {"AMPOLA", "AMPOLAS"}},
    {"CP", {"COMP", "COMPRIMIDO", "COMPRIMIDOS"}},
    {"CJ", {"CONJUNTO", "CONJUNTOS"}},
    {"FD", {"FARDO", "FARDOS"}},
    {"BL", {"BLOCO", "BLOCOS"}},
    {"LATA", {"LATAS"}},
    {"KIT", {"KITS"}},
};

// What the user typed as the full-text index's query: each word quoted, so that nothing typed is
// read as the query's syntax, and taken as the beginning of a word; every word must be found.
std::string MatchQuery(std::string_view words) {
  const std::string normalized = NormalizedDescription(words);
  std::string query;
  std::size_t start = 0;
  while (start < normalized.size()) {
    std::size_t end = normalized.find(' ', start);
    if (end == std::string::npos) end = normalized.size();
    if (!query.empty()) query += ' ';
    query += '"';
    query.append(normalized, start, end - start);  // holds no quote: only bytes of words
    query += "\"*";
    start = end + 1;
  }
  return query;
}

std::int64_t LimitOf(std::size_t limit) {
  return static_cast<std::int64_t>(
      std::min<std::size_t>(limit, std::numeric_limits<std::int64_t>::max()));
}

std::vector<PastBid> Search(Database& db, std::string_view words, std::size_t limit,
                            std::string_view sql) {
  const std::string query = MatchQuery(words);
  std::vector<PastBid> bids;
  if (query.empty() || limit == 0) return bids;
  Statement found(db, sql);
  found.Bind(1, query).Bind(2, LimitOf(limit));
  while (found.Step()) bids.push_back(BidOf(found));
  return bids;
}

// The items won at their sessions with a final price, whose bids are quoted at a unit price above
// 0, each answering with its final price: by code and municipality, and by description and unit,
// the newest of each. Few (typed at sessions by hand), read once for all the items asked; the
// session's items lead, each finding its bids by pregão and municipality.
struct WonBids {
  std::map<std::pair<std::string, std::string>, PastBid> byCode;
  std::map<std::pair<std::string, std::string>, PastBid> byDescription;

  explicit WonBids(Database& db) {
    Statement won(db, "SELECT " PREGAO_BID_COLUMNS
                      ", bid.code_key, bid.municipality, bid.description_key, bid.unit_key"
                      " FROM session_item s CROSS JOIN bid ON bid.municipality = s.municipality"
                      " AND bid.pregao = s.pregao AND bid.item = s.item AND bid.code = s.code"
                      " WHERE s.result = 'arrematado' AND s.final_price <> ''"
                      " AND bid.status = ?1 AND bid.unit_price > 0 ORDER BY bid.id DESC");
    won.Bind(1, kStatusCotou);
    while (won.Step()) {
      PastBid bid = BidOf(won);
      if (bid.finalPrice <= 0) continue;
      bid.unitPrice = bid.finalPrice;
      byCode.try_emplace({won.Text(kBidColumns), won.Text(kBidColumns + 1)}, bid);
      byDescription.try_emplace({won.Text(kBidColumns + 2), won.Text(kBidColumns + 3)},
                                std::move(bid));
    }
  }
};

// The bid each item takes: by its code at its municipality first, else by its description and
// unit; at a unit price above 0; and, for a previous price, quoted, an item won first.
std::vector<std::optional<PastBid>> Matches(Database& db, const std::vector<ItemAsked>& items,
                                            bool quotedOnly) {
  // ?3: the status a bid must have, or empty for any.
  Statement byCode(db, "SELECT " PREGAO_BID_COLUMNS PREGAO_BIDS_WITH_OUTCOME
                       " WHERE bid.code_key = ?1 AND bid.municipality = ?2"
                       " AND bid.unit_price > 0 AND (?3 = '' OR bid.status = ?3)"
                       " ORDER BY bid.id DESC LIMIT 1");
  Statement byDescription(db, "SELECT " PREGAO_BID_COLUMNS PREGAO_BIDS_WITH_OUTCOME
                              " WHERE bid.description_key = ?1 AND bid.unit_key = ?2"
                              " AND bid.unit_price > 0 AND (?3 = '' OR bid.status = ?3)"
                              " ORDER BY bid.id DESC LIMIT 1");
  std::optional<WonBids> won;
  if (quotedOnly) won.emplace(db);
  const auto find = [&](Statement& query,
                        const std::map<std::pair<std::string, std::string>, PastBid>* wonBy,
                        std::string first, std::string second) {
    std::optional<PastBid> bid;
    if (wonBy != nullptr) {
      if (const auto w = wonBy->find({first, second}); w != wonBy->end()) return bid = w->second;
    }
    query.Reset();
    query.Bind(1, first).Bind(2, second);
    query.Bind(3, quotedOnly ? kStatusCotou : std::string_view());
    if (query.Step()) bid = BidOf(query);
    return bid;
  };
  std::vector<std::optional<PastBid>> answers;
  answers.reserve(items.size());
  for (const ItemAsked& item : items) {
    std::optional<PastBid>& answer = answers.emplace_back();
    const std::string code = MatchingCode(item.code);
    if (!code.empty()) {
      answer = find(byCode, won ? &won->byCode : nullptr, code,
                    std::string(BlankTrimmed(item.municipality)));
    }
    if (answer) continue;
    const std::string description = NormalizedDescription(item.description);
    if (!description.empty()) {
      answer = find(byDescription, won ? &won->byDescription : nullptr, description,
                    NormalizedUnit(item.unit));
    }
  }
  return answers;
}

}  // namespace

std::string NormalizedDescription(std::string_view description) {
  std::string out;
  out.reserve(description.size());
  bool gap = false;
  for (const char c : description) {
    if (!IsWordByte(c)) {
      gap = !out.empty();
      continue;
    }
    if (gap) out += ' ';
    gap = false;
    out += WithoutAccent(UpperCase1252(c));
  }
  return out;
}

std::string NormalizedUnit(std::string_view unit) {
  std::string normalized = NormalizedDescription(unit);
  for (const UnitSpellings& one : kUnitSpellings) {
    if (std::find(one.spellings.begin(), one.spellings.end(), normalized) != one.spellings.end()) {
      return std::string(one.unit);
    }
  }
  return normalized;
}

void RecordProposal(Database& db, const std::vector<PastBid>& rows) {
  if (rows.empty()) return;
  db.InTransaction([&db, &rows] {
    // The rows kept before for the same proposals go, out of the index of words too.
    std::set<std::pair<std::string, std::string>> proposals;
    for (const PastBid& row : rows) proposals.emplace(row.municipality, row.pregao);
    Statement unindex(db,
                      "INSERT INTO bid_words (bid_words, rowid, description)"
                      " SELECT 'delete', id, description FROM bid"
                      " WHERE municipality = ?1 AND pregao = ?2");
    Statement forget(db, "DELETE FROM bid WHERE municipality = ?1 AND pregao = ?2");
    for (const auto& [municipality, pregao] : proposals) {
      for (Statement* s : {&unindex, &forget}) {
        s->Reset();
        s->Bind(1, municipality).Bind(2, pregao).Run();
      }
    }
    // Each row's id: after those of its days already kept, the first row highest.
    Statement lastOfDays(db,
                         "SELECT coalesce(max(id) + 1, ?1) FROM bid WHERE id >= ?1 AND id < ?2");
    std::map<std::int64_t, std::int64_t> next;
    std::vector<std::int64_t> ids(rows.size());
    for (std::size_t i = rows.size(); i-- > 0;) {
      const std::int64_t base = IdBase(rows[i]);
      auto [at, fresh] = next.try_emplace(base, base);
      if (fresh) {
        lastOfDays.Reset();
        lastOfDays.Bind(1, base).Bind(2, base + kSequenceSpan).Step();
        at->second = lastOfDays.Integer(0);
      }
      ids[i] = at->second++;
    }
    Statement insert(db,
                     "INSERT INTO bid (id, pregao, municipality, pregao_date, item, code,"
                     " description, unit, quantity, brand, status, unit_price, total_price,"
                     " recorded_on, code_key, description_key, unit_key)"
                     " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Statement index(db, "INSERT INTO bid_words (rowid, description) VALUES (?, ?)");
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const PastBid& row = rows[i];
      insert.Reset();
      insert.Bind(1, ids[i]).Bind(2, row.pregao).Bind(3, row.municipality);
      insert.Bind(4, IsoDate(row.pregaoDate)).Bind(5, row.item).Bind(6, row.code);
      insert.Bind(7, row.description).Bind(8, row.unit).BindReal(9, row.quantity);
      insert.Bind(10, row.brand).Bind(11, row.status).BindReal(12, row.unitPrice);
      insert.BindReal(13, row.totalPrice).Bind(14, IsoDate(row.recordedOn));
      insert.Bind(15, MatchingCode(row.code)).Bind(16, NormalizedDescription(row.description));
      insert.Bind(17, NormalizedUnit(row.unit)).Run();
      index.Reset();
      index.Bind(1, ids[i]).Bind(2, row.description).Run();
    }
  });
}

std::vector<PastBid> SearchHistory(Database& db, std::string_view words, std::size_t limit) {
  // The index read backwards, newest first, up to the limit.
  return Search(db, words, limit,
                "SELECT " PREGAO_BID_COLUMNS PREGAO_BIDS_WITH_OUTCOME
                " WHERE bid.id IN (SELECT rowid FROM bid_words WHERE bid_words MATCH ?1"
                " ORDER BY rowid DESC LIMIT ?2) ORDER BY bid.id DESC");
}

std::vector<PastBid> SearchHistorySorted(Database& db, std::string_view words, std::size_t limit) {
  return Search(db, words, limit,
                "SELECT " PREGAO_BID_COLUMNS PREGAO_BIDS_WITH_OUTCOME
                " WHERE bid.id IN (SELECT rowid FROM bid_words WHERE bid_words MATCH ?1)"
                " ORDER BY bid.recorded_on DESC, bid.pregao_date DESC, bid.id DESC LIMIT ?2");
}

std::vector<std::optional<PastBid>> LastPrices(Database& db, const std::vector<ItemAsked>& items) {
  return Matches(db, items, false);
}

std::vector<std::optional<PastBid>> PreviousPrices(Database& db,
                                                   const std::vector<ItemAsked>& items) {
  return Matches(db, items, true);
}

std::size_t HistorySize(Database& db) {
  Statement count(db, "SELECT count(*) FROM bid");
  count.Step();
  return static_cast<std::size_t>(count.Integer(0));
}

void EraseHistory(Database& db) {
  db.InTransaction([&db] {
    Statement(db, "DELETE FROM bid").Run();
    Statement(db, "INSERT INTO bid_words (bid_words) VALUES ('delete-all')").Run();
  });
  // The pages the history took go back to the disk, and what they held with them.
  Statement(db, "VACUUM").Run();
}

}  // namespace pregao
