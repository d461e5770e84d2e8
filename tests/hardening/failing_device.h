#pragma once

#include <cerrno>
#include <cstddef>
#include <limits>

#include "platform/files.h"

namespace pregao {

// A device that fails where a test says, put under the exchange files for as long as it lives.
// Bytes are counted over every file read or written meanwhile, one after the other, so a fault
// placed past the first file's size strikes the second file.
class FailingDevice {
 public:
  static constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();

  struct Faults {
    std::size_t writeFailsAt = kNever;  // the byte whose write fails, and every later one
    int writeError = EIO;               // ENOSPC: the device is full
    std::size_t readFailsAt = kNever;   // the byte whose read fails
    int closeFails = -1;                // which close fails (0: the first), after closing
    int flushFails = -1;                // which flush to the disk fails (0: the first)
  };

  explicit FailingDevice(Faults faults) : faults_(faults) {
    platform::FileCalls& calls = platform::FileCallsInForce();
    calls.write = [this](platform::FileHandle file, const void* bytes,
                         std::size_t size) -> std::ptrdiff_t {
      if (written_ >= faults_.writeFailsAt) {
        errno = faults_.writeError;
        return -1;
      }
      const std::size_t n = std::min(size, faults_.writeFailsAt - written_);
      const std::ptrdiff_t done = platform::SystemWrite(file, bytes, n);
      if (done > 0) written_ += static_cast<std::size_t>(done);
      return done;
    };
    calls.read = [this](platform::FileHandle file, void* buffer,
                        std::size_t size) -> std::ptrdiff_t {
      if (read_ >= faults_.readFailsAt) {
        errno = EIO;
        return -1;
      }
      const std::size_t n = std::min(size, faults_.readFailsAt - read_);
      const std::ptrdiff_t done = platform::SystemRead(file, buffer, n);
      if (done > 0) read_ += static_cast<std::size_t>(done);
      return done;
    };
    calls.close = [this](platform::FileHandle file) {
      const int result = platform::SystemClose(file);
      if (closes_++ == faults_.closeFails) {
        errno = EIO;
        return -1;
      }
      return result;
    };
    calls.flush = [this](platform::FileHandle file) {
      if (flushes_++ == faults_.flushFails) {
        errno = EIO;
        return -1;
      }
      return platform::SystemFlushToDisk(file);
    };
  }
  ~FailingDevice() { platform::FileCallsInForce() = platform::FileCalls{}; }
  FailingDevice(const FailingDevice&) = delete;
  FailingDevice& operator=(const FailingDevice&) = delete;

 private:
  Faults faults_;
  std::size_t written_ = 0;
  std::size_t read_ = 0;
  int closes_ = 0;
  int flushes_ = 0;
};

}  // namespace pregao
