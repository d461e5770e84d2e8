#pragma once

// The bids of a pregão's session, kept as they are typed: for each item the proposal quoted, the
// supplier's floor (the lowest unit price it accepts, kept here alone: it never goes to a return
// file or a paper), the best offer of the others as announced, the supplier's lances with their
// time, the result and the final unit price. Each change is written in a transaction of its own as
// it is made, so that a program ended between two lances finds every one of them again. Texts are
// Windows-1252, as the tables hold them.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/user_settings.h"
#include "regional/decimal.h"
#include "store/database.h"

namespace pregao {

// An item of a session: the pregão's number and its municipality (blanks trimmed), the item's
// number and code as the proposal holds them.
struct SessionItemKey {
  std::string pregao;
  std::string municipality;
  std::string item;
  std::string code;

  auto operator<=>(const SessionItemKey&) const = default;
};

// Where an item stands.
enum class SessionResult { EmDisputa, Arrematado, Perdido, Declinado, Fracassado, Deserto };

// "em disputa", "arrematado", "perdido", "declinado", "fracassado", "deserto": as shown and kept.
const char* SessionResultText(SessionResult result);
// The result a text names (as SessionResultText writes it); nullopt for any other text.
std::optional<SessionResult> SessionResultOf(std::string_view text);
// Every result, in the order above.
const std::vector<SessionResult>& SessionResults();

struct SessionLance {
  Decimal price;
  platform::LocalTime at;
};

// What is kept of one item.
struct SessionItemBids {
  std::optional<Decimal> floor;
  std::optional<Decimal> bestOffer;
  bool bestFromLarger = false;  // the best offer is a larger company's (not an ME or EPP)
  std::optional<platform::LocalTime> bestAt;  // when the best offer was typed
  std::vector<SessionLance> lances;           // in the order given
  SessionResult result = SessionResult::EmDisputa;
  std::optional<Decimal> finalPrice;
};

// Every item kept for one pregão of one municipality, by item and code.
using SessionBids = std::map<std::pair<std::string, std::string>, SessionItemBids>;
SessionBids ReadSessionBids(Database& db, const std::string& pregao,
                            const std::string& municipality);

// Each writes one change of one item in a transaction of its own (the item is made when it is
// not kept yet).
void StoreSessionFloor(Database& db, const SessionItemKey& key,
                       const std::optional<Decimal>& floor);
void StoreSessionBestOffer(Database& db, const SessionItemKey& key,
                           const std::optional<Decimal>& offer, bool fromLarger,
                           const std::optional<platform::LocalTime>& at);
void RecordSessionLance(Database& db, const SessionItemKey& key, const SessionLance& lance);
void StoreSessionResult(Database& db, const SessionItemKey& key, SessionResult result,
                        const std::optional<Decimal>& finalPrice);

}  // namespace pregao
