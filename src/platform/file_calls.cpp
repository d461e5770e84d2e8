// The calls in force for the open files: the system's, or a test's device in their place.
#include "platform/files.h"
#include "platform/system.h"

namespace pregao::platform {

FileCalls& FileCallsInForce() {
  // One set for the whole program, made at the first call; a member set through the reference
  // counts from the next call on.
  static FileCalls calls;
  return calls;
}

std::ptrdiff_t Read(FileHandle file, void* buffer, std::size_t size) {
  const FileCalls& calls = FileCallsInForce();
  // Each member is chosen by itself, so a test may replace just one. A replacement that wraps the
  // system's call must use SystemRead, as Read would lead back to it without end.
  return calls.read ? calls.read(file, buffer, size) : SystemRead(file, buffer, size);
}

std::ptrdiff_t Write(FileHandle file, const void* bytes, std::size_t size) {
  const FileCalls& calls = FileCallsInForce();
  return calls.write ? calls.write(file, bytes, size) : SystemWrite(file, bytes, size);
}

int Close(FileHandle file) {
  const FileCalls& calls = FileCallsInForce();
  return calls.close ? calls.close(file) : SystemClose(file);
}

int FlushToDisk(FileHandle file) {
  const FileCalls& calls = FileCallsInForce();
  return calls.flush ? calls.flush(file) : SystemFlushToDisk(file);
}

std::string FolderOfFile(const std::string& name) {
  std::size_t slash = name.size();
  while (slash > 0 && !IsFolderSeparator(name[slash - 1])) --slash;
  // The count up to the last separator becomes that separator's index: for "a/b", 2 becomes 1 and
  // the folder is "a".
  if (slash-- == 0) return ".";
  // A separator at the very start is the root: "/x" gives "/", not an empty name.
  if (slash == 0) return name.substr(0, 1);
  if constexpr (kWindows) {
    if (slash == 2 && name[1] == ':') return name.substr(0, 3);  // the root of a drive
  }
  return name.substr(0, slash);
}

}  // namespace pregao::platform
