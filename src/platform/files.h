#pragma once

// Files opened, read, written, flushed and closed by name, the same on every system: the calls
// the exchange files and the recovery journal go through. A test may put a failing device in
// their place. Then the files kept between runs: a file held by one process alone, flushed to the
// disk, cut, renamed and removed, and the folders that hold them.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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
  std::function<int(FileHandle file)> flush;  // FlushToDisk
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
int SystemFlushToDisk(FileHandle file);

// Whether an open file is a plain file on a disk (not a device, a pipe or a console).
bool IsPlainFile(FileHandle file);
// Lets the system forget the bytes of an open file it holds in memory and has already written, so
// that the next reads come from the device itself (posix_fadvise); nothing on Windows.
void ForgetCachedBytes(FileHandle file);

// --- files kept between runs ----------------------------------------------------------------

// How OpenHeld finds its file: made anew (failing with EEXIST when the name exists), or existing.
enum class Opening { New, Existing };

// Opens a plain file for reading and writing and holds it for this process alone, until it is
// closed or the process ends however it ends (the system lets go of it then: flock on POSIX, a file
// opened without sharing its writing on Windows). While it is held, reading, removing or renaming
// it by name still works, and every other opening of it with OpenHeld fails with EWOULDBLOCK, in
// this process too.
// A folder, a device or a link is refused with EISDIR. Once held, the name must still lead to the
// file held (another program may have removed or renamed it between the opening and the holding):
// when it does not, the file is let go and the name looked up again; a name gone fails with
// ENOENT, and a new file whose name was taken from it meanwhile fails with EWOULDBLOCK.
FileHandle OpenHeld(const std::string& name, Opening how);

// Places the next read or write of an open file at offset bytes from its start.
int SeekTo(FileHandle file, std::uint64_t offset);
// Cuts or extends an open file to length bytes and places the next write there.
int SetLength(FileHandle file, std::uint64_t length);
// Writes what the system holds of the file onto the disk before it returns (fsync,
// FlushFileBuffers), through the calls in force.
int FlushToDisk(FileHandle file);
// Makes the names a folder holds (a file made, renamed or removed in it) last on the disk; nothing
// to do on Windows, whose file systems keep their names by themselves.
int FlushFolder(const std::string& folder);
// The folder that holds the named file, as FlushFolder takes it: "." for a bare name.
std::string FolderOfFile(const std::string& name);

// Renames a file, replacing one that holds the new name.
int RenameFile(const std::string& from, const std::string& to);
int RemoveFile(const std::string& name);

// Makes a folder and every folder above it that is missing; a folder that exists is fine.
int MakeFolders(const std::string& folder);
// The names of what a folder holds (no "." or ".."); nullopt with errno when it cannot be read.
std::optional<std::vector<std::string>> NamesInFolder(const std::string& folder);

// --- a held file's name, and the state folder trusted ----------------------------------------

// Called by OpenHeld between opening a file and holding it, when set: a test plays there what
// another program may do in between.
std::function<void(const std::string& name)>& BeforeHoldInForce();

// Whether a folder (not followed if it is a link) and an open file are the user's own and closed
// to every other: owned by the user, with no right for the group or others. 0, or -1 with errno:
// EACCES when they are someone else's or open to others, ENOENT when the folder is missing. On
// Windows both are the user's by where they lie (under the profile): 0.
int CheckOwnFolder(const std::string& folder);
int CheckOwnFile(FileHandle file);

}  // namespace pregao::platform
