// Writing an exchange file in large chunks: writes and Close report a failure; the destructor
// writes what is pending and closes the file without reporting one.
#include "exchange/line_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "exchange/file_calls.h"
#include "exchange/in_out_error.h"

namespace pregao {

ExchangeWriter::ExchangeWriter(const std::string& fileName, std::size_t chunkSize)
    : chunkSize_(chunkSize == 0 ? kDefaultChunkSize : chunkSize) {
  if (fileName.empty()) throw InOutError(ENOENT);
  int fd;
  do {
    // Without waiting: a named pipe that nobody reads fails at once instead of holding the
    // program.
    fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw InOutError(errno);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  fd_ = fd;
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
    const ssize_t n = detail::WriteFile(fd_, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw InOutError(errno);
    }
    if (n == 0) throw InOutError(ENOSPC);
    data += n;
    size -= static_cast<std::size_t>(n);
  }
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
  if (fd_ < 0) FailClosed();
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

void ExchangeWriter::WriteLine(std::string_view line) {
  Write(line);
  Write("\r\n");
}

void ExchangeWriter::Close() {
  if (fd_ < 0) return;
  const int fd = fd_;
  try {
    Flush();
  } catch (...) {
    fd_ = -1;
    detail::CloseFile(fd);
    throw;
  }
  fd_ = -1;
  if (detail::CloseFile(fd) != 0 && errno != EINTR) throw InOutError(errno);
}

}  // namespace pregao
