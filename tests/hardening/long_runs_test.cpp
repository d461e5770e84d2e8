// Long runs in one process: many imports and exports leave the memory flat and no file open; a
// big proposal file imports within twice its size. The big sizes run only when asked:
//   PREGAO_LONG_RUNS=1000                       imports and exports (a few dozen by default)
//   PREGAO_BIG_PROPOSAL=path (scripts/big-proposal writes one) imports that file
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "program.h"
#include "support/process_stats.h"

namespace pregao {
namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // freed memory is held back on purpose
#else
constexpr bool kSanitized = false;
#endif

TEST(LongRuns, ImportsAndExportsLeaveMemoryFlatAndNoFileOpen) {
  const char* asked = std::getenv("PREGAO_LONG_RUNS");
  const long runs = asked != nullptr ? std::strtol(asked, nullptr, 10) : 20;
  TempDir dir;
  std::string propostas;
  for (int i = 0; i < 500; ++i) {
    propostas += "012/2008|" + std::to_string(i) + "|000123|CANETA AZUL|BIC|10,5|CX\r\n";
  }
  const std::string pregao =
      dir.Write("pregao.for", "012/2008|01/03/2008|CIDADE|46.643.466/0001-06\r\n");
  const std::string proposta = dir.Write("proposta.for", propostas);

  Program p;
  const std::size_t filesBefore = OpenFiles();
  long warm = 0;
  for (long run = 0; run < runs; ++run) {
    ASSERT_TRUE(p.Import(pregao, proposta)) << "run " << run;
    Table& f = p.IBFornecedor();
    f.Insert();
    f.SetText(f.FieldIndex("RAZAO"), "ACME");
    f.Post();
    ASSERT_TRUE(p.Export(dir.File("1.for"), dir.File("2.for"), dir.File("3.for"))) << "run " << run;
    p.desk.events.clear();
    if (run == runs / 4) warm = ResidentKb();
  }
  const long end = ResidentKb();
  std::cout << runs << " imports and exports: resident " << warm << " kB after a quarter, " << end
            << " kB at the end, peak " << PeakKb() << " kB; open files " << filesBefore
            << " before, " << OpenFiles() << " after\n";
  EXPECT_EQ(OpenFiles(), filesBefore);
  EXPECT_EQ(ReadBytes(dir.File("2.for")).size(), propostas.size() + 500 * 5);
  if (!kSanitized) {
    EXPECT_LT(end - warm, 4096) << "the memory grows with the runs";
  }
}

TEST(LongRuns, ABigProposalFileImportsWithinTwiceItsSize) {
  const char* path = std::getenv("PREGAO_BIG_PROPOSAL");
  if (path == nullptr) GTEST_SKIP() << "PREGAO_BIG_PROPOSAL names no file";
  const auto size = static_cast<long>(fs::file_size(path) / 1024);
  TempDir dir;
  Program p;
  const long before = PeakKb();
  ASSERT_TRUE(p.Import(dir.Write("pregao.for", "012/2008|01/03/2008|CIDADE|X\r\n"), path));
  const long peak = PeakKb();
  std::cout << "a proposal file of " << size << " kB in " << p.IBProposta().RowCount()
            << " rows: peak resident " << peak << " kB (" << before << " kB before the import)\n";
  EXPECT_LT(peak, 2 * size);
}

}  // namespace
}  // namespace pregao
