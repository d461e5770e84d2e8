#pragma once

// The lines of a published file read by the reading loop, each parsed, then stored, on one of two
// paths that give the same stores in the same order, the same count of lines and the same error at
// the same line:
// - the plain path reads, parses and stores each line in turn;
// - the two-thread path reads and parses the next lines on a thread of its own while the caller's
//   thread stores the lines before, a batch at a time.
// The caller's thread does every store, every estimate of room and every progress report.
#include <algorithm>
#include <climits>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "exchange/file_progress.h"
#include "exchange/line_reader.h"
#include "tables/table.h"

namespace pregao {

enum class LinePath { Plain, TwoThreads };

// The path for a file of this many bytes: two threads for a file big enough to gain by them on a
// machine with two cores or more, else the plain one.
inline LinePath PathForFile(std::uint64_t size);

// How much one batch of the two-thread path holds at most (a longer line makes a batch of its own).
// The progress is told after each batch: a batch of about a chunk of the reader tells it as often
// as the plain path does.
struct LineBatchLimits {
  std::size_t bytes = ExchangeReader::kDefaultChunkSize;
  std::size_t lines = 4096;
};

// Once this many lines are read, the caller may make room for as many rows as the file seems to
// hold: it is told the lines read and the bytes they took.
inline constexpr std::size_t kLinesToEstimate = 1024;

// Whether the texts cut from a line may hold a byte 0: only when the line holds one.
inline ZeroBytes ZerosOf(std::string_view line) {
  return std::memchr(line.data(), 0, line.size()) == nullptr ? ZeroBytes::None
                                                             : ZeroBytes::Possible;
}

// Reads the whole file: the first line whatever the file holds, then one more while it holds more.
// parse(line) gives what store(parsed, zeros) stores; the views a parse gives last until its store
// returns. room(linesRead, position) is called once, before the line kLinesToEstimate + 1 is
// stored. lineNumber counts the lines from 1: after a failure it is the number of the line that
// failed (its read, its parse or its store), after success the number of lines read.
template <class Parse, class Store, class Room>
void ReadParsedLines(LinePath path, ExchangeReader& file, std::size_t& lineNumber, Parse&& parse,
                     Store&& store, Room&& room, LineBatchLimits limits = {});

// --- what follows is the two paths' own -------------------------------------------------------

namespace parsed_lines {

template <class Parse, class Store, class Room>
void ReadPlain(ExchangeReader& file, std::size_t& lineNumber, Parse& parse, Store& store,
               Room& room) {
  std::string scratch;
  std::size_t n = 1;
  try {
    std::string_view line = file.ReadLineView(scratch);
    store(parse(line), ZerosOf(line));
    for (;;) {
      ++n;  // the next line, whose first bytes the end test may already read
      if (file.Eof()) break;
      if (n == kLinesToEstimate + 1) room(n - 1, file.Position());
      line = file.ReadLineView(scratch);
      store(parse(line), ZerosOf(line));
    }
  } catch (...) {
    lineNumber = n;
    throw;
  }
  lineNumber = n - 1;
}

// Lines read and parsed, their bytes kept with them so that what the parse gave stays valid.
template <class Parsed>
struct Batch {
  std::vector<char> bytes;  // never grows past its room while views point into it
  std::vector<std::pair<Parsed, ZeroBytes>> rows;
  std::uint64_t position = 0;          // the bytes of the lines read, after the last row's
  std::size_t estimateRow = SIZE_MAX;  // the room is estimated before this row is stored
  std::uint64_t estimatePosition = 0;
  std::exception_ptr error;  // the failure of the line after the last row
  bool last = false;         // no batch comes after this one
  void Clear() {
    bytes.clear();
    rows.clear();
    estimateRow = SIZE_MAX;
    error = nullptr;
    last = false;
  }
};

// The batches between the two threads, all made at the start and handed to and fro; the reading
// thread waits for an empty one, the storing thread for a full one. Nothing here allocates once
// made, so that nothing the reading thread does with it can throw.
template <class Parsed>
class BatchQueue {
 public:
  static constexpr std::size_t kInFlight = 3;
  using Owned = std::unique_ptr<Batch<Parsed>>;

  BatchQueue() {
    empty_.reserve(kInFlight);
    full_.reserve(kInFlight);
    for (std::size_t i = 0; i < kInFlight; ++i) empty_.push_back(std::make_unique<Batch<Parsed>>());
  }
  // A batch to fill; null once the reading is told to stop.
  Owned TakeEmpty() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return stop_ || !empty_.empty(); });
    if (stop_) return nullptr;
    Owned b = std::move(empty_.back());
    empty_.pop_back();
    return b;
  }
  void PutFull(Owned b) {
    {
      const std::lock_guard lock(mutex_);
      full_.push_back(std::move(b));
    }
    changed_.notify_all();
  }
  Owned TakeFull() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !full_.empty(); });
    Owned b = std::move(full_.front());
    full_.erase(full_.begin());
    return b;
  }
  void GiveBack(Owned b) {
    b->Clear();
    {
      const std::lock_guard lock(mutex_);
      empty_.push_back(std::move(b));
    }
    changed_.notify_all();
  }
  void Stop() {
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Owned> empty_;
  std::vector<Owned> full_;
  bool stop_ = false;
};

// The reading thread: the reading loop of the plain path, each line copied into its batch and
// parsed there. Whatever fails ends the batch as its error; the last batch says so.
template <class Parsed, class Parse>
void ReadBatches(ExchangeReader& file, Parse& parse, BatchQueue<Parsed>& queue,
                 LineBatchLimits limits) noexcept {
  typename BatchQueue<Parsed>::Owned batch = queue.TakeEmpty();
  if (!batch) return;
  std::string scratch;
  try {
    for (std::size_t n = 1;; ++n) {
      bool estimate = false;
      std::uint64_t estimatePosition = 0;
      if (n > 1) {
        if (file.Eof()) break;
        if (n == kLinesToEstimate + 1) {
          estimate = true;
          estimatePosition = file.Position();
        }
      }
      // The view lasts until the next read, which comes after the line is copied.
      const std::string_view line = file.ReadLineView(scratch);
      if (!batch->rows.empty() && (batch->rows.size() >= limits.lines ||
                                   line.size() > batch->bytes.capacity() - batch->bytes.size())) {
        queue.PutFull(std::move(batch));
        batch = queue.TakeEmpty();
        if (!batch) return;
      }
      if (batch->rows.empty()) batch->bytes.reserve(std::max(limits.bytes, line.size()));
      if (estimate) {
        batch->estimateRow = batch->rows.size();
        batch->estimatePosition = estimatePosition;
      }
      const std::size_t at = batch->bytes.size();
      batch->bytes.insert(batch->bytes.end(), line.begin(), line.end());
      const std::string_view kept(batch->bytes.data() + at, line.size());
      batch->rows.emplace_back(parse(kept), ZerosOf(kept));
      batch->position = file.Position();
    }
  } catch (...) {
    batch->error = std::current_exception();
  }
  batch->last = true;
  queue.PutFull(std::move(batch));
}

template <class Parse, class Store, class Room>
void ReadOnTwoThreads(ExchangeReader& file, std::size_t& lineNumber, Parse& parse, Store& store,
                      Room& room, LineBatchLimits limits) {
  using Parsed = decltype(parse(std::string_view{}));
  BatchQueue<Parsed> queue;
  // The progress is told here, on the caller's thread, as the rows of each batch are stored.
  const FileProgress progress = file.TakeProgress();
  const std::uint64_t size = progress ? file.Size() : 0;
  std::thread reader;
  try {
    reader = std::thread([&] { ReadBatches<Parsed>(file, parse, queue, limits); });
  } catch (const std::system_error&) {
    // No thread to be had: the plain path, with the progress given back.
    if (progress) file.OnProgress(progress);
    ReadPlain(file, lineNumber, parse, store, room);
    return;
  }
  // However the storing ends, the reading stops and its thread is waited for.
  struct Joined {
    BatchQueue<Parsed>& queue;
    std::thread& reader;
    ~Joined() {
      queue.Stop();
      reader.join();
    }
  } joined{queue, reader};
  std::size_t n = 1;
  try {
    for (;;) {
      typename BatchQueue<Parsed>::Owned batch = queue.TakeFull();
      for (std::size_t i = 0; i < batch->rows.size(); ++i, ++n) {
        if (i == batch->estimateRow) room(kLinesToEstimate, batch->estimatePosition);
        store(batch->rows[i].first, batch->rows[i].second);
      }
      if (progress && !batch->rows.empty()) progress(batch->position, size);
      if (batch->error) std::rethrow_exception(batch->error);
      if (batch->last) break;
      queue.GiveBack(std::move(batch));
    }
  } catch (...) {
    lineNumber = n;
    throw;
  }
  lineNumber = n - 1;
}

}  // namespace parsed_lines

inline LinePath PathForFile(std::uint64_t size) {
  constexpr std::uint64_t kTwoThreadsFrom = std::uint64_t{1} << 20;
  return size >= kTwoThreadsFrom && std::thread::hardware_concurrency() >= 2 ? LinePath::TwoThreads
                                                                             : LinePath::Plain;
}

template <class Parse, class Store, class Room>
void ReadParsedLines(LinePath path, ExchangeReader& file, std::size_t& lineNumber, Parse&& parse,
                     Store&& store, Room&& room, LineBatchLimits limits) {
  if (path == LinePath::TwoThreads) {
    parsed_lines::ReadOnTwoThreads(file, lineNumber, parse, store, room, limits);
  } else {
    parsed_lines::ReadPlain(file, lineNumber, parse, store, room);
  }
}

}  // namespace pregao
