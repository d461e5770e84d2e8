// The chunks made ahead of a big fill, handed to the fill, and the thread that faults their pages
// in meanwhile.
#include "tables/chunks_ahead.h"

#include <memory>
#include <new>
#include <system_error>
#include <utility>

namespace pregao {

// The rows still to come at the size of those filled so far, in chunks of the largest size: less
// the sixteenth of room that the import adds to its guess and a sixteenth more, so that the chunks
// made ahead are all filled (the last rows take chunks of their own).
void RowStore::MakeChunksAhead(std::size_t rows) {
  if (ahead_ != nullptr || nextSpare_ < spare_.size() || rows_.empty() || rows <= rows_.size()) {
    return;
  }
  const double perRow = static_cast<double>(BytesFilled()) / static_cast<double>(rows_.size());
  const double bytes = static_cast<double>(rows - rows_.size()) * perRow * 15 / 17;
  const auto count = static_cast<std::size_t>(bytes / kLargestChunk);
  std::vector<Chunk> chunks;
  try {
    for (std::size_t i = 0; i < count; ++i) {
      chunks.push_back(FreshChunk(kLargestChunk));
    }
  } catch (const std::bad_alloc&) {
    // As many as there was room for; the fill makes the others as it goes.
  }
  if (chunks.empty()) return;
  auto ahead = std::make_unique<ChunksAhead>(std::move(chunks));
  try {
    ahead->Start();
    ahead_ = std::move(ahead);
  } catch (const std::system_error&) {
    // No second thread: the chunks go back, and the fill makes its own as it goes.
  }
}

void RowStore::EndFill() {
  ahead_.reset();
}

std::size_t RowStore::RoomAhead() const {
  return ahead_ != nullptr ? ahead_->Left() : 0;
}

ThreadStart& ChunksAheadThreadStart() {
  static ThreadStart start;
  return start;
}

}  // namespace pregao
