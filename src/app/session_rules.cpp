// The session's rules item by item, and the book of the current pregão's items kept as typed.
#include "app/session_rules.h"

#include <cstdio>

#include "common/trim.h"
#include "tables/definitions.h"
#include "tables/proposal_item.h"

namespace pregao {

namespace {

// Shared by the percentage in DistanceToBest and the margin test in MayCover, so both stay in
// Decimal and out of floating point.
const Decimal kHundred = Decimal::Whole(100);

std::string Percent(const Decimal& value) {
  return BrazilianNumber(value, 1) + "%";
}

// The lower of two offers, either of which may be missing.
std::optional<Decimal> Lower(const std::optional<Decimal>& a, const std::optional<Decimal>& b) {
  // With both missing this returns b, which is empty too, so no third case is needed.
  if (!a) return b;
  if (!b) return a;
  return *b < *a ? b : a;
}

// Drops the sign where the words "abaixo" and "acima" already tell the side.
Decimal Magnitude(const Decimal& d) {
  return d.IsNegative() ? -d : d;
}

}  // namespace

// RecordLance appends at the end, so the back of the list is the newest lance.
std::optional<Decimal> SessionItem::LastLance() const {
  if (bids.lances.empty()) return std::nullopt;
  return bids.lances.back().price;
}

std::optional<Decimal> SessionItem::OwnOffer() const {
  if (auto last = LastLance()) return last;
  return proposalPrice;
}

// The proposal's price counts here just when there is neither a best offer nor a lance. With a
// best offer of 10,00, a proposal of 8,00 and no lance yet, the limit is 10,00, so a lance of 9,00
// passes.
std::optional<Decimal> SessionItem::OfferToBeat() const {
  if (auto lower = Lower(bids.bestOffer, LastLance())) return lower;
  return proposalPrice;
}

// Needs both sides: without a best offer, or with neither a lance nor a proposal price, there is
// no distance.
std::optional<Distance> DistanceToBest(const SessionItem& item) {
  const std::optional<Decimal> own = item.OwnOffer();
  if (!own || !item.bids.bestOffer) return std::nullopt;
  const Decimal& best = *item.bids.bestOffer;
  Distance d;
  d.amount = *own - best;
  // Own 12,90 against best 12,50 gives an amount of 0,40, and 0,40 x 100 / 12,50 = 3,2 percent. A
  // best offer of zero cannot be divided by, so the amount then stands alone.
  if (!best.IsZero()) d.percent = Decimal::Quotient(d.amount * kHundred, best, 1);
  return d;
}

std::string DistanceText(const Distance& d) {
  if (d.amount.IsZero()) return "igual";
  std::string text;
  if (d.percent) text = Percent(Magnitude(*d.percent)) + " ";
  text += "(" + Money(Magnitude(d.amount)) + ") ";
  text += d.amount.IsNegative() ? "abaixo" : "acima";
  return text;
}

// The checks run from the item's state to the value, and the floor comes last, so the user is
// asked about a lance just when nothing else refuses it.
LanceCheck CheckLance(const SessionItem& item, const Decimal& lance) {
  const std::string typed = "O lance de " + Money(lance);
  if (item.bids.result != SessionResult::EmDisputa) {
    return {LanceVerdict::Refused, "O item " + item.key.item + " est\xE1 " +
                                       SessionResultText(item.bids.result) +
                                       ": o lance n\xE3o foi registrado."};
  }
  // A default Decimal is zero, so zero and negative lances both stop here.
  if (lance <= Decimal{}) {
    return {LanceVerdict::Refused, typed + " n\xE3o \xE9 maior que zero: n\xE3o foi registrado."};
  }
  // A lance equal to the limit is refused too. An item with no best offer, no lance and no
  // proposal price has no limit, and any positive lance goes on to the floor check.
  if (const std::optional<Decimal> beat = item.OfferToBeat(); beat && lance >= *beat) {
    // Names the value that set the limit. When the best offer and the last lance are equal, the
    // best offer is the one named.
    const char* what = item.bids.bestOffer && *beat == *item.bids.bestOffer ? "a melhor oferta"
                       : item.LastLance() ? "o seu \xFAltimo lance"
                                          : "o pre\xE7o da sua proposta";
    return {LanceVerdict::Refused, typed + " n\xE3o \xE9 menor que " + what + ", " + Money(*beat) +
                                       ": n\xE3o foi registrado."};
  }
  // A lance equal to the floor passes without a question. With a floor of 10,00 a lance of 9,70 is
  // asked about as 0,30 below it.
  if (item.bids.floor && lance < *item.bids.floor) {
    return {LanceVerdict::AskFirst, typed + " est\xE1 " + Money(*item.bids.floor - lance) +
                                        " abaixo do seu piso, " + Money(*item.bids.floor) +
                                        ". Registrar o lance?"};
  }
  // The defaults of LanceCheck: accepted, with no message.
  return {};
}

bool MayCover(const SessionItem& item, bool microempresa, const SessionSettings& settings) {
  const std::optional<Decimal> own = item.OwnOffer();
  if (!microempresa || !item.bids.bestFromLarger || !item.bids.bestOffer || !own ||
      item.bids.result != SessionResult::EmDisputa) {
    return false;
  }
  // Multiplying both sides by 100 avoids a division and its rounding at the edge. With a best
  // offer of 100,00 and a margin of 5, an own offer of 105,00 gives 10500 <= 10500 and may cover;
  // 105,01 gives 10501 and may not.
  const Decimal& best = *item.bids.bestOffer;
  return *own >= best && *own * kHundred <= best * (kHundred + settings.marginPercent);
}

std::optional<platform::LocalTime> CoverDeadline(const SessionItem& item,
                                                 const SessionSettings& settings) {
  if (!item.bids.bestAt) return std::nullopt;
  const platform::LocalTime& at = *item.bids.bestAt;
  // Counted from midnight, so the added minutes may run past the end of the day. An offer at
  // 23:58:00 with 5 minutes gives 86280 + 300 = 86580 seconds, which becomes 00:03:00 of the next
  // day below.
  long long seconds = at.hour * 3600LL + at.minute * 60LL + at.second + settings.minutes * 60LL;
  Date day;
  try {
    day = MakeDate(at.day.year, at.day.month, at.day.day);
  } catch (const std::exception&) {
    // A day that is no calendar date gives no deadline instead of an error in the middle of the
    // situation text.
    return std::nullopt;
  }
  // The carry goes into the day count, and the conversion back to year, month and day then takes
  // care of month and year ends.
  day.days += static_cast<std::int32_t>(seconds / 86400);
  seconds %= 86400;
  const std::chrono::year_month_day ymd = ToYearMonthDay(day);
  platform::LocalTime t;
  t.day = {static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
           static_cast<unsigned>(ymd.day())};
  t.hour = static_cast<unsigned>(seconds / 3600);
  t.minute = static_cast<unsigned>(seconds / 60 % 60);
  t.second = static_cast<unsigned>(seconds % 60);
  return t;
}

std::string ClockText(const platform::LocalTime& t) {
  char text[16];
  // The remainders hold each number to two digits, so the text fits the buffer whatever the fields
  // contain.
  std::snprintf(text, sizeof text, "%02u:%02u", t.hour % 100, t.minute % 100);
  return text;
}

std::string ItemSituation(const SessionItem& item, bool microempresa,
                          const SessionSettings& settings) {
  const SessionItemBids& b = item.bids;
  std::string text = "Item " + item.key.item + ": ";
  // A closed item shows its result and final price alone; distance, floor and empate ficto matter
  // just while it is in dispute.
  if (b.result != SessionResult::EmDisputa) {
    text += SessionResultText(b.result);
    if (b.finalPrice) text += ", pre\xE7o final " + Money(*b.finalPrice);
    return text + ".";
  }
  if (!b.bestOffer) return text + "digite a melhor oferta anunciada.";
  const char* whose = item.LastLance() ? "Seu \xFAltimo lance" : "Sua proposta";
  // There is no distance when the item has neither a lance nor a proposal price; the best offer is
  // then stated by itself.
  if (const std::optional<Distance> d = DistanceToBest(item)) {
    text += std::string(whose) +
            (d->amount.IsZero() ? " \xE9 igual \xE0" : " est\xE1 " + DistanceText(*d) + " da") +
            " melhor oferta.";
  } else {
    text += "melhor oferta " + Money(*b.bestOffer) + ".";
  }
  if (b.floor) {
    // Negative when the others are already below the floor: best 9,50 and floor 10,00 give -0,50,
    // told as 0,50 "abaixo do seu piso".
    const Decimal gap = *b.bestOffer - *b.floor;
    text += gap.IsZero()       ? " A melhor oferta \xE9 igual ao seu piso."
            : gap.IsNegative() ? " A melhor oferta est\xE1 " + Money(-gap) + " abaixo do seu piso."
                               : " A melhor oferta est\xE1 " + Money(gap) + " acima do seu piso.";
  }
  if (MayCover(item, microempresa, settings)) {
    text += "\rEmpate ficto: como ME/EPP, pode cobrir a oferta da empresa maior";
    if (const auto until = CoverDeadline(item, settings)) text += " at\xE9 " + ClockText(*until);
    text += ".";
  }
  return text;
}

bool SessionBook::Open(const Table& IBpregao, const Table& IBProposta, const std::string& number) {
  // The old items go before the search, so a number that is not found leaves the book empty.
  items_.clear();
  pregao_ = std::string(BlankTrimmed(number));
  municipality_.clear();
  const int pregaoNumber = IBpregao.FieldIndex(PregaoField::NUM_PREGAO);
  bool found = false;
  for (std::size_t line = 0; line < IBpregao.RowCount() && !found; ++line) {
    // Rows are visited by their line in the file, so the first match in file order wins whatever
    // order the table shows.
    const std::size_t r = RowOfFileLine(IBpregao, line);
    if (BlankTrimmed(IBpregao.StringAt(r, pregaoNumber)) != pregao_) continue;
    pregaoRow_ = r;
    municipality_ =
        BlankTrimmed(IBpregao.StringAt(r, IBpregao.FieldIndex(PregaoField::PREFEITURA)));
    found = true;
  }
  if (!found) return false;
  // Read once for the whole pregão; each quoted item below picks its own entry by item number and
  // code.
  SessionBids kept = ReadSessionBids(db_, pregao_, municipality_);
  const Table& t = IBProposta;
  const auto field = [&t](const char* name) { return t.FieldIndex(name); };
  const int itemPregao = field(PropostaField::NUM_PREGAO);
  const int status = field(PropostaField::STATUS);
  for (std::size_t line = 0; line < t.RowCount(); ++line) {
    const std::size_t r = RowOfFileLine(t, line);
    if (BlankTrimmed(t.StringAt(r, itemPregao)) != pregao_ ||
        BlankTrimmed(t.StringAt(r, status)) != kStatusCotou) {
      continue;
    }
    const auto text = [&t, r, &field](const char* name) {
      return std::string(BlankTrimmed(t.StringAt(r, field(name))));
    };
    const auto value = [&t, r, &field](const char* name) -> std::optional<Decimal> {
      // A null price stays missing instead of becoming 0, since OwnOffer and OfferToBeat would
      // take a zero for a real offer.
      if (t.IsNullAt(r, field(name))) return std::nullopt;
      return Decimal::Of(t.NumberAt(r, field(name)));
    };
    SessionItem item;
    item.key = {pregao_, municipality_, text(PropostaField::Nitem), text(PropostaField::CODITEM)};
    item.description = text(PropostaField::DESCRICAO);
    item.unit = text(PropostaField::UNIDADE);
    item.brand = text(PropostaField::MARCA);
    item.quantity = value(PropostaField::QTD).value_or(Decimal{});
    item.proposalPrice = value(PropostaField::PR_UNITA);
    if (const auto k = kept.find({item.key.item, item.key.code}); k != kept.end()) {
      item.bids = k->second;
    }
    // The position in this list is the index i of the setters below, and the sheet uses it as its
    // row.
    items_.push_back(std::move(item));
  }
  return true;
}

void SessionBook::SetFloor(std::size_t i, const std::optional<Decimal>& floor) {
  // An index past the items throws here, before the database is touched; the other setters do the
  // same.
  SessionItem& item = items_.at(i);
  StoreSessionFloor(db_, item.key, floor);
  item.bids.floor = floor;
}

void SessionBook::SetBestOffer(std::size_t i, const std::optional<Decimal>& offer) {
  SessionItem& item = items_.at(i);
  // Clearing the offer clears its moment too, so no deadline is left from an offer that is gone.
  const std::optional<platform::LocalTime> at =
      offer ? std::optional<platform::LocalTime>(clock_()) : std::nullopt;
  StoreSessionBestOffer(db_, item.key, offer, item.bids.bestFromLarger, at);
  item.bids.bestOffer = offer;
  item.bids.bestAt = at;
}

void SessionBook::SetFromLarger(std::size_t i, bool larger) {
  SessionItem& item = items_.at(i);
  // Passes on the moment already kept: correcting whose offer it is must not restart the time to
  // cover it.
  StoreSessionBestOffer(db_, item.key, item.bids.bestOffer, larger, item.bids.bestAt);
  item.bids.bestFromLarger = larger;
}

void SessionBook::RecordLance(std::size_t i, const Decimal& lance) {
  SessionItem& item = items_.at(i);
  // One reading of the clock serves the database and the list, so both hold the same moment. The
  // lance is not checked here; the caller runs CheckLance first.
  const SessionLance recorded{lance, clock_()};
  RecordSessionLance(db_, item.key, recorded);
  item.bids.lances.push_back(recorded);
}

void SessionBook::SetResult(std::size_t i, SessionResult result) {
  SessionItem& item = items_.at(i);
  // A final price already there is kept, also when the result changes to one that is not
  // arrematado. WonItems goes by the result, so such a price does not reach the readjusted
  // proposal.
  std::optional<Decimal> price = item.bids.finalPrice;
  if (result == SessionResult::Arrematado && !price) price = item.OwnOffer();
  StoreSessionResult(db_, item.key, result, price);
  item.bids.result = result;
  item.bids.finalPrice = price;
}

void SessionBook::SetFinalPrice(std::size_t i, const std::optional<Decimal>& price) {
  SessionItem& item = items_.at(i);
  // Stores the result again unchanged, because result and final price are written together.
  StoreSessionResult(db_, item.key, item.bids.result, price);
  item.bids.finalPrice = price;
}

std::vector<ReadjustedItem> SessionBook::WonItems() const {
  std::vector<ReadjustedItem> won;
  for (const SessionItem& item : items_) {
    // An item can be arrematado and still have no final price, when it had no offer to take or its
    // price was cleared; it is left out.
    if (item.bids.result != SessionResult::Arrematado || !item.bids.finalPrice) continue;
    won.push_back({item.key.item, item.key.code, item.description, item.brand, item.unit,
                   item.quantity, *item.bids.finalPrice});
  }
  return won;
}

}  // namespace pregao
