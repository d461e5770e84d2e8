// Writing an exchange file in large chunks: writes and Close report a failure, Close once the
// bytes are on the device; the destructor writes what is pending and closes the file without
// reporting one.
#include "exchange/line_writer.h"

#include <cerrno>
#include <utility>

#include "exchange/in_out_error.h"
#include "platform/files.h"

namespace pregao {

ExchangeWriter::ExchangeWriter(const std::string& fileName, std::size_t chunkSize)
    : fileName_(fileName), chunkSize_(chunkSize == 0 ? kDefaultChunkSize : chunkSize) {
  if (fileName.empty()) throw InOutError(ENOENT);
  // A named pipe that nobody reads fails at once instead of holding the program.
  file_ = platform::CreateForWriting(fileName);
  if (file_ == platform::kNoFile) throw InOutError(errno);
  plainFile_ = platform::IsPlainFile(file_);
  buffer_.reserve(chunkSize_);
}

ExchangeWriter::~ExchangeWriter() {
  try {
    CloseFile(false);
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
  CloseFile(true);
}

void ExchangeWriter::CloseFile(bool flush) {
  if (file_ == platform::kNoFile) return;
  const platform::FileHandle file = file_;
  try {
    Flush();
    file_ = platform::kNoFile;
    // A removable device keeps what the system caches for it only once the cache is written out:
    // a stick pulled before would carry an empty or cut file. A file system that has no flush for
    // its files (EINVAL, ENOTSUP) leaves the proof to the read-back.
    if (flush && plainFile_ && platform::FlushToDisk(file) != 0 && errno != EINVAL &&
        errno != ENOTSUP) {
      throw InOutError(errno);
    }
  } catch (...) {
    file_ = platform::kNoFile;
    platform::Close(file);
    throw;
  }
  if (platform::Close(file) != 0 && errno != EINTR) throw InOutError(errno);
  if (!flush || !plainFile_) return;
  // The file's name lasts once its folder is written out too. A folder that cannot be opened or
  // flushed by this program (no right to read it, a file system without the call) is no failure of
  // the file.
  if (platform::FlushFolder(platform::FolderOfFile(fileName_)) != 0 && errno != EACCES &&
      errno != EPERM && errno != EINVAL) {
    throw InOutError(errno);
  }
}

}  // namespace pregao
