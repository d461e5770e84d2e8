#pragma once

// ExchangeWriter, an exchange file written in large chunks, lines ending in CR LF.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/file_progress.h"
#include "platform/files.h"

namespace pregao {

// An exchange file created for writing (an existing file is emptied first), written in large
// chunks. Errors throw InOutError. Close() writes what is pending, puts a plain file on the device
// itself (the file flushed to it, then its folder, for a new name) and closes it, reporting a
// failure of any step; the destructor writes what is pending and closes the file without flushing
// it or reporting a failure.
class ExchangeWriter {
 public:
  static constexpr std::size_t kDefaultChunkSize = 256 * 1024;

  explicit ExchangeWriter(const std::string& fileName, std::size_t chunkSize = kDefaultChunkSize);
  ~ExchangeWriter();
  ExchangeWriter(const ExchangeWriter&) = delete;
  ExchangeWriter& operator=(const ExchangeWriter&) = delete;

  void Write(std::string_view bytes);
  // A line that append(std::string&) puts straight into the pending bytes (a line format's
  // Append), followed by CR LF. When append throws, nothing of its line is kept.
  template <class Append>
  void WriteLineWith(Append&& append) {
    if (file_ == platform::kNoFile) FailClosed();
    const std::size_t before = buffer_.size();
    try {
      append(buffer_);
    } catch (...) {
      buffer_.resize(before);
      throw;
    }
    buffer_.append("\r\n", 2);
    if (buffer_.size() >= chunkSize_) Flush();
  }
  // Writes what is pending, flushes a plain file to the device and closes the file; nothing when
  // already closed.
  void Close();
  // Whether the file is a plain file on a disk, which can be flushed and read back (not a device or
  // a pipe).
  bool PlainFile() const { return plainFile_; }
  // From now on, progress hears of each chunk written (the file's size is not known: 0).
  void OnProgress(FileProgress progress);

 private:
  void CheckOpen() const;
  [[noreturn]] static void FailClosed();
  void Flush();
  void WriteAll(const char* data, std::size_t size);
  void CloseFile(bool flush);

  platform::FileHandle file_ = platform::kNoFile;
  std::string fileName_;
  bool plainFile_ = false;
  std::size_t chunkSize_;
  std::string buffer_;
  FileProgress progress_;
  std::uint64_t bytesWritten_ = 0;
};

}  // namespace pregao
