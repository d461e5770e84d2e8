// The platform on Windows: files through the wide (UTF-16) calls, held by opening them with no
// sharing, large blocks from VirtualAlloc, and the console of the program that started a windowed
// one.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <new>
#include <string>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/large_blocks.h"
#include "platform/system.h"
#include "platform/user_settings.h"

namespace pregao::platform {

namespace {

HANDLE Handle(FileHandle file) {
  return reinterpret_cast<HANDLE>(file);
}

// A UTF-8 name as UTF-16; nullopt-like empty result with ok false when it is not valid UTF-8.
bool Widen(const std::string& name, std::wstring& wide) {
  wide.clear();
  if (name.empty()) return true;
  const int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(),
                                      static_cast<int>(name.size()), nullptr, 0);
  if (n <= 0) return false;
  wide.resize(static_cast<std::size_t>(n));
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), static_cast<int>(name.size()),
                        wide.data(), n);
  return true;
}

// UTF-16 as UTF-8.
std::string Narrow(const wchar_t* wide, std::size_t size) {
  if (size == 0) return {};
  const int n =
      ::WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(size), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(size), out.data(), n, nullptr, nullptr);
  return out;
}

// A UTF-8 name as the wide name the system opens: a long one made full and put in the form that
// passes the old limit of 260 characters (LongPathForm). False when it is not valid UTF-8 or
// cannot be made full.
bool SystemName(const std::string& name, std::wstring& wide) {
  if (!Widen(name, wide)) return false;
  if (wide.size() < 248) return true;  // short enough as it stands, full or not
  const DWORD n = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (n == 0) return false;
  std::wstring full(n, L'\0');
  const DWORD m = ::GetFullPathNameW(wide.c_str(), n, full.data(), nullptr);
  if (m == 0 || m >= n) return false;
  full.resize(m);
  wide = LongPathForm(full);
  return true;
}

// Whether a folder above the named file is a plain file: the cause of a path that cannot be
// found when the folders do exist.
bool FileStandsForAFolder(std::wstring path) {
  for (;;) {
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos || slash == 0) return false;
    path.resize(slash);
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    }
  }
}

bool IsFolder(const std::wstring& name) {
  if (name.empty()) return false;
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Whether a part of the path is longer than a name may be (255 characters).
bool HasTooLongAPart(const std::wstring& name) {
  std::size_t run = 0;
  for (const wchar_t c : name) {
    run = (c == L'\\' || c == L'/') ? 0 : run + 1;
    if (run > 255) return true;
  }
  return false;
}

// The system's error told as the errno of the same cause, so that the program shows the same
// text as on other systems: a folder's name is EISDIR, a name too long EINVAL, a missing folder
// ENOENT and a file taken for a folder ENOTDIR.
int ErrnoFor(DWORD error, const std::wstring& name) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      if (IsFolder(name)) return EISDIR;
      if (HasTooLongAPart(name)) return EINVAL;
      if (error == ERROR_PATH_NOT_FOUND && FileStandsForAFolder(name)) return ENOTDIR;
      if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
          error == ERROR_LOCK_VIOLATION)
        return EACCES;
      return ENOENT;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_PARAMETER:
      return EINVAL;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    default:  // the device not ready, a sector not found, a cable pulled, ...
      return EIO;
  }
}

FileHandle Open(const std::string& name, DWORD access, DWORD share, DWORD disposition) {
  std::wstring wide;
  if (!SystemName(name, wide)) {
    errno = EINVAL;
    return kNoFile;
  }
  const HANDLE h = ::CreateFileW(wide.c_str(), access, share, nullptr, disposition,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    errno = ErrnoFor(::GetLastError(), wide);
    return kNoFile;
  }
  return reinterpret_cast<FileHandle>(h);
}

}  // namespace

FileHandle OpenForReading(const std::string& name) {
  // A device's name is refused before it is opened: opening a serial port or the console may
  // hold the program or change the device.
  const std::size_t slash = name.find_last_of("\\/");
  if (IsWindowsDeviceName(slash == std::string::npos ? name : name.substr(slash + 1))) {
    errno = EISDIR;
    return kNoFile;
  }
  const FileHandle file =
      Open(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
  if (file == kNoFile) return kNoFile;
  // Only a file on a disk: NUL, CON, COM1 and pipes are refused like a folder's name.
  if (::GetFileType(Handle(file)) != FILE_TYPE_DISK) {
    ::CloseHandle(Handle(file));
    errno = EISDIR;
    return kNoFile;
  }
  return file;
}

FileHandle CreateForWriting(const std::string& name) {
  return Open(name, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS);
}

FileHandle OpenHeld(const std::string& name, Opening how) {
  const std::size_t slash = name.find_last_of("\\/");
  if (IsWindowsDeviceName(slash == std::string::npos ? name : name.substr(slash + 1))) {
    errno = EISDIR;
    return kNoFile;
  }
  std::wstring wide;
  if (!SystemName(name, wide)) {
    errno = EINVAL;
    return kNoFile;
  }
  // Shared for reading, removing and renaming only: every other opening that would write (OpenHeld
  // among them) fails while this one lasts, and the system closes it when the process ends. A link
  // is opened as itself, not followed.
  const HANDLE h =
      ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                    nullptr, how == Opening::New ? CREATE_NEW : OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) {
      errno = EWOULDBLOCK;
    } else if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
      errno = EEXIST;
    } else {
      errno = ErrnoFor(error, wide);
    }
    return kNoFile;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileType(h) != FILE_TYPE_DISK || !::GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
    ::CloseHandle(h);
    errno = EISDIR;
    return kNoFile;
  }
  return reinterpret_cast<FileHandle>(h);
}

int SeekTo(FileHandle file, std::uint64_t offset) {
  LARGE_INTEGER place{};
  place.QuadPart = static_cast<LONGLONG>(offset);
  if (!::SetFilePointerEx(Handle(file), place, nullptr, FILE_BEGIN)) {
    errno = ErrnoFor(::GetLastError(), {});
    return -1;
  }
  return 0;
}

int SetLength(FileHandle file, std::uint64_t length) {
  if (SeekTo(file, length) != 0) return -1;
  if (!::SetEndOfFile(Handle(file))) {
    errno = ErrnoFor(::GetLastError(), {});
    return -1;
  }
  return 0;
}

bool IsPlainFile(FileHandle file) {
  return ::GetFileType(Handle(file)) == FILE_TYPE_DISK;
}

void ForgetCachedBytes(FileHandle) {}

int SystemFlushToDisk(FileHandle file) {
  if (!::FlushFileBuffers(Handle(file))) {
    errno = ErrnoFor(::GetLastError(), {});
    return -1;
  }
  return 0;
}

int FlushFolder(const std::string&) {
  return 0;
}

int RenameFile(const std::string& from, const std::string& to) {
  std::wstring wideFrom, wideTo;
  if (!SystemName(from, wideFrom) || !SystemName(to, wideTo)) {
    errno = EINVAL;
    return -1;
  }
  if (!::MoveFileExW(wideFrom.c_str(), wideTo.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    errno = ErrnoFor(::GetLastError(), wideFrom);
    return -1;
  }
  return 0;
}

int RemoveFile(const std::string& name) {
  std::wstring wide;
  if (!SystemName(name, wide)) {
    errno = EINVAL;
    return -1;
  }
  if (!::DeleteFileW(wide.c_str())) {
    errno = ErrnoFor(::GetLastError(), wide);
    return -1;
  }
  return 0;
}

int MakeFolders(const std::string& folder) {
  std::wstring wide;
  if (!SystemName(folder, wide) || wide.empty()) {
    errno = EINVAL;
    return -1;
  }
  // Each folder from the top down. The drive, a server and its share cannot be made and need not
  // be: only the whole path must end up a folder.
  DWORD error = ERROR_SUCCESS;
  for (std::size_t end = wide.find_first_of(L"\\/", 1);;
       end = wide.find_first_of(L"\\/", end + 1)) {
    const std::wstring part = wide.substr(0, end);
    if (!IsFolder(part)) {
      error = ::CreateDirectoryW(part.c_str(), nullptr) ? ERROR_SUCCESS : ::GetLastError();
    }
    if (end == std::wstring::npos) break;
  }
  if (IsFolder(wide)) return 0;
  errno = error == ERROR_ALREADY_EXISTS ? ENOTDIR : ErrnoFor(error, wide);
  return -1;
}

std::optional<std::vector<std::string>> NamesInFolder(const std::string& folder) {
  std::wstring wide;
  if (!SystemName(folder, wide)) {
    errno = EINVAL;
    return std::nullopt;
  }
  WIN32_FIND_DATAW entry{};
  const HANDLE find = ::FindFirstFileW((wide + L"\\*").c_str(), &entry);
  std::vector<std::string> names;
  if (find == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return names;
    errno = ErrnoFor(error, wide);
    return std::nullopt;
  }
  do {
    const std::wstring name = entry.cFileName;
    if (name != L"." && name != L"..") names.push_back(Narrow(name.data(), name.size()));
  } while (::FindNextFileW(find, &entry));
  const DWORD error = ::GetLastError();
  ::FindClose(find);
  if (error != ERROR_NO_MORE_FILES) {
    errno = ErrnoFor(error, wide);
    return std::nullopt;
  }
  return names;
}

std::int64_t FileSize(FileHandle file) {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(Handle(file), &size)) {
    errno = ErrnoFor(::GetLastError(), {});
    return -1;
  }
  return static_cast<std::int64_t>(size.QuadPart);
}

std::ptrdiff_t SystemRead(FileHandle file, void* buffer, std::size_t size) {
  DWORD done = 0;
  const DWORD n = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
  if (!::ReadFile(Handle(file), buffer, n, &done, nullptr)) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
    errno = ErrnoFor(error, {});
    return -1;
  }
  return static_cast<std::ptrdiff_t>(done);
}

std::ptrdiff_t SystemWrite(FileHandle file, const void* bytes, std::size_t size) {
  DWORD done = 0;
  const DWORD n = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
  if (!::WriteFile(Handle(file), bytes, n, &done, nullptr)) {
    errno = ErrnoFor(::GetLastError(), {});
    return -1;
  }
  return static_cast<std::ptrdiff_t>(done);
}

int SystemClose(FileHandle file) {
  if (!::CloseHandle(Handle(file))) {
    errno = ErrnoFor(::GetLastError(), {});
    return -1;
  }
  return 0;
}

void* AllocateLarge(std::size_t size) {
  void* p = ::VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

void FreeLarge(void* block) noexcept {
  if (block != nullptr) ::VirtualFree(block, 0, MEM_RELEASE);
}

void AttachToConsole() {
  // Output already going to a file or a pipe keeps going there.
  const auto redirected = [](DWORD which) {
    const HANDLE h = ::GetStdHandle(which);
    return h != nullptr && h != INVALID_HANDLE_VALUE && ::GetFileType(h) != FILE_TYPE_UNKNOWN;
  };
  const bool out = redirected(STD_OUTPUT_HANDLE);
  const bool err = redirected(STD_ERROR_HANDLE);
  if (out && err) return;
  if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!out) std::freopen("CONOUT$", "w", stdout);
  if (!err) std::freopen("CONOUT$", "w", stderr);
}

LocalTime LocalNow() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  return LocalTime{CalendarDay{now.wYear, now.wMonth, now.wDay}, now.wHour, now.wMinute,
                   now.wSecond};
}

CalendarDay LocalToday() {
  return LocalNow().day;
}

namespace {

std::wstring EnvironmentVariable(const wchar_t* name) {
  const DWORD n = ::GetEnvironmentVariableW(name, nullptr, 0);
  if (n <= 1) return std::wstring();
  std::wstring value(n, L'\0');
  const DWORD m = ::GetEnvironmentVariableW(name, value.data(), n);
  value.resize(m < n ? m : 0);
  return value;
}

// A folder of the user's under the profile: the variable's own when it lies under the profile, else
// the profile's usual place for it. Empty when no profile is named.
std::string FolderUnderProfile(const wchar_t* name, const wchar_t* usual, const wchar_t* own) {
  // Under the user's profile, where no other user writes: a variable that leads elsewhere is not
  // followed.
  const std::wstring profile = EnvironmentVariable(L"USERPROFILE");
  if (profile.empty()) return {};
  std::wstring place = EnvironmentVariable(name);
  const auto under = [](const std::wstring& path, const std::wstring& top) {
    std::wstring base = top;
    while (!base.empty() && (base.back() == L'\\' || base.back() == L'/')) base.pop_back();
    return path.size() > base.size() + 1 &&
           (path[base.size()] == L'\\' || path[base.size()] == L'/') &&
           ::CompareStringOrdinal(path.c_str(), static_cast<int>(base.size()), base.c_str(),
                                  static_cast<int>(base.size()), TRUE) == CSTR_EQUAL &&
           path.find(L"..") == std::wstring::npos;
  };
  if (place.empty() || !under(place, profile)) place = profile + usual;
  const std::wstring folder = place + own;
  return Narrow(folder.data(), folder.size());
}

}  // namespace

std::string ProgramStateFolder() {
  return FolderUnderProfile(L"LOCALAPPDATA", L"\\AppData\\Local", L"\\Pregao");
}

std::string UserDataFolder() {
  return FolderUnderProfile(L"APPDATA", L"\\AppData\\Roaming", L"\\Pregao");
}

std::string UserSettingsFile() {
  const std::wstring appData = EnvironmentVariable(L"APPDATA");
  const auto separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
  const bool fromRoot = (!appData.empty() && separator(appData[0])) ||
                        (appData.size() > 2 && appData[1] == L':' && separator(appData[2]));
  if (!fromRoot) return {};
  const std::wstring file = appData + L"\\Pregao\\pregao.ini";
  return Narrow(file.data(), file.size());
}

// --- the state folder trusted: it lies under the user's profile ------------------------------

int CheckOwnFolder(const std::string&) {
  return 0;
}

int CheckOwnFile(FileHandle) {
  return 0;
}

std::optional<NumberSeparators> UserNumberSeparators() {
  const auto read = [](LCTYPE what, std::string& out) {
    wchar_t wide[16] = {};
    const int n = ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, what, wide, 16);
    if (n <= 1) return n == 1;
    char utf8[64] = {};
    const int m =
        ::WideCharToMultiByte(CP_UTF8, 0, wide, n - 1, utf8, sizeof utf8, nullptr, nullptr);
    out.assign(utf8, m > 0 ? static_cast<std::size_t>(m) : 0);
    return true;
  };
  NumberSeparators separators;
  if (!read(LOCALE_SDECIMAL, separators.decimal) || !read(LOCALE_STHOUSAND, separators.thousands))
    return std::nullopt;
  return separators;
}

}  // namespace pregao::platform
