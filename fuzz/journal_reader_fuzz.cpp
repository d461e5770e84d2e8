// The recovery journal's reader over any bytes: as they stand (header and framing), and as records
// framed with their right lengths and checksums behind a right header (what the records say). It
// never fails but by its verdict; judging and putting back agree; what it puts back is the whole
// of what a journal cut after its last complete record puts back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "journal/format.h"
#include "journal/reader.h"
#include "support/table_image.h"
#include "tables/definitions.h"
#include "tables/session.h"

namespace pregao {
namespace {

JournalReading Read(std::string_view bytes, Session& tables, bool replay) {
  std::size_t pos = 0;
  return ReadJournal(
      [&](char* buffer, std::size_t size) {
        // A few bytes at a time, so that records cross the reader's refills.
        const std::size_t n = std::min({size, bytes.size() - pos, std::size_t{7}});
        std::copy_n(bytes.data() + pos, n, buffer);
        pos += n;
        return static_cast<std::ptrdiff_t>(n);
      },
      tables.Tables(), replay);
}

void Check(std::string_view bytes) {
  Session judged;
  const JournalReading judgement = Read(bytes, judged, false);
  for (const Table* t : judged.Tables()) FUZZ_CHECK(!t->Active());

  Session put;
  const JournalReading reading = Read(bytes, put, true);
  // Putting back may find what judging does not look at (the numbers of a changed row), never
  // the other way round.
  FUZZ_CHECK(reading.condition == judgement.condition ||
             (judgement.condition == JournalCondition::Kept &&
              reading.condition == JournalCondition::Damaged));
  if (reading.condition != JournalCondition::Kept) return;
  FUZZ_CHECK(reading.keptLength <= bytes.size());
  FUZZ_CHECK(reading.keptLength == judgement.keptLength);
  for (const Table* t : put.Tables()) {
    FUZZ_CHECK(t->State() == TableState::Browse);
    FUZZ_CHECK(t->RecNo() == 0);
  }
  Session cut;
  const JournalReading again = Read(bytes.substr(0, reading.keptLength), cut, true);
  FUZZ_CHECK(again.condition == JournalCondition::Kept);
  FUZZ_CHECK(SessionImage(cut) == SessionImage(put));
}

}  // namespace
}  // namespace pregao

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pregao;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  Check(input);

  // The same bytes as records: each a length byte and that many bytes of payload, framed as the
  // writer frames them, behind the header of the program's tables.
  Session tables;
  std::string journal = journal::Header(journal::Fingerprint(tables.Tables()));
  for (std::size_t pos = 0; pos < input.size();) {
    const std::size_t n =
        std::min<std::size_t>(static_cast<unsigned char>(input[pos]), input.size() - pos - 1);
    std::string record(journal::kFrameSize, '\0');
    record += input.substr(pos + 1, n);
    if (n > 0) {
      journal::SealRecord(record);
      journal += record;
    }
    pos += 1 + n;
  }
  Check(journal);
  return 0;
}
