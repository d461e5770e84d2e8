// The proposal in PDF of a 10,000-item pregão: the pages laid out from the tables (measured in the
// typefaces the PDF is drawn in), the pages drawn into the PDF's bytes, and both together, as the
// button makes it. The items' descriptions wrap over one to three lines.

#include <benchmark/benchmark.h>

#include <string>

#include "document/proposal_document.h"
#include "qtui/qt_desktop.h"
#include "regional/regional.h"
#include "support/proposal_rows.h"
#include "tables/definitions.h"
#include "tables/session.h"

namespace pregao::bench {
namespace {

constexpr int kItems = 10000;

struct Proposal {
  Proposal() {
    ApplyRegionalSettings();  // as the main window's creation does
    ProposalRows rows{session.IBpregao, session.IBProposta, session.IBFornecedor};
    rows.Open();
    rows.Pregao("99/2026", MakeDate(2026, 6, 1), "CIDADE GRANDE", "76105675000167");
    rows.Supplier("99/2026");
    rows.ManyItems("99/2026", kItems);
    conditions.place = "Curitiba/PR";
    conditions.date = MakeDate(2026, 12, 17);
    conditions.validityDays = "60";
  }
  Document Layout(QtDesktop& desktop) const {
    return BuildProposalDocument(session.IBpregao, session.IBProposta, session.IBFornecedor,
                                 conditions, {}, desktop.DocumentMeasure());
  }
  Session session;
  ProposalConditions conditions;
};

Proposal& TheProposal() {
  static Proposal proposal;
  return proposal;
}
QtDesktop& TheDesktop() {
  static QtDesktop desktop;
  return desktop;
}

void Layout(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(TheProposal().Layout(TheDesktop()));
}

void Draw(benchmark::State& state) {
  const Document document = TheProposal().Layout(TheDesktop());
  std::size_t bytes = 0;
  for (auto _ : state) bytes = TheDesktop().PdfOf(document).size();
  state.counters["pages"] = static_cast<double>(document.pages.size());
  state.counters["bytes"] = static_cast<double>(bytes);
}

void LayoutAndDraw(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(TheDesktop().PdfOf(TheProposal().Layout(TheDesktop())));
  }
}

BENCHMARK(Layout)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(Draw)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(LayoutAndDraw)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}  // namespace
}  // namespace pregao::bench
