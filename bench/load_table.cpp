// Loads a proposal file into the proposal table as the import does and prints the peak resident
// memory of the process in KiB: load_table FILE

#include <sys/resource.h>

#include <cstdio>
#include <exception>

#include "proposal_paths.h"
#include "regional/regional.h"
#include "tables/definitions.h"
#include "tables/table.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  try {
    pregao::ApplyRegionalSettings();
    pregao::Table IBProposta("IBProposta", pregao::PropostaFields());
    pregao::DataLink Dataproposta("Dataproposta", IBProposta);
    const std::size_t rows = pregao::bench::ImportProposals(argv[1], IBProposta);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld %zu\n", usage.ru_maxrss, rows);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
