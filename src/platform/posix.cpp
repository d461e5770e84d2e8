// The platform on POSIX systems: files through open, read, write and close; large blocks through
// aligned_alloc, with huge pages asked for on Linux.
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <new>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/user_settings.h"

namespace pregao::platform {

namespace {

int Fd(FileHandle file) {
  return static_cast<int>(file);
}

// Opens without waiting (a named pipe would hold the program until something wrote to or read
// from it), then lets the descriptor block as a file's does.
FileHandle OpenWithoutWaiting(const std::string& name, int flags) {
  int fd;
  do {
    fd = ::open(name.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return kNoFile;
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

FileHandle OpenForReading(const std::string& name) {
  const FileHandle file = OpenWithoutWaiting(name, O_RDONLY);
  if (file == kNoFile) return kNoFile;
  struct stat st {};
  if (::fstat(Fd(file), &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(Fd(file));
    errno = EISDIR;
    return kNoFile;
  }
  return file;
}

FileHandle CreateForWriting(const std::string& name) {
  return OpenWithoutWaiting(name, O_WRONLY | O_CREAT | O_TRUNC);
}

std::int64_t FileSize(FileHandle file) {
  struct stat st {};
  if (::fstat(Fd(file), &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

std::ptrdiff_t SystemRead(FileHandle file, void* buffer, std::size_t size) {
  return ::read(Fd(file), buffer, size);
}

std::ptrdiff_t SystemWrite(FileHandle file, const void* bytes, std::size_t size) {
  return ::write(Fd(file), bytes, size);
}

int SystemClose(FileHandle file) {
  return ::close(Fd(file));
}

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;
}  // namespace

void* AllocateLarge(std::size_t size) {
  void* p = nullptr;
  if (size >= kHugePage) {
    size = (size + kHugePage - 1) / kHugePage * kHugePage;
    p = std::aligned_alloc(kHugePage, size);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (p != nullptr) ::madvise(p, size, MADV_HUGEPAGE);
#endif
  } else {
    p = std::malloc(size);
  }
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

void FreeLarge(void* block) noexcept {
  std::free(block);
}

void AttachToConsole() {}

CalendarDay LocalToday() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return CalendarDay{tm.tm_year + 1900, static_cast<unsigned>(tm.tm_mon + 1),
                     static_cast<unsigned>(tm.tm_mday)};
}

std::optional<NumberSeparators> UserNumberSeparators() {
  locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (loc == static_cast<locale_t>(nullptr)) return std::nullopt;
  const auto text = [](const char* s) { return std::string(s != nullptr ? s : ""); };
  NumberSeparators separators{text(nl_langinfo_l(RADIXCHAR, loc)),
                              text(nl_langinfo_l(THOUSEP, loc))};
  freelocale(loc);
  return separators;
}

}  // namespace pregao::platform
