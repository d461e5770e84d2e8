#pragma once

// ExchangeReader, an exchange file read line by line.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "exchange/file_progress.h"
#include "platform/files.h"

namespace pregao {

// An exchange file opened for reading, read in large chunks.
//
// Line rules: a line ends at LF; every CR inside a line is dropped (a CR right before the LF as
// well as a lone one, also at the end of the file); a byte 26 (Ctrl-Z) ends the line's text and
// the rest of the line up to its LF is skipped; a byte 26 where a later line would begin ends the
// file. Reading past the end gives an empty line, so an empty file reads as one empty line.
class ExchangeReader {
 public:
  static constexpr std::size_t kDefaultChunkSize = 256 * 1024;

  // Throws InOutError when the file cannot be opened (an empty name: "File not found").
  explicit ExchangeReader(const std::string& fileName, std::size_t chunkSize = kDefaultChunkSize);
  ~ExchangeReader();
  ExchangeReader(const ExchangeReader&) = delete;
  ExchangeReader& operator=(const ExchangeReader&) = delete;

  // The end test: nothing is left to read, or the next line would begin with a byte 26.
  bool Eof();
  // The next line without a copy where it lies whole in the buffer, else composed in scratch.
  // The view is valid until the next read. Throws InOutError on a read error.
  std::string_view ReadLineView(std::string& scratch);
  void Close();
  // From now on, progress hears of each chunk read, with the file's size.
  void OnProgress(FileProgress progress);
  // The file's size, 0 when the system cannot tell; the bytes of the lines read so far.
  std::uint64_t Size() const;
  std::uint64_t Position() const { return bytesRead_ - (len_ - pos_); }

 private:
  bool Fill();  // false at the end of the file
  // A line that ends within the buffer, with no CR but the one before its LF and no byte 26.
  bool TakeSimpleLine(std::string_view& line);
  void ComposeLine(std::string& line);

  platform::FileHandle file_ = platform::kNoFile;
  std::unique_ptr<char[]> buffer_;
  std::size_t chunkSize_;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  bool endOfFile_ = false;
  FileProgress progress_;
  std::uint64_t bytesRead_ = 0;
  std::uint64_t size_ = 0;
};

}  // namespace pregao
