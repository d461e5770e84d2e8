// The progress window as declared, the rules of the feedback of long work, and the scope of a
// handler's work on a file.
#include "toolkit/work_feedback.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "regional/regional.h"

namespace pregao {

namespace {

// Shows how far the reading or writing of a file has come, without flashing a window for short
// work. WorkFeedback counts nested Begin and End calls, sets the wait cursor at the outermost
// Begin, and lets Progress open the window once the delay has passed and repaint it at intervals.
// Working ties BeginWork and EndWork on the desktop to a scope, so the work also ends when an
// exception leaves it.
constexpr int kBarWidth = 388;
constexpr int kBarHeight = 18;

std::string Bytes(std::uint64_t bytes) {
  return FormatFloat("#,##0", static_cast<double>(bytes));
}

}  // namespace

// Members initialise in the order the class declares them, not in the order listed here; Fundo and
// Barra must come before the controls that take them as parent.
TFormProgresso::TFormProgresso(Application& app)
    : Form(app, "TFormProgresso"),
      Fundo(Add<Panel>("Fundo")),
      Acao(Add<Label>("Acao", &Fundo)),
      Arquivo(Add<Label>("Arquivo", &Fundo)),
      Barra(Add<Panel>("Barra", &Fundo)),
      Andamento(Add<Panel>("Andamento", &Barra)),
      Quantidade(Add<Label>("Quantidade", &Fundo)) {
  caption = app.title;
  border = BorderStyle::Dialog;
  position = FormPosition::ScreenCenter;
  alwaysOnTop = true;
  clientWidth = 420;
  clientHeight = 104;
  frameWidth = 6;
  frameHeight = 25;
  font = Font{"MS Sans Serif", 11, false, colors::Black};

  Fundo.SetBounds(0, 0, clientWidth, clientHeight);
  Fundo.bevel = Bevel::Raised;
  Acao.SetBounds(16, 12, 388, 16);
  Acao.autoSize = false;
  Arquivo.SetBounds(16, 30, 388, 16);
  Arquivo.autoSize = false;
  Arquivo.parentFont = false;
  Arquivo.font = Font{"MS Sans Serif", 11, true, colors::Navy};
  Barra.SetBounds(16, 52, kBarWidth, kBarHeight);
  Barra.bevel = Bevel::Lowered;
  Barra.color = colors::White;
  Andamento.SetBounds(2, 2, 0, kBarHeight - 4);
  Andamento.color = colors::Navy;
  Quantidade.SetBounds(16, 78, 388, 16);
  Quantidade.autoSize = false;
  Barra.accessibleName = "Andamento";

  // It closes itself when the work ends; the user cannot close it meanwhile.
  OnCloseQuery = [] { return false; };
}

void TFormProgresso::ShowProgress(const WorkInfo& work, const WorkProgress& progress) {
  const bool reading = work.kind == WorkInfo::Kind::Reading;
  Acao.caption = reading ? "Lendo o arquivo:" : "Gravando o arquivo:";
  Arquivo.caption = work.fileName;
  const double fraction = std::clamp(progress.fraction, 0.0, 1.0);
  // The bar's 388 pixels less 2 at each side leave 384, so a fraction of 0.5 fills 192.
  Andamento.width = static_cast<int>(std::lround(fraction * (kBarWidth - 4)));
  std::string amount = Bytes(progress.bytes);
  if (reading && progress.totalBytes > 0) {
    amount += " de " + Bytes(progress.totalBytes) + " bytes";
  } else {
    amount += reading ? " bytes lidos" : " bytes gravados";
  }
  // Rounding down keeps 100% for a fraction of 1: 0.999 shows 99%.
  amount += " (" + std::to_string(static_cast<int>(std::floor(fraction * 100))) + "%)";
  Quantidade.caption = amount;
}

WorkFeedback::WorkFeedback(Application& app, Clock clock)
    : clock_(clock ? std::move(clock) : Clock(&std::chrono::steady_clock::now)), window_(app) {}

void WorkFeedback::Begin(const WorkInfo& work) {
  work_ = work;
  progress_ = WorkProgress{};
  // A nested Begin replaces the work shown but keeps the first start time and the cursor.
  if (depth_++ > 0) return;
  begun_ = clock_();
  GetDesktop().SetWaitCursor(true);
}

void WorkFeedback::Progress(const WorkProgress& progress) {
  if (depth_ == 0) return;
  progress_ = progress;
  const auto now = clock_();
  if (!window_.Visible()) {
    // The first showing is measured from the outermost Begin, later repaints from the last one.
    // Calls that come too early return before ProcessEvents too, so frequent reports cost little.
    if (now - begun_ < kDelay) return;
    // Filled before it is shown, so the window never appears with old figures.
    window_.ShowProgress(work_, progress_);
    window_.BeginModal();
  } else {
    if (now - shown_ < kRepaintEvery) return;
    window_.ShowProgress(work_, progress_);
    GetDesktop().Refresh();
  }
  shown_ = now;
  // The windows paint; the progress window, modal, takes every key and click meanwhile.
  GetDesktop().ProcessEvents();
}

void WorkFeedback::End() {
  // A surplus End does nothing, and an inner one only lowers the count.
  if (depth_ == 0 || --depth_ > 0) return;
  // EndModal rather than Close, which OnCloseQuery would refuse.
  window_.EndModal();
  GetDesktop().SetWaitCursor(false);
}

Working::Working(Desktop& desktop, const WorkInfo& work) : desktop_(desktop) {
  desktop_.BeginWork(work);
}

Working::~Working() {
  // Destructors are noexcept by default, so an exception leaving this one would terminate the
  // program.
  try {
    desktop_.EndWork();
  } catch (...) {
    // Ending the feedback only hides a window and puts the cursor back; nothing to report.
  }
}

}  // namespace pregao
