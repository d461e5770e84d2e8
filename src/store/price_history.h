#pragma once

// The history of the company's prices: every row of each proposal exported with a status and a
// price, kept for the next pregões. An export of the same pregão of the same municipality again
// takes the place of the rows it recorded before. Texts are Windows-1252, as the tables hold them.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "regional/regional.h"
#include "store/database.h"

namespace pregao {

// One row of a proposal as the history keeps it.
struct PastBid {
  std::string pregao;        // the pregão's number, as the pregão table holds it, blanks trimmed
  std::string municipality;  // the pregão table's PREFEITURA, blanks trimmed
  Date pregaoDate;           // the pregão table's date
  std::string item;
  std::string code;
  std::string description;
  std::string unit;
  double quantity = 0;
  std::string brand;
  std::string status;  // kStatusCotou, kStatusNaoCotou or empty
  double unitPrice = 0;
  double totalPrice = 0;
  Date recordedOn;  // the day the export recorded it
  // What the session kept of the item (SessionResultText: "arrematado", "perdido", ...), empty
  // when none was kept; and its final unit price, 0 when none.
  std::string result;
  double finalPrice = 0;
  // The price that won the item, when the session knows it: the final price of an item won, the
  // best offer of the others for one lost; 0 otherwise.
  double winningPrice = 0;

  bool operator==(const PastBid&) const = default;
};

// Records the rows of one exported proposal in one transaction: for each pregão of each
// municipality the rows name (compared as given), the rows kept before go and these take their
// place. Rows of one proposal come out of the history in the order given.
void RecordProposal(Database& db, const std::vector<PastBid>& rows);

// The bids whose description holds every word typed (each with what its session kept), each word as
// the beginning of a word of the description, case and accents ignored; newest first (the day
// recorded, then the pregão's date), at most limit of them. Words are what is left between blanks
// and punctuation; no word gives no bid.
std::vector<PastBid> SearchHistory(Database& db, std::string_view words, std::size_t limit);
// The plain path of SearchHistory: every bid found, sorted by its days (slow on a big history).
std::vector<PastBid> SearchHistorySorted(Database& db, std::string_view words, std::size_t limit);

// What the history knows of one row of a proposal being priced.
struct ItemAsked {
  std::string code;
  std::string description;
  std::string unit;
  std::string municipality;  // the row's pregão's municipality
};

// The last bid with a unit price above 0 of the item ("Último Preço"), whatever its status, found
// as PreviousPrices finds it: the same code at the same municipality first (another municipality's
// code names another item), else the same description and unit once normalised; nullopt when
// there is none. One answer per item asked, in order.
std::vector<std::optional<PastBid>> LastPrices(Database& db, const std::vector<ItemAsked>& items);

// The bid whose brand and unit price a row without a price takes ("Preços Anteriores"): the
// newest quoted bid with a unit price above 0 of the same code at the same municipality; else the
// newest such bid, at any municipality, whose description and unit are the same once normalised
// (NormalizedDescription, NormalizedUnit); never a guess. Either way an item won at its session
// with a final price comes before the others, and answers with that final price as its unit
// price. One answer per item asked, in order.
std::vector<std::optional<PastBid>> PreviousPrices(Database& db,
                                                   const std::vector<ItemAsked>& items);

// A description as descriptions are matched: capitals without accents, every run of blanks and
// punctuation one blank, none around it.
std::string NormalizedDescription(std::string_view description);
// A unit as units are matched: normalised as a description, then the trade's spellings of one unit
// as one ("UN", "UND", "UNID", "UNIDADE" give "UN"; "CX", "CAIXA" give "CX"; "PCT", "PACOTE" give
// "PCT", and the like).
std::string NormalizedUnit(std::string_view unit);

// How many bids the history holds.
std::size_t HistorySize(Database& db);
// Deletes the whole history (the company's data and the other kept data stay), in one transaction,
// and gives the room it took back to the disk.
void EraseHistory(Database& db);

}  // namespace pregao
