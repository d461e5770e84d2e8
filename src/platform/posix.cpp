// The platform on POSIX systems: files through open, read, write and close, held through flock;
// large blocks through aligned_alloc, with huge pages asked for on Linux.
#include <dirent.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/large_blocks.h"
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

FileHandle OpenHeld(const std::string& name, Opening how) {
  // A link is not followed: the file held is the one of that name.
  const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (how == Opening::New ? O_CREAT | O_EXCL : 0);
  for (int attempt = 0;; ++attempt) {
    int fd;
    do {
      fd = ::open(name.c_str(), flags, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      if (errno == ELOOP) errno = EISDIR;
      return kNoFile;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      errno = EISDIR;
      return kNoFile;
    }
    if (const auto& hook = BeforeHoldInForce()) hook(name);
    int held;
    do {
      held = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (held != 0 && errno == EINTR);
    if (held != 0) {
      const int error = errno == EAGAIN ? EWOULDBLOCK : errno;
      ::close(fd);
      errno = error;
      return kNoFile;
    }
    // The name still leads to the file held, and the file still has a name: a program that held
    // it before may have removed or renamed it meanwhile.
    struct stat named {};
    const bool stillHeld = ::fstat(fd, &st) == 0;
    const bool stillNamed = ::lstat(name.c_str(), &named) == 0;
    const int error = errno;
    if (stillHeld && stillNamed && st.st_nlink > 0 && named.st_dev == st.st_dev &&
        named.st_ino == st.st_ino) {
      return fd;
    }
    ::close(fd);
    // A new file that lost its name before it was held: another name is to be made.
    if (how == Opening::New || attempt == 3) {
      errno = EWOULDBLOCK;
      return kNoFile;
    }
    if (!stillNamed) {
      errno = error;  // the name is gone
      return kNoFile;
    }
    // The name leads to another file now: that one is opened.
  }
}

int SeekTo(FileHandle file, std::uint64_t offset) {
  return ::lseek(Fd(file), static_cast<off_t>(offset), SEEK_SET) < 0 ? -1 : 0;
}

int SetLength(FileHandle file, std::uint64_t length) {
  if (::ftruncate(Fd(file), static_cast<off_t>(length)) != 0) return -1;
  return SeekTo(file, length);
}

bool IsPlainFile(FileHandle file) {
  struct stat st {};
  return ::fstat(Fd(file), &st) == 0 && S_ISREG(st.st_mode);
}

void ForgetCachedBytes(FileHandle file) {
#if defined(POSIX_FADV_DONTNEED)
  ::posix_fadvise(Fd(file), 0, 0, POSIX_FADV_DONTNEED);
#else
  (void)file;
#endif
}

int SystemFlushToDisk(FileHandle file) {
  int result;
  do {
    result = ::fsync(Fd(file));
  } while (result != 0 && errno == EINTR);
  return result;
}

int FlushFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  const int result = FlushToDisk(fd);  // through the calls in force, as a file's flush
  const int error = errno;
  ::close(fd);
  errno = error;
  return result;
}

int RenameFile(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str());
}

int RemoveFile(const std::string& name) {
  return ::unlink(name.c_str());
}

int MakeFolders(const std::string& folder) {
  // Each folder from the top down; one that exists (made by another program meanwhile too) is
  // passed over.
  for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string part = folder.substr(0, end);
    if (!part.empty() && part.back() != '/' && ::mkdir(part.c_str(), 0700) != 0 &&
        errno != EEXIST) {
      return -1;
    }
    if (end == std::string::npos) break;
  }
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return -1;
  if (!S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return -1;
  }
  return 0;
}

std::optional<std::vector<std::string>> NamesInFolder(const std::string& folder) {
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return std::nullopt;
  std::vector<std::string> names;
  errno = 0;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  if (errno != 0) return std::nullopt;
  return names;
}

namespace {

int CheckOwn(const struct stat& st) {
  if (st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
    errno = EACCES;
    return -1;
  }
  return 0;
}

}  // namespace

int CheckOwnFolder(const std::string& folder) {
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0) return -1;
  if (!S_ISDIR(st.st_mode)) {
    errno = S_ISLNK(st.st_mode) ? EACCES : ENOTDIR;
    return -1;
  }
  return CheckOwn(st);
}

int CheckOwnFile(FileHandle file) {
  struct stat st {};
  if (::fstat(Fd(file), &st) != 0) return -1;
  return CheckOwn(st);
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
  return LocalNow().day;
}

LocalTime LocalNow() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return LocalTime{CalendarDay{tm.tm_year + 1900, static_cast<unsigned>(tm.tm_mon + 1),
                               static_cast<unsigned>(tm.tm_mday)},
                   static_cast<unsigned>(tm.tm_hour), static_cast<unsigned>(tm.tm_min),
                   static_cast<unsigned>(tm.tm_sec)};
}

namespace {

// A base folder of the user's: the variable's when it names one from the root, else the one
// under $HOME; empty when neither does.
std::string UserBaseFolder(const char* variable, const char* underHome) {
  const char* folder = std::getenv(variable);
  if (folder != nullptr && folder[0] == '/') return folder;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + underHome;
  return {};
}

}  // namespace

std::string ProgramStateFolder() {
  const std::string state = UserBaseFolder("XDG_STATE_HOME", "/.local/state");
  return state.empty() ? state : state + "/pregao";
}

std::string UserSettingsFile() {
  const std::string config = UserBaseFolder("XDG_CONFIG_HOME", "/.config");
  return config.empty() ? config : config + "/pregao/pregao.ini";
}

std::string UserDataFolder() {
  const std::string data = UserBaseFolder("XDG_DATA_HOME", "/.local/share");
  return data.empty() ? data : data + "/pregao";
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
