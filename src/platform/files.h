#pragma once

// Files opened, read, written, flushed and closed by name, the same on every system: the calls
// the exchange files go through. A test may put a failing device in their place.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace pregao::platform {

// An open file: the system's handle for it. kNoFile is none.
using FileHandle = std::intptr_t;
inline constexpr FileHandle kNoFile = -1;

// Names are UTF-8 paths; on Windows they are opened through the wide calls. Each call fails as
// its POSIX namesake does: kNoFile or -1, with errno set to the cause (on Windows the system's
// error is told as the errno of the same cause: a missing folder is ENOENT, a name that is not
// allowed EINVAL, a full disk ENOSPC, a write-protected one EROFS, ...).

// Opens a plain file for reading. A folder, a pipe or a device is refused with EISDIR.
FileHandle OpenForReading(const std::string& name);
// Creates a file for writing, or empties the one of that name.
FileHandle CreateForWriting(const std::string& name);

// The calls through which open files are read, written and closed: the system's own, unless a
// test puts a failing device in their place. Each behaves as the POSIX call of its name does:
// the count of bytes, or -1 with errno set.
struct FileCalls {
  std::function<std::ptrdiff_t(FileHandle file, void* buffer, std::size_t size)> read;
  std::function<std::ptrdiff_t(FileHandle file, const void* bytes, std::size_t size)> write;
  std::function<int(FileHandle file)> close;
};

// The calls in force. Empty members stand for the system's calls.
FileCalls& FileCallsInForce();

// The size in bytes of an open file; -1, with errno set, when the system cannot tell.
std::int64_t FileSize(FileHandle file);

// Through the calls in force.
std::ptrdiff_t Read(FileHandle file, void* buffer, std::size_t size);
std::ptrdiff_t Write(FileHandle file, const void* bytes, std::size_t size);
int Close(FileHandle file);

// The system's own calls, for a device that wraps them.
std::ptrdiff_t SystemRead(FileHandle file, void* buffer, std::size_t size);
std::ptrdiff_t SystemWrite(FileHandle file, const void* bytes, std::size_t size);
int SystemClose(FileHandle file);

}  // namespace pregao::platform
