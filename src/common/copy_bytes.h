#pragma once

// CopyBytes: a few bytes copied by whole words, for the short texts of rows and lines.
#include <cstddef>
#include <cstring>

namespace pregao {

// Copies the n bytes of text to out by whole words, the last word overlapping the one before; no
// byte of either is read or written outside the n.
[[gnu::always_inline]] inline void CopyBytes(char* out, const char* text, std::size_t n) {
  if (n >= 16) {
    for (std::size_t k = 0; k + 16 < n; k += 16) std::memcpy(out + k, text + k, 16);
    std::memcpy(out + n - 16, text + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(out, text, 8);
    std::memcpy(out + n - 8, text + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(out, text, 4);
    std::memcpy(out + n - 4, text + n - 4, 4);
  } else if (n > 0) {
    out[0] = text[0];
    out[n / 2] = text[n / 2];
    out[n - 1] = text[n - 1];
  }
}

}  // namespace pregao
