#pragma once

// The chunks of a big fill made ready ahead of the rows: made at once, their pages faulted in by a
// second thread while the rows fill the chunks before them. Only the row store includes it.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "tables/row_store.h"

namespace pregao {

// The size the row store's chunks double up to, the size of each chunk made ahead.
inline constexpr std::size_t kLargestChunk = std::size_t{4} << 20;

// The chunks of a big fill, made at once and handed out in any order: each is taken either by
// the thread, which faults its pages in and then marks it ready, or by the fill itself when the
// thread has none ready (its pages then come as the rows fill them). A chunk belongs to one of
// them at a time, so the two never write the same bytes.
class RowStore::ChunksAhead {
 public:
  explicit ChunksAhead(std::vector<Chunk> chunks)
      : chunks_(std::move(chunks)), states_(chunks_.size()) {}
  ~ChunksAhead() {
    stop_.store(true, std::memory_order_relaxed);
    if (thread_.joinable()) thread_.join();
  }
  ChunksAhead(const ChunksAhead&) = delete;
  ChunksAhead& operator=(const ChunksAhead&) = delete;

  // Throws std::system_error when the system starts no thread.
  void Start() {
    const ThreadStart& start = ChunksAheadThreadStart();
    thread_ = start ? start([this] { Run(); }) : std::thread([this] { Run(); });
  }

  // The bytes of the chunks not yet handed out.
  std::size_t Left() const {
    std::size_t bytes = 0;
    for (std::size_t i = scan_; i < chunks_.size(); ++i) {
      if (states_[i].load(std::memory_order_acquire) != kTaken) bytes += kLargestChunk;
    }
    return bytes;
  }

  // The next chunk to fill, a ready one first; an empty chunk when all are handed out.
  Chunk Take() {
    while (scan_ < chunks_.size() && states_[scan_].load(std::memory_order_acquire) == kTaken) {
      ++scan_;
    }
    if (scan_ < chunks_.size() && states_[scan_].load(std::memory_order_acquire) == kReady) {
      states_[scan_].store(kTaken, std::memory_order_relaxed);
      return std::move(chunks_[scan_++]);
    }
    const std::size_t own = claimed_.fetch_add(1, std::memory_order_relaxed);
    if (own >= chunks_.size()) return Chunk{};
    states_[own].store(kTaken, std::memory_order_relaxed);
    return std::move(chunks_[own]);
  }

 private:
  enum : std::uint8_t { kWaiting, kReady, kTaken };
  void Run() {
    for (;;) {
      if (stop_.load(std::memory_order_relaxed)) return;
      const std::size_t i = claimed_.fetch_add(1, std::memory_order_relaxed);
      if (i >= chunks_.size()) return;
      volatile char* bytes = chunks_[i].bytes.get();
      for (std::size_t k = 0; k < chunks_[i].size; k += 4096) bytes[k] = 0;
      states_[i].store(kReady, std::memory_order_release);
    }
  }

  std::vector<Chunk> chunks_;
  std::vector<std::atomic<std::uint8_t>> states_;
  std::atomic<std::size_t> claimed_{0};
  std::atomic<bool> stop_{false};
  std::size_t scan_ = 0;  // the fill's: below it, every chunk is taken
  std::thread thread_;
};

}  // namespace pregao
