// What the export's safety does to a file it wrote, done to a copy that cp made: the copy flushed
// to the disk with its folder, the bytes the system holds of it forgotten, then read back from the
// disk in chunks and compared with the original's. Run by scripts/bench as
//   flush_read_back COPY ORIGINAL
// Exits 0 when the bytes agree, 1 otherwise (with the reason).

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/files.h"

namespace {

constexpr std::size_t kChunk = 256 * 1024;  // the export's

// Reads up to size bytes; fewer only at the end of the file; -1 on an error.
std::ptrdiff_t ReadUpTo(pregao::platform::FileHandle file, char* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const std::ptrdiff_t n = pregao::platform::Read(file, buffer + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<std::ptrdiff_t>(done);
}

int Fail(const char* what, const std::string& name) {
  std::fprintf(stderr, "flush_read_back: %s: %s: %s\n", name.c_str(), what, std::strerror(errno));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  namespace platform = pregao::platform;
  if (argc != 3) {
    std::fprintf(stderr, "usage: flush_read_back COPY ORIGINAL\n");
    return 2;
  }
  const std::string copy = argv[1], original = argv[2];
  const platform::FileHandle written = platform::OpenForReading(copy);
  if (written == platform::kNoFile) return Fail("open", copy);
  if (platform::FlushToDisk(written) != 0) return Fail("flush", copy);
  if (platform::FlushFolder(platform::FolderOfFile(copy)) != 0) return Fail("flush folder", copy);
  platform::ForgetCachedBytes(written);
  const platform::FileHandle meant = platform::OpenForReading(original);
  if (meant == platform::kNoFile) return Fail("open", original);
  std::string back(kChunk, '\0'), expected(kChunk, '\0');
  for (;;) {
    const std::ptrdiff_t n = ReadUpTo(written, back.data(), kChunk);
    const std::ptrdiff_t m = ReadUpTo(meant, expected.data(), kChunk);
    if (n < 0) return Fail("read", copy);
    if (m < 0) return Fail("read", original);
    if (n != m || std::memcmp(back.data(), expected.data(), static_cast<std::size_t>(n)) != 0) {
      std::fprintf(stderr, "flush_read_back: %s differs from %s\n", copy.c_str(), original.c_str());
      return 1;
    }
    if (n == 0) break;
  }
  platform::Close(written);
  platform::Close(meant);
  return 0;
}
