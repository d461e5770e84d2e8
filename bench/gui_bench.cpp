// The import and the export through the program's real windows on the offscreen platform, beside
// the headless import and export of the same file in the same run. The windows are created and
// shown as at start-up (the main window with its grid, the supplier and proposal windows hidden
// with their data-aware boxes, the data links and their listeners); the hidden windows' widgets
// are built too, as after a first road through them. A button is clicked as the user clicks it
// (through the renderer, which brings every window up to date afterwards). The dialogs and the
// message boxes are answered at once by the desktop below, which does around them what the real
// ones do: bring the windows up to date and let the event loop run.
//
// The proposal file is named by PREGAO_BENCH_FILE (bench/data/proposals.for when unset); the
// one-line pregão file and the return files are written next to it.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/recovery.h"
#include "app/window_set.h"
#include "exchange/line_writer.h"
#include "proposal_paths.h"
#include "qtui/qt_desktop.h"
#include "qtui/renderer.h"
#include "regional/regional.h"
#include "tables/definitions.h"
#include "tables/table.h"
#include "toolkit/application.h"

namespace pregao::bench {
namespace {

std::string ProposalFile() {
  const char* name = std::getenv("PREGAO_BENCH_FILE");
  return name && *name ? name : "bench/data/proposals.for";
}

// The Qt desktop with its dialogs and message boxes answered at once: a dialog takes the next
// name of its queue, a box is read. Around each, as the real ones do, the windows are brought up
// to date and the event loop runs (what a modal box's own loop would deliver meanwhile: timers,
// paints).
class AnsweringDesktop : public QtDesktop {
 public:
  std::deque<std::string> files;
  std::vector<std::string> messages;
  std::vector<std::string> errors;

  std::function<void()> onMessage;  // once a message is shown
  // When the last dialog was answered: its Enter.
  std::chrono::steady_clock::time_point answered;

  void ShowMessage(const std::string&, const std::string& text) override {
    Modal();
    messages.push_back(text);
    if (onMessage) onMessage();
  }
  void ShowError(const std::string&, const std::string& text) override {
    Modal();
    errors.push_back(text);
  }
  DialogResult RunOpenDialog(FileDialog& dialog) override { return Answer(dialog); }
  DialogResult RunSaveDialog(FileDialog& dialog) override { return Answer(dialog); }

 private:
  void Modal() {
    GetRenderer().SyncAll();
    QCoreApplication::processEvents();
    GetRenderer().SyncAll();
  }
  DialogResult Answer(FileDialog& dialog) {
    Modal();
    if (files.empty()) return DialogResult::Cancelled;
    dialog.fileName = files.front();
    files.pop_front();
    answered = std::chrono::steady_clock::now();
    return DialogResult::Chosen;
  }
};

// The program as at start-up: the five windows created in their order, the main window shown.
struct Program {
  AnsweringDesktop desktop;
  Application app{desktop};
  Windows windows;
  Tmenuprincipal* menu = nullptr;

  Program() {
    desktop.SetApplication(app);
    app.Run([&] { CreateWindows(app, windows); });
    menu = windows.menuprincipal.get();
    app.Run([&] { menu->Show(); });
    // The hidden windows' widgets, as after a first road through them.
    desktop.WidgetOf(*windows.Cadastro01);
    desktop.WidgetOf(*windows.cadastro_fornecedor);
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
  }
  ~Program() { desktop.ReleaseForms(); }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // A click on a button of the main window, as the renderer forwards the user's.
  void Click(Button& button) {
    desktop.GetRenderer().Forward(*menu, [&] { menu->UserClick(button); });
  }

  // "Importar" with a pregão file of one line and the proposal file.
  void Import(const std::string& pregaoFile, const std::string& proposalFile) {
    desktop.files = {pregaoFile, proposalFile};
    desktop.messages.clear();
    Click(menu->ImportarBtn);
    if (!desktop.errors.empty()) throw std::runtime_error(desktop.errors.front());
    if (desktop.messages.size() != 3) throw std::runtime_error("the import did not finish");
  }
};

std::string PregaoFile() {
  const std::string name = ProposalFile() + ".pregao";
  ExchangeWriter out(name);
  out.Write("012/2008|01/03/2008|PREFEITURA MUNICIPAL DE S\xC3O JOS\xC9|46.643.466/0001-06\r\n");
  out.Close();
  return name;
}

void SettleDisk() {
  ::sync();  // no writing back of an earlier benchmark's file during this one
}

void HeadlessImport(benchmark::State& state) {
  ApplyRegionalSettings();
  Table IBProposta("IBProposta", PropostaFields());
  DataLink Dataproposta("Dataproposta", IBProposta);
  int stateChanges = 0;
  Dataproposta.OnStateChange = [&] { ++stateChanges; };
  const std::string file = ProposalFile();
  std::size_t rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SettleDisk();
    state.ResumeTiming();
    rows = ImportProposals(file, IBProposta);
    benchmark::DoNotOptimize(stateChanges);
  }
  state.counters["rows"] = static_cast<double>(rows);
  IBProposta.Close();
}

void GuiImport(benchmark::State& state) {
  Program program;
  const std::string pregao = PregaoFile();
  const std::string proposals = ProposalFile();
  for (auto _ : state) {
    state.PauseTiming();
    SettleDisk();
    state.ResumeTiming();
    try {
      program.Import(pregao, proposals);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      break;
    }
  }
  state.counters["rows"] = static_cast<double>(program.menu->IBProposta.RowCount());
  std::remove(pregao.c_str());
}

// The same import with the recovery journal on, bound as the program binds it: from the click to
// the last notice shown (what the user waits for; a big import's journal is written by a thread
// meanwhile, and the next import waits for it outside the time). The journals go to a state folder
// beside the file. The counter from_enter_ms holds the part of that time from the Enter in the
// proposal file's dialog on: the wait for the file's rows, without the windows' fixed costs (the
// pregão file and the dialogs before).
void GuiImportWithJournal(benchmark::State& state) {
  Program program;
  const std::string pregao = PregaoFile();
  const std::string proposals = ProposalFile();
  const std::string folder = proposals + ".gui-state";
  RecoveryJournal journal(folder, JournalTables(program.windows));
  program.app.Run([&] { StartRecovery(program.windows, journal); });
  using Clock = std::chrono::steady_clock;
  Clock::time_point shown;
  program.desktop.onMessage = [&] {
    if (program.desktop.messages.size() == 3) shown = Clock::now();
  };
  for (auto _ : state) {
    journal.Settle();
    SettleDisk();
    const Clock::time_point start = Clock::now();
    try {
      program.Import(pregao, proposals);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
    state.counters["from_enter_ms"] =
        std::chrono::duration<double, std::milli>(shown - program.desktop.answered).count();
  }
  journal.Settle();
  state.counters["rows"] = static_cast<double>(program.menu->IBProposta.RowCount());
  state.counters["journal"] = static_cast<double>(journal.Length());
  journal.End();
  std::filesystem::remove_all(folder);
  std::remove(pregao.c_str());
}

// The return files of the export, next to the proposal file.
std::vector<std::string> ReturnFiles() {
  const std::string base = ProposalFile();
  return {base + ".ret1", base + ".ret2", base + ".ret3"};
}

void RemoveFiles(const std::vector<std::string>& files) {
  for (const std::string& f : files) std::remove(f.c_str());
}

void HeadlessExport(benchmark::State& state) {
  ApplyRegionalSettings();
  Table IBProposta("IBProposta", PropostaFields());
  DataLink Dataproposta("Dataproposta", IBProposta);
  const std::size_t rows = ImportProposals(ProposalFile(), IBProposta);
  const std::vector<std::string> out = ReturnFiles();
  for (auto _ : state) {
    state.PauseTiming();
    RemoveFiles(out);  // new files each time, as cp writes one
    SettleDisk();
    state.ResumeTiming();
    ExportProposals(IBProposta, out[1]);
  }
  RemoveFiles(out);
  state.counters["rows"] = static_cast<double>(rows);
  IBProposta.Close();
}

// "Copiar os Arquivos ..." once the proposal window has closed (the button shows), after the
// import of the same files.
void GuiExport(benchmark::State& state) {
  Program program;
  const std::string pregao = PregaoFile();
  const std::vector<std::string> out = ReturnFiles();
  try {
    program.Import(pregao, ProposalFile());
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  program.menu->CopiarArquivosBtn.visible = true;
  program.desktop.Refresh();
  for (auto _ : state) {
    state.PauseTiming();
    RemoveFiles(out);
    SettleDisk();
    program.desktop.files = {out.begin(), out.end()};
    program.desktop.messages.clear();
    state.ResumeTiming();
    program.Click(program.menu->CopiarArquivosBtn);
    if (!program.desktop.errors.empty() || program.desktop.messages.size() != 1) {
      state.SkipWithError("the export did not finish");
      break;
    }
  }
  RemoveFiles(out);
  std::remove(pregao.c_str());
  state.counters["rows"] = static_cast<double>(program.menu->IBProposta.RowCount());
}

BENCHMARK(HeadlessImport)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(GuiImport)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(GuiImportWithJournal)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime();
BENCHMARK(HeadlessExport)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(GuiExport)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}  // namespace
}  // namespace pregao::bench
