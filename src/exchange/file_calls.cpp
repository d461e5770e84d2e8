/*
 * Routes the reads, writes and closes of the exchange files through one shared set of replaceable
 * functions. Each wrapper looks the set up anew, so a replacement counts from the next call; an
 * empty member means the system call.
 */
#include "exchange/file_calls.h"

#include <unistd.h>

namespace pregao {

FileCalls& ExchangeFileCalls() {
  static FileCalls calls;
  return calls;
}

namespace detail {

ssize_t ReadFile(int fd, void* buffer, std::size_t size) {
  const FileCalls& calls = ExchangeFileCalls();
  return calls.read ? calls.read(fd, buffer, size) : ::read(fd, buffer, size);
}

ssize_t WriteFile(int fd, const void* bytes, std::size_t size) {
  const FileCalls& calls = ExchangeFileCalls();
  return calls.write ? calls.write(fd, bytes, size) : ::write(fd, bytes, size);
}

int CloseFile(int fd) {
  const FileCalls& calls = ExchangeFileCalls();
  return calls.close ? calls.close(fd) : ::close(fd);
}

}  // namespace detail

}  // namespace pregao
