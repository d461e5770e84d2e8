#pragma once

// The rules of a pregão's session, item by item, below any window: where the supplier stands
// against the best offer, whether a lance may be recorded, and when a micro or small enterprise
// may cover a larger company's offer (the empate ficto). They help at the moment of deciding and
// never decide: a lance below the floor is asked about, a lance that would not lower the best
// offer is refused, and nothing is sent anywhere. SessionBook keeps the items of the current
// pregão and writes each change to the database as it is made.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/readjusted_proposal.h"
#include "platform/user_settings.h"
#include "regional/decimal.h"
#include "store/session_bids.h"
#include "tables/table.h"

namespace pregao {

// What the edital sets for the empate ficto; kept in the user's settings.
struct SessionSettings {
  // An offer of an ME or EPP at most this many percent above a larger company's best offer may
  // cover it ("iguais ou até 5% superiores": the margin itself included).
  Decimal marginPercent = Decimal::Whole(5);
  // The minutes the edital gives to cover it, from the moment the best offer was announced.
  int minutes = 5;
};

// One item the proposal quoted, with what the session kept of it.
struct SessionItem {
  SessionItemKey key;
  std::string description;
  std::string unit;
  std::string brand;
  Decimal quantity;
  std::optional<Decimal> proposalPrice;  // the proposal's unit price
  SessionItemBids bids;

  std::optional<Decimal> LastLance() const;
  // The supplier's offer as it stands: its last lance, else its proposal's unit price.
  std::optional<Decimal> OwnOffer() const;
  // The offer a new lance must be lower than: the lower of the others' best offer and the
  // supplier's last lance; the proposal's unit price when there is neither.
  std::optional<Decimal> OfferToBeat() const;
};

// The supplier's offer against the others' best: own - best, and that over best in percent to
// one decimal (none when the best offer is 0).
struct Distance {
  Decimal amount;
  std::optional<Decimal> percent;
};
std::optional<Distance> DistanceToBest(const SessionItem& item);
// "3,2% (R$ 0,40) acima", "1,0% (R$ 0,10) abaixo", "igual".
std::string DistanceText(const Distance& distance);

enum class LanceVerdict {
  Accepted,  // recorded as typed
  Refused,   // not recorded; the message says why
  AskFirst,  // below the floor: recorded only when the user confirms the message's question
};
struct LanceCheck {
  LanceVerdict verdict = LanceVerdict::Accepted;
  std::string message;
};
// Whether a lance may be recorded for the item.
LanceCheck CheckLance(const SessionItem& item, const Decimal& lance);

// Whether the supplier, a micro or small enterprise, may cover the best offer: it is a larger
// company's, the item is still in dispute, and the supplier's offer is equal to it or above it by
// no more than the margin (best <= own and own x 100 <= best x (100 + margin), exactly).
bool MayCover(const SessionItem& item, bool microempresa, const SessionSettings& settings);
// Until when: the best offer's moment plus the edital's minutes; none when its moment is unknown.
std::optional<platform::LocalTime> CoverDeadline(const SessionItem& item,
                                                 const SessionSettings& settings);
// "10:42".
std::string ClockText(const platform::LocalTime& t);

// The item's situation in factual sentences: where the supplier's offer stands against the best
// offer, the floor against the best offer, and, on a line of its own ("\r" before it), the empate
// ficto with its deadline when it applies.
std::string ItemSituation(const SessionItem& item, bool microempresa,
                          const SessionSettings& settings);

// The items of the current pregão and what the session keeps of them. Every change is written to
// the database first, in its own transaction, and taken into the items only once written: a
// failure changes nothing and goes on to the caller.
class SessionBook {
 public:
  using Clock = std::function<platform::LocalTime()>;
  SessionBook(Database& db, Clock clock) : db_(db), clock_(std::move(clock)) {}

  // The items of the pregão of that number that IBProposta quoted (COTOU), in the order of the
  // proposal file, with what the database keeps of them. False when IBpregao has no such pregão.
  bool Open(const Table& IBpregao, const Table& IBProposta, const std::string& number);

  const std::vector<SessionItem>& Items() const { return items_; }
  const std::string& Pregao() const { return pregao_; }
  const std::string& Municipality() const { return municipality_; }
  // The pregão's row of IBpregao, as Open found it.
  std::size_t PregaoRow() const { return pregaoRow_; }

  void SetFloor(std::size_t i, const std::optional<Decimal>& floor);
  // The best offer announced, stamped with the clock's moment.
  void SetBestOffer(std::size_t i, const std::optional<Decimal>& offer);
  void SetFromLarger(std::size_t i, bool larger);
  // Records a lance that CheckLance accepted (or the user confirmed), with the clock's moment.
  void RecordLance(std::size_t i, const Decimal& lance);
  // The result; an item won without a final price takes the supplier's offer as it stands.
  void SetResult(std::size_t i, SessionResult result);
  void SetFinalPrice(std::size_t i, const std::optional<Decimal>& price);

  // The items won (arrematado) with a final price, as the readjusted proposal prints them.
  std::vector<ReadjustedItem> WonItems() const;

 private:
  Database& db_;
  Clock clock_;
  std::string pregao_;
  std::string municipality_;
  std::size_t pregaoRow_ = 0;
  std::vector<SessionItem> items_;
};

}  // namespace pregao
