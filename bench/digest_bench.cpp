// The SHA-256 of 100 MB, as the export takes the digest of each return file it reads back: ours
// on the processor's SHA instructions where it has them, our plain one, and Qt's
// QCryptographicHash (what the export used before).

#include <benchmark/benchmark.h>

#include <QByteArrayView>
#include <QCryptographicHash>
#include <string>

#include "common/sha256.h"

namespace pregao::bench {
namespace {

const std::string& Bytes() {
  static const std::string bytes = [] {
    std::string b(100 * 1000 * 1000, '\0');
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<char>((i * 2654435761U) >> 13);
    return b;
  }();
  return bytes;
}

void Hash(benchmark::State& state, Sha256Blocks blocks) {
  const std::string& bytes = Bytes();
  for (auto _ : state) {
    Sha256Digest digest(blocks);
    digest.Add(bytes);
    benchmark::DoNotOptimize(digest.Finish());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes.size()));
}

void Sha256Fastest(benchmark::State& state) {
  Hash(state, FastestSha256Blocks());
  state.SetLabel(Sha256UsesShaInstructions() ? "SHA instructions" : "plain");
}
void Sha256Plain(benchmark::State& state) {
  Hash(state, Sha256BlocksPlain);
}

void Sha256Qt(benchmark::State& state) {
  const std::string& bytes = Bytes();
  for (auto _ : state) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    benchmark::DoNotOptimize(hash.result());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes.size()));
}

BENCHMARK(Sha256Fastest)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(Sha256Plain)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(Sha256Qt)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace
}  // namespace pregao::bench

BENCHMARK_MAIN();
