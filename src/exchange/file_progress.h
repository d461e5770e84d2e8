#pragma once

// FileProgress: how far the reading or writing of a file has come, told now and then as it runs.
#include <cstdint>
#include <functional>

namespace pregao {

// Told after each chunk read or written: the bytes read or written so far, and the whole file's
// size when it is known (a file being read), else 0.
using FileProgress = std::function<void(std::uint64_t bytes, std::uint64_t totalBytes)>;

}  // namespace pregao
