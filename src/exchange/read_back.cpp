// Reading a written file back from the device and comparing it with the bytes meant.
#include "exchange/read_back.h"

#include <cerrno>

#include "exchange/in_out_error.h"

namespace pregao {

ReadBack::ReadBack(const std::string& fileName) {
  file_ = platform::OpenForReading(fileName);
  if (file_ == platform::kNoFile) throw InOutError(errno);
  // What the system still holds of the file in memory is not what the device holds.
  platform::ForgetCachedBytes(file_);
}

ReadBack::~ReadBack() {
  // Only read: its close has nothing left to lose.
  if (file_ != platform::kNoFile) platform::Close(file_);
}

std::size_t ReadBack::ReadUpTo(std::size_t size) {
  buffer_.resize(size);
  std::size_t done = 0;
  while (done < size) {
    const std::ptrdiff_t n = platform::Read(file_, buffer_.data() + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw InOutError(errno);
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

void ReadBack::Expect(std::string_view bytes) {
  if (bytes.empty()) return;
  if (ReadUpTo(bytes.size()) != bytes.size() || std::string_view(buffer_) != bytes) {
    throw InOutError(EIO);
  }
}

void ReadBack::ExpectEnd() {
  if (ReadUpTo(1) != 0) throw InOutError(EIO);
  platform::Close(file_);
  file_ = platform::kNoFile;
}

}  // namespace pregao
