#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>

namespace pregao {

// The calls through which the exchange files are read, written and closed: the system's own,
// unless a test puts a failing device in their place. Each behaves as its system call does
// (-1 with errno set on a failure).
struct FileCalls {
  std::function<ssize_t(int fd, void* buffer, std::size_t size)> read;
  std::function<ssize_t(int fd, const void* bytes, std::size_t size)> write;
  std::function<int(int fd)> close;
};

// The calls in force. Empty members stand for the system's calls.
FileCalls& ExchangeFileCalls();

namespace detail {
ssize_t ReadFile(int fd, void* buffer, std::size_t size);
ssize_t WriteFile(int fd, const void* bytes, std::size_t size);
int CloseFile(int fd);
}  // namespace detail

}  // namespace pregao
