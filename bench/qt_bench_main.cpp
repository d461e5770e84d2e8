// The start of the benchmarks that need Qt (the windows, the sheet, the PDF): Google Benchmark's
// arguments, the offscreen platform unless another is asked for, one QApplication, the system's
// regional settings read as the program reads them at its start.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "regional/regional.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qt(argc, argv);
  pregao::LoadSystemRegionalSettings();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
