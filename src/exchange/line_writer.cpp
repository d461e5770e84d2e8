// Writing an exchange file in large chunks: writes and Close report a failure; the destructor
// writes what is pending and closes the file without reporting one.
#include "exchange/line_writer.h"

#include <cerrno>
#include <utility>

#include "exchange/in_out_error.h"
#include "platform/files.h"

namespace pregao {

ExchangeWriter::ExchangeWriter(const std::string& fileName, std::size_t chunkSize)
    : chunkSize_(chunkSize == 0 ? kDefaultChunkSize : chunkSize) {
  if (fileName.empty()) throw InOutError(ENOENT);
  // A named pipe that nobody reads fails at once instead of holding the program.
  file_ = platform::CreateForWriting(fileName);
  if (file_ == platform::kNoFile) throw InOutError(errno);
  buffer_.reserve(chunkSize_);
}

ExchangeWriter::~ExchangeWriter() {
  try {
    Close();
  } catch (const InOutError&) {
    // Reported by an explicit Close(); a writer left by an error only has to let go of its file.
  }
}

void ExchangeWriter::WriteAll(const char* data, std::size_t size) {
  while (size > 0) {
    const std::ptrdiff_t n = platform::Write(file_, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw InOutError(errno);
    }
    if (n == 0) throw InOutError(ENOSPC);
    data += n;
    size -= static_cast<std::size_t>(n);
    bytesWritten_ += static_cast<std::uint64_t>(n);
    if (progress_) progress_(bytesWritten_, 0);
  }
}

void ExchangeWriter::OnProgress(FileProgress progress) {
  progress_ = std::move(progress);
}

void ExchangeWriter::Flush() {
  if (buffer_.empty()) return;
  try {
    WriteAll(buffer_.data(), buffer_.size());
  } catch (...) {
    buffer_.clear();  // what failed to go out is dropped, so that closing does not try it again
    throw;
  }
  buffer_.clear();
}

void ExchangeWriter::CheckOpen() const {
  if (file_ == platform::kNoFile) FailClosed();
}

void ExchangeWriter::FailClosed() {
  throw InOutError(EBADF);
}

void ExchangeWriter::Write(std::string_view bytes) {
  CheckOpen();
  if (buffer_.size() + bytes.size() <= chunkSize_) {
    buffer_.append(bytes);
    return;
  }
  Flush();
  if (bytes.size() >= chunkSize_) {
    WriteAll(bytes.data(), bytes.size());
  } else {
    buffer_.append(bytes);
  }
}

void ExchangeWriter::Close() {
  if (file_ == platform::kNoFile) return;
  const platform::FileHandle file = file_;
  try {
    Flush();
  } catch (...) {
    file_ = platform::kNoFile;
    platform::Close(file);
    throw;
  }
  file_ = platform::kNoFile;
  if (platform::Close(file) != 0 && errno != EINTR) throw InOutError(errno);
}

}  // namespace pregao
