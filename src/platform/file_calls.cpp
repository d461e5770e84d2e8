// The calls in force for the open files: the system's, or a test's device in their place.
#include "platform/files.h"

namespace pregao::platform {

FileCalls& FileCallsInForce() {
  static FileCalls calls;
  return calls;
}

std::ptrdiff_t Read(FileHandle file, void* buffer, std::size_t size) {
  const FileCalls& calls = FileCallsInForce();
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

}  // namespace pregao::platform
