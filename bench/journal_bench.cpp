// What the recovery journal costs: a post with and without it (the record written and flushed to
// the disk before the post returns), the journal written at the end of an import of the generated
// proposal file of a million lines, beside that import, and the start-up after a crash that puts
// the million rows back. The file is named by PREGAO_BENCH_FILE (bench/data/proposals.for when
// unset); the journals go to a state folder beside it.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "journal/journal.h"
#include "proposal_paths.h"
#include "regional/regional.h"
#include "tables/definitions.h"
#include "tables/table.h"

namespace pregao::bench {
namespace {

std::string ProposalFile() {
  const char* name = std::getenv("PREGAO_BENCH_FILE");
  return name && *name ? name : "bench/data/proposals.for";
}

std::string StateFolder() {
  return ProposalFile() + ".state";
}

// The three tables as the program has them, the proposal table with its link and a listener.
struct Tables {
  Table IBpregao{"IBpregao", PregaoFields()};
  Table IBProposta{"IBProposta", PropostaFields()};
  Table IBFornecedor{"IBFornecedor", FornecedorFields()};
  DataLink Dataproposta{"Dataproposta", IBProposta};
  int stateChanges = 0;
  Tables() {
    Dataproposta.OnStateChange = [this] { ++stateChanges; };
    IBpregao.CreateEmpty();
    IBFornecedor.CreateEmpty();
  }
  std::vector<Table*> All() { return {&IBpregao, &IBProposta, &IBFornecedor}; }
};

// The proposal window's OK on a changed row: its prices set, then the post. Arg 0: no journal;
// 1: the journal keeps it.
void Post(benchmark::State& state) {
  ApplyRegionalSettings();
  Tables t;
  t.IBProposta.CreateEmpty();
  const int item = t.IBProposta.FieldIndex(PropostaField::Nitem);
  const int unit = t.IBProposta.FieldIndex(PropostaField::PR_UNITA);
  const int total = t.IBProposta.FieldIndex(PropostaField::PR_TOTAL);
  const int status = t.IBProposta.FieldIndex(PropostaField::STATUS);
  for (int i = 0; i < 200; ++i) {
    t.IBProposta.Insert();
    t.IBProposta.SetText(item, std::to_string(i + 1));
    t.IBProposta.SetText(t.IBProposta.FieldIndex(PropostaField::DESCRICAO),
                         "CANETA ESFEROGR\xC1"
                         "FICA AZUL, CAIXA COM 50");
    t.IBProposta.SetNumber(t.IBProposta.FieldIndex(PropostaField::QTD), 12);
    t.IBProposta.Post();
  }
  RecoveryJournal journal(StateFolder(), t.All());
  if (state.range(0) == 1) journal.ImportFinished(ProposalFile());
  std::size_t row = 0;
  for (auto _ : state) {
    t.IBProposta.MoveTo(row++ % 200);
    t.IBProposta.Edit();
    t.IBProposta.SetText(status, "COTOU");
    t.IBProposta.SetNumber(unit, 1.25 + static_cast<double>(row));
    t.IBProposta.SetNumber(total, 15 + static_cast<double>(row));
    t.IBProposta.Post();
  }
  state.counters["journal"] = journal.FileName().empty() ? 0 : 1;
  journal.End();
}

// The import alone, as exchange_bench measures it, for the ratio below.
void ImportWithoutJournal(benchmark::State& state) {
  ApplyRegionalSettings();
  Tables t;
  const std::string file = ProposalFile();
  for (auto _ : state) ImportProposals(file, t.IBProposta);
  state.counters["rows"] = static_cast<double>(t.IBProposta.RowCount());
}

// The import's end with the journal on: every row written once and flushed to the disk. Arg 0:
// until the journal is whole on the disk; 1: until the program goes on (what the user waits for;
// a big import's rows are written by a thread meanwhile, waited for outside the time).
void JournalAtImport(benchmark::State& state) {
  ApplyRegionalSettings();
  Tables t;
  const std::string file = ProposalFile();
  ImportProposals(file, t.IBProposta);
  RecoveryJournal journal(StateFolder(), t.All());
  for (auto _ : state) {
    journal.ImportFinished(file);
    if (state.range(0) == 0) {
      journal.Settle();
    } else {
      state.PauseTiming();
      journal.Settle();
      state.ResumeTiming();
    }
  }
  state.counters["rows"] = static_cast<double>(t.IBProposta.RowCount());
  state.counters["bytes"] = static_cast<double>(journal.Length());
  journal.End();
}

// The start-up after a crash: the journal of the million rows judged, then put back.
void RecoverAfterACrash(benchmark::State& state) {
  ApplyRegionalSettings();
  {
    Tables t;
    ImportProposals(ProposalFile(), t.IBProposta);
    RecoveryJournal left(StateFolder(), t.All());
    left.ImportFinished(ProposalFile());
  }  // the run ends without removing its journal (once its import's rows are written)
  std::size_t rows = 0;
  for (auto _ : state) {
    Tables t;
    RecoveryJournal journal(StateFolder(), t.All());
    journal.FindLeft();
    journal.RecoverLeft();
    rows = t.IBProposta.RowCount();
  }  // each run ends without removing the journal it took up
  std::filesystem::remove_all(StateFolder());
  state.counters["rows"] = static_cast<double>(rows);
}

BENCHMARK(Post)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(ImportWithoutJournal)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(JournalAtImport)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);
BENCHMARK(RecoverAfterACrash)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace pregao::bench

BENCHMARK_MAIN();
