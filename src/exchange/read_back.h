#pragma once

// ReadBack, a file just written read back from the device and compared with the bytes meant.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace pregao {

// Opens a file that was written and flushed, and checks its bytes in order against the bytes the
// writer meant, as many as the caller gives at a time. Errors throw InOutError: the system's error
// of a read, and a byte that differs, a file that ends early or goes on past the end as the
// device's input/output error (EIO).
class ReadBack {
 public:
  explicit ReadBack(const std::string& fileName);
  ~ReadBack();
  ReadBack(const ReadBack&) = delete;
  ReadBack& operator=(const ReadBack&) = delete;

  // The file's next bytes must be these.
  void Expect(std::string_view bytes);
  // The file must end here; lets go of it.
  void ExpectEnd();

 private:
  // Reads up to size bytes into buffer_; fewer only at the end of the file.
  std::size_t ReadUpTo(std::size_t size);

  platform::FileHandle file_ = platform::kNoFile;
  std::string buffer_;
};

}  // namespace pregao
