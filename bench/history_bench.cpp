// The price history at the size of ten years of a busy supplier: a million bids (a thousand
// pregões of a thousand items, their descriptions drawn from the trade's words), made once in the
// folder PREGAO_BENCH_HISTORY (bench/data/history when unset) and kept there for the next runs.
// Measured on it: the search as you type (a beginning of one, two and three letters, and two
// words) up to the history window's 500 bids; "Preços Anteriores" and "Último Preço" over a sheet
// of 5,000 rows; an export of 5,000 items recorded in place of its earlier rows; and the opening
// of the database with its checks, beside that of an empty one.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "store/database.h"
#include "store/price_history.h"
#include "tables/proposal_item.h"

namespace pregao::bench {
namespace {

constexpr int kPregoes = 1000;
constexpr int kItems = 1000;
constexpr int kSheetRows = 5000;
constexpr std::size_t kWindowLimit = 500;  // the history window's list

std::string Folder() {
  const char* name = std::getenv("PREGAO_BENCH_HISTORY");
  return name && *name ? name : "bench/data/history";
}

// The trade's words: what is bought, what it is like, and how much of it.
const char* const kThings[] = {
    "CANETA ESFEROGR\xC1\x46ICA",
    "L\xC1PIS PRETO",
    "PAPEL A4",
    "CADERNO",
    "BORRACHA",
    "GRAMPEADOR",
    "CLIPE",
    "PASTA SUSPENSA",
    "ENVELOPE",
    "FITA ADESIVA",
    "COLA BRANCA",
    "TESOURA",
    "CAF\xC9 TORRADO",
    "A\xC7\xDA\x43\x41R CRISTAL",
    "ARROZ TIPO 1",
    "FEIJ\xC3O CARIOCA",
    "\xD3LEO DE SOJA",
    "MACARR\xC3O",
    "LEITE EM P\xD3",
    "SAL REFINADO",
    "FARINHA DE TRIGO",
    "DETERGENTE L\xCDQUIDO",
    "SAB\xC3O EM P\xD3",
    "\xC1LCOOL 70%",
    "\xC1GUA SANIT\xC1RIA",
    "DESINFETANTE",
    "PAPEL HIGI\xCANICO",
    "SACO DE LIXO",
    "LUVA DE PROCEDIMENTO",
    "SERINGA DESCART\xC1VEL",
    "GAZE EST\xC9RIL",
    "ESPARADRAPO",
    "DIPIRONA",
    "PARACETAMOL",
    "AMOXICILINA",
    "SORO FISIOL\xD3GICO",
    "CIMENTO",
    "AREIA M\xC9\x44IA",
    "TIJOLO",
    "TINTA ACR\xCDLICA",
    "PINCEL",
    "L\xC2MPADA LED",
    "CABO EL\xC9TRICO",
    "DISJUNTOR",
    "TORNEIRA",
    "PNEU",
    "\xD3LEO LUBRIFICANTE",
    "FILTRO DE AR",
    "BATERIA",
    "COPO DESCART\xC1VEL",
};
const char* const kKinds[] = {"AZUL",         "PRETO",   "VERMELHO",    "BRANCO",
                              "GRANDE",       "PEQUENO", "M\xC9\x44IO", "COMUM",
                              "EXTRA",        "PREMIUM", "INFANTIL",    "REFOR\xC7\x41\x44O",
                              "ECON\xD4MICO", "NEUTRO",  "PERFUMADO",   "INDUSTRIAL"};
const char* const kSizes[] = {"500G",  "1KG",   "5KG",   "1L",     "2L",      "5L",
                              "100ML", "C/ 12", "C/ 50", "C/ 100", "20X30CM", "10M",
                              "2,5MM", "40W",   "220V",  "N\xBA 2"};
const char* const kUnits[] = {"UN", "UND", "CX", "CAIXA", "PCT", "KG", "L", "FR", "RL", "M", "GL"};
const char* const kBrands[] = {"ACME", "BIC", "FABER",   "TILIBRA", "UNI\xC3O", "NESTL\xC9",
                               "YPE",  "OMO", "VOTORAN", "SUVINIL", "PHILIPS",  "TRAMONTINA"};
const char* const kTowns[] = {"BEL\xC9M",   "ANANINDEUA",     "CASTANHAL",
                              "MARAB\xC1",  "SANTAR\xC9M",    "CONCEI\xC7\xC3O DO PAR\xC1",
                              "ABAETETUBA", "BRAGAN\xC7\x41", "ALTAMIRA",
                              "PARAGOMINAS"};

template <class T, std::size_t N>
const T& Pick(std::mt19937& random, const T (&from)[N]) {
  return from[random() % N];
}

// The catalogue of one item: its code and description, the same in every pregão that buys it.
struct Product {
  std::string code;
  std::string description;
  std::string unit;
};

std::vector<Product> Catalogue() {
  std::mt19937 random(1);
  std::vector<Product> products;
  for (int i = 0; i < 20000; ++i) {
    Product p;
    p.code = std::to_string(100000 + i);
    p.description = std::string(Pick(random, kThings)) + " " + Pick(random, kKinds) + " " +
                    Pick(random, kSizes);
    p.unit = Pick(random, kUnits);
    products.push_back(std::move(p));
  }
  return products;
}

// One proposal of the history: its pregão, municipality and days, its items from the catalogue.
std::vector<PastBid> Proposal(const std::vector<Product>& catalogue, int pregao, int items,
                              std::mt19937& random) {
  std::vector<PastBid> rows;
  const Date start = MakeDate(2016, 1, 4);
  const Date held{start.days + pregao * 3650 / kPregoes};
  for (int i = 0; i < items; ++i) {
    const Product& p = catalogue[random() % catalogue.size()];
    PastBid b;
    b.pregao = std::to_string(pregao % 300 + 1) + "/" + std::to_string(2016 + pregao / 100);
    b.municipality = kTowns[pregao % std::size(kTowns)];
    b.pregaoDate = held;
    b.item = std::to_string(i + 1);
    b.code = p.code;
    b.description = p.description;
    b.unit = p.unit;
    b.quantity = 1 + random() % 500;
    b.brand = Pick(random, kBrands);
    b.status = random() % 5 == 0 ? "N\xC3O COTOU" : "COTOU";
    b.unitPrice = (1 + random() % 100000) / 100.0;
    b.totalPrice = b.unitPrice * b.quantity;
    b.recordedOn = Date{held.days + 2};
    rows.push_back(std::move(b));
  }
  return rows;
}

// The database of a million bids, made on the first run.
std::unique_ptr<Database> History() {
  StoreOpening opening = Database::Open(Folder());
  if (!opening.database) throw std::runtime_error("no database in " + Folder());
  Database& db = *opening.database;
  if (HistorySize(db) < static_cast<std::size_t>(kPregoes) * kItems) {
    EraseHistory(db);
    const std::vector<Product> catalogue = Catalogue();
    std::mt19937 random(2);
    for (int pregao = 0; pregao < kPregoes; ++pregao) {
      RecordProposal(db, Proposal(catalogue, pregao, kItems, random));
    }
  }
  return std::move(opening.database);
}

Database& Shared() {
  static std::unique_ptr<Database> db = History();
  return *db;
}

// What the user types into "Histórico de Preços", up to the window's list.
void SearchAsYouType(benchmark::State& state, const char* typed) {
  Database& db = Shared();
  std::size_t found = 0;
  for (auto _ : state) {
    found = SearchHistory(db, typed, kWindowLimit).size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(SearchAsYouType, OneLetter, "c")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchAsYouType, TwoLetters, "ca")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchAsYouType, ThreeLetters, "caf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchAsYouType, TwoWords, "caneta azul")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchAsYouType, RareWords, "pneu infantil 220v")->Unit(benchmark::kMillisecond);

// A sheet of 5,000 rows of a new pregão: a third of its items bought before at its municipality
// (found by code), a third elsewhere (found by description and unit, in other spellings), a third
// never.
std::vector<ItemAsked> Sheet() {
  const std::vector<Product> catalogue = Catalogue();
  std::mt19937 random(3);
  std::vector<ItemAsked> items;
  for (int i = 0; i < kSheetRows; ++i) {
    const Product& p = catalogue[random() % catalogue.size()];
    ItemAsked item{p.code, p.description, p.unit, kTowns[0]};
    if (i % 3 == 1) {
      item.code = "X" + std::to_string(i);
      item.municipality = "OUTRA";
      item.description = " " + p.description + " ";
      item.unit = p.unit == std::string("UN") ? "UNIDADE" : p.unit;
    } else if (i % 3 == 2) {
      item.code = "Y" + std::to_string(i);
      item.description = "ITEM NOVO " + std::to_string(i);
    }
    items.push_back(std::move(item));
  }
  return items;
}

void PreviousPricesOfASheet(benchmark::State& state) {
  Database& db = Shared();
  const std::vector<ItemAsked> items = Sheet();
  std::size_t filled = 0;
  for (auto _ : state) {
    filled = 0;
    for (const std::optional<PastBid>& bid : PreviousPrices(db, items)) filled += bid ? 1 : 0;
  }
  state.counters["filled"] = static_cast<double>(filled);
}
BENCHMARK(PreviousPricesOfASheet)->Unit(benchmark::kMillisecond);

void LastPricesOfASheet(benchmark::State& state) {
  Database& db = Shared();
  const std::vector<ItemAsked> items = Sheet();
  for (auto _ : state) benchmark::DoNotOptimize(LastPrices(db, items));
}
BENCHMARK(LastPricesOfASheet)->Unit(benchmark::kMillisecond);

// An export of 5,000 items recorded in place of its pregão's earlier rows (the history keeps its
// size from one run to the next), in the history of a million bids and in an empty one, through
// the connection the export's writer opens.
void RecordAnExport(benchmark::State& state, bool big) {
  const std::string folder = Folder() + "-empty";
  std::unique_ptr<Database> empty;
  if (!big) {
    std::filesystem::remove_all(folder);
    empty = Database::Open(folder).database;
  }
  std::unique_ptr<Database> db = big ? Shared().Connect() : empty->Connect();
  const std::vector<Product> catalogue = Catalogue();
  std::mt19937 random(4);
  std::vector<PastBid> rows = Proposal(catalogue, kPregoes, kSheetRows, random);
  for (PastBid& row : rows) row.pregao = "EXPORT/2026";
  for (auto _ : state) RecordProposal(*db, rows);
}
BENCHMARK_CAPTURE(RecordAnExport, Million, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RecordAnExport, Empty, false)->Unit(benchmark::kMillisecond);

// The start-up's opening (the file's owner and rights, its header, its version, the log), of the
// million bids and of an empty database.
void OpenTheDatabase(benchmark::State& state, bool big) {
  Shared();
  const std::string folder = big ? Folder() : Folder() + "-empty";
  for (auto _ : state) {
    StoreOpening opening = Database::Open(folder);
    if (opening.condition != StoreCondition::Opened) state.SkipWithError("not opened");
    opening.database.reset();
  }
}
BENCHMARK_CAPTURE(OpenTheDatabase, Million, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenTheDatabase, Empty, false)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pregao::bench

BENCHMARK_MAIN();
