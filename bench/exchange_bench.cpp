// The import, export and locate paths over a generated proposal file of a million lines.
// The file is named by the environment variable PREGAO_BENCH_FILE (bench/data/proposals.for
// when unset); the export writes next to it.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "exchange/line_format.h"
#include "exchange/line_reader.h"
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

// The main window's link over the proposal table, with a listener as the application has one.
struct ProposalTable {
  Table IBProposta{"IBProposta", PropostaFields()};
  DataLink Dataproposta{"Dataproposta", IBProposta};
  int stateChanges = 0;
  ProposalTable() {
    Dataproposta.OnStateChange = [this] { ++stateChanges; };
  }
};

void Import(benchmark::State& state) {
  ApplyRegionalSettings();
  ProposalTable t;
  const std::string file = ProposalFile();
  std::size_t rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ::sync();  // no writing back of an earlier benchmark's file during this one
    state.ResumeTiming();
    rows = ImportProposals(file, t.IBProposta);
    benchmark::DoNotOptimize(t.stateChanges);
  }
  state.counters["rows"] = static_cast<double>(rows);
  t.IBProposta.Close();
}

// The parts of the import alone: reading the lines, then reading and cutting them.
void ReadLines(benchmark::State& state) {
  const std::string file = ProposalFile();
  std::size_t lines = 0;
  for (auto _ : state) {
    ExchangeReader in(file);
    std::string scratch;
    benchmark::DoNotOptimize(in.ReadLineView(scratch));
    lines = 1;
    while (!in.Eof()) {
      benchmark::DoNotOptimize(in.ReadLineView(scratch));
      ++lines;
    }
  }
  state.counters["lines"] = static_cast<double>(lines);
}

void ReadAndParseLines(benchmark::State& state) {
  ApplyRegionalSettings();
  const std::string file = ProposalFile();
  double total = 0;
  for (auto _ : state) {
    ExchangeReader in(file);
    std::string scratch;
    total += ParsePropostaLine(in.ReadLineView(scratch)).QTD;
    while (!in.Eof()) total += ParsePropostaLine(in.ReadLineView(scratch)).QTD;
  }
  benchmark::DoNotOptimize(total);
}

// The part of the export without the file: the lines formatted into one reused buffer.
void FormatLines(benchmark::State& state) {
  ApplyRegionalSettings();
  ProposalTable t;
  ImportProposals(ProposalFile(), t.IBProposta);
  const PropostaLineFormat format(t.IBProposta);
  std::string line;
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (t.IBProposta.First(); !t.IBProposta.Eof(); t.IBProposta.Next()) {
      line.clear();
      format.Append(line);
      bytes += line.size() + 2;
    }
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  t.IBProposta.Close();
}

void Export(benchmark::State& state) {
  ApplyRegionalSettings();
  ProposalTable t;
  const std::string file = ProposalFile();
  const std::size_t rows = ImportProposals(file, t.IBProposta);
  const std::string out = file + ".export";
  for (auto _ : state) {
    state.PauseTiming();
    std::remove(out.c_str());  // a new file each time, as cp writes one
    ::sync();
    state.ResumeTiming();
    ExportProposals(t.IBProposta, out);
  }
  std::remove(out.c_str());
  state.counters["rows"] = static_cast<double>(rows);
  t.IBProposta.Close();
}

void LocateMissing(benchmark::State& state) {
  ApplyRegionalSettings();
  Table IBpregao("IBpregao", PregaoFields());
  DataLink Datapregao("Datapregao", IBpregao);
  IBpregao.CreateEmpty();
  const int NUM_PREGAO = IBpregao.FieldIndex(PregaoField::NUM_PREGAO);
  const int DATA = IBpregao.FieldIndex(PregaoField::DATA);
  const int PREFEITURA = IBpregao.FieldIndex(PregaoField::PREFEITURA);
  const int CNPJ_PREF = IBpregao.FieldIndex(PregaoField::CNPJ_PREF);
  char number[32];
  for (int i = 0; i < 1000000; ++i) {
    std::snprintf(number, sizeof number, "%03d/%04d", i % 1000, 2000 + i / 1000);
    IBpregao.Insert();
    IBpregao.SetText(NUM_PREGAO, number);
    IBpregao.SetDate(DATA, MakeDate(2008, 1 + i % 12, 1 + i % 28));
    IBpregao.SetText(PREFEITURA, "PREFEITURA MUNICIPAL DE S\xC3O JOS\xC9 DOS CAMPOS");
    IBpregao.SetText(CNPJ_PREF, "46.643.466/0001-06");
    IBpregao.Post();
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(IBpregao.Locate(PregaoField::NUM_PREGAO, "012/1999"));
  state.counters["rows"] = static_cast<double>(IBpregao.RowCount());
  IBpregao.Close();
}

BENCHMARK(Import)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(Export)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(ReadLines)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(ReadAndParseLines)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(FormatLines)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(LocateMissing)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pregao::bench

BENCHMARK_MAIN();
