// The proposal in PDF of a 10,000-item pregão, every item quoted: the pages laid out from the
// tables (measured in the typefaces the PDF is drawn in), the pages drawn into the PDF's bytes,
// and both together, as the button makes it. The items' descriptions run from one word to six
// phrases. Then a 2,000-item pregão of which 10 items are quoted, laid out and drawn: the paper
// holds those 10.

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
constexpr int kFewItems = 2000;
constexpr int kFewQuoted = 10;

struct Proposal {
  // items quoted ones among count items; every one when quoted is 0.
  explicit Proposal(int count, int quoted = 0) {
    ApplyRegionalSettings();  // as the main window's creation does
    ProposalRows rows{session.IBpregao, session.IBProposta, session.IBFornecedor};
    rows.Open();
    rows.Pregao("99/2026", MakeDate(2026, 6, 1), "CIDADE GRANDE", "76105675000167");
    rows.Supplier("99/2026");
    rows.ManyItems("99/2026", count);
    if (quoted > 0) {
      // Every (count / quoted)th item stays quoted; the others lose their status.
      Table& t = session.IBProposta;
      const int status = t.FieldIndex(PropostaField::STATUS);
      for (std::size_t r = 0; r < t.RowCount(); ++r) {
        if (r % static_cast<std::size_t>(count / quoted) == 0) continue;
        t.MoveTo(r);
        t.Edit();
        t.SetText(status, "");
        t.Post();
      }
    }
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
  static Proposal proposal(kItems);
  return proposal;
}
Proposal& FewQuoted() {
  static Proposal proposal(kFewItems, kFewQuoted);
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
  std::size_t pages = 0;
  for (auto _ : state) {
    const Document document = TheProposal().Layout(TheDesktop());
    benchmark::DoNotOptimize(TheDesktop().PdfOf(document));
    pages = document.pages.size();
  }
  state.counters["pages"] = static_cast<double>(pages);
}

void FewQuotedLayoutAndDraw(benchmark::State& state) {
  std::size_t pages = 0;
  for (auto _ : state) {
    const Document document = FewQuoted().Layout(TheDesktop());
    benchmark::DoNotOptimize(TheDesktop().PdfOf(document));
    pages = document.pages.size();
  }
  state.counters["pages"] = static_cast<double>(pages);
}

BENCHMARK(Layout)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(Draw)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(LayoutAndDraw)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(FewQuotedLayoutAndDraw)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}  // namespace
}  // namespace pregao::bench
