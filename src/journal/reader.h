#pragma once

// Reading a recovery journal back: what it holds is judged whole before anything is put back, and
// put back into the tables only when all of it can be trusted.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tables/table.h"

namespace pregao {

// What a journal is found to be.
enum class JournalCondition {
  Kept,          // an import and the changes after it, up to the last complete record
  NothingKept,   // no import was recorded whole (a journal cut before its import's end)
  Damaged,       // a record that fails its checks (its length or its checksum), or rows the
                 // tables cannot hold
  OtherVersion,  // ours, written by a version of the program with other tables or format
  NotOurs,       // not a journal of this program
};

// Reads up to size bytes into buffer: the count read, 0 at the end, -1 on an error.
using JournalSource = std::function<std::ptrdiff_t(char* buffer, std::size_t size)>;

struct JournalReading {
  JournalCondition condition = JournalCondition::NothingKept;
  // The bytes up to the end of the last complete record: what follows was cut (the power lost
  // during a write) and is dropped.
  std::uint64_t keptLength = 0;
  // Whether bytes were dropped after keptLength: the journal was not read whole.
  bool cut = false;
  // The name of the file the import read last, as the path box showed it.
  std::string path;
  // The changes kept after the import.
  std::size_t changes = 0;
};

// Reads a journal of these tables (in their order). With replay false the tables are only asked
// for their definitions; with replay true they are emptied and filled with what the journal keeps,
// each left browsing on its first row. A replay that meets a record it cannot put back stops there
// with Damaged: the caller closes the tables. The tables' row keepers hear of the rows put back.
JournalReading ReadJournal(const JournalSource& source, const std::vector<Table*>& tables,
                           bool replay);

}  // namespace pregao
