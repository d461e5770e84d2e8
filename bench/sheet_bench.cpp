// The price sheet at scale: its window opened and drawn over 100,000 rows on the offscreen
// platform, a page of it scrolled and drawn, and a paste of 10,000 cells (5,000 rows of two
// prices) posted row by row through the table.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QScrollBar>
#include <QTableView>
#include <string>

#include "app/window_set.h"
#include "qtui/qt_desktop.h"
#include "qtui/renderer.h"
#include "regional/regional.h"
#include "tables/definitions.h"
#include "toolkit/application.h"

namespace pregao::bench {
namespace {

constexpr std::size_t kRows = 100000;
constexpr std::size_t kPastedRows = 5000;

// The Qt desktop with its message boxes read at once.
class QuietDesktop : public QtDesktop {
 public:
  int messages = 0;
  void ShowMessage(const std::string&, const std::string&) override { ++messages; }
  void ShowError(const std::string&, const std::string&) override { ++messages; }
};

// The program's windows over a proposal table of kRows items of one pregão.
struct Program {
  QuietDesktop desktop;
  Application app{desktop};
  Windows windows;
  TPlanilhaPrecos* sheet = nullptr;

  Program() {
    ApplyRegionalSettings();
    desktop.SetApplication(app);
    app.Run([&] { CreateWindows(app, windows); });
    sheet = windows.PlanilhaPrecos.get();
    Table& t = windows.session.IBProposta;
    t.CreateEmpty();
    t.ReserveRows(kRows);
    const auto field = [&](const char* name) { return t.FieldIndex(name); };
    for (std::size_t i = kRows; i-- > 0;) {
      const std::string n = std::to_string(i + 1);
      t.Insert();
      t.SetText(field(PropostaField::NUM_PREGAO), "045/2026");
      t.SetText(field(PropostaField::Nitem), n);
      t.SetText(field(PropostaField::CODITEM), n);
      t.SetText(field(PropostaField::DESCRICAO), "CAFE TORRADO E MOIDO, EMBALAGEM A VACUO " + n);
      t.SetText(field(PropostaField::UNIDADE), "PCT");
      t.SetNumber(field(PropostaField::QTD), static_cast<double>(i % 97 + 1));
      t.Post();
    }
  }
  ~Program() { desktop.ReleaseForms(); }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  QTableView* View() {
    return desktop.WidgetOf(*sheet)->findChild<QTableView*>(QStringLiteral("Planilha"));
  }
};

// The window shown and drawn whole, from no widget at all.
void SheetOpen(benchmark::State& state) {
  Program p;
  for (auto _ : state) {
    p.app.Run([&] { p.sheet->Show(); });
    p.desktop.WidgetOf(*p.sheet)->grab();
    state.PauseTiming();
    p.app.Run([&] { p.sheet->Hide(); });
    p.desktop.ReleaseForms();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(p.sheet->Planilha.RowCount());
}

// A page down through the rows, drawn at once.
void SheetScrollPage(benchmark::State& state) {
  Program p;
  p.app.Run([&] { p.sheet->Show(); });
  QCoreApplication::processEvents();
  QTableView* view = p.View();
  QScrollBar* bar = view->verticalScrollBar();
  for (auto _ : state) {
    int next = bar->value() + bar->pageStep();
    if (next > bar->maximum()) next = 0;
    bar->setValue(next);
    view->viewport()->repaint();
  }
  p.app.Run([&] { p.sheet->Hide(); });
}

// 10,000 cells pasted: two prices on each of 5,000 rows, other values each time.
void SheetPaste(benchmark::State& state) {
  Program p;
  std::string blocks[2];
  for (int b = 0; b < 2; ++b) {
    for (std::size_t r = 0; r < kPastedRows; ++r) {
      blocks[b] += std::to_string(r % 1000 + b) + ",50\t" + "1.234,5" + std::to_string(b) + "\r\n";
    }
  }
  int which = 0;
  for (auto _ : state) {
    p.sheet->Precos.Paste(0, PriceSheet::kUnitPrice, blocks[which], true);
    which = 1 - which;
  }
  if (p.desktop.messages != 0) state.SkipWithError("the paste was refused");
  state.counters["cells"] = static_cast<double>(2 * kPastedRows);
}

BENCHMARK(SheetOpen)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(SheetScrollPage)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(3);
BENCHMARK(SheetPaste)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}  // namespace
}  // namespace pregao::bench
