#pragma once

// Sha256Digest: the SHA-256 of bytes given in parts, computed with the processor's SHA
// instructions where it has them (see FastestSha256Blocks), else in plain C++.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pregao {

// Runs the compression over whole 64-byte blocks, the eight words of state updated in place.
using Sha256Blocks = void (*)(std::uint32_t state[8], const unsigned char* data,
                              std::size_t blocks);

// The plain path, in portable C++: the reference the fast path is checked against.
void Sha256BlocksPlain(std::uint32_t state[8], const unsigned char* data, std::size_t blocks);
// The fastest path this processor runs: its SHA instructions when it has them (x86-64), else the
// plain path. Chosen once, at the first call.
Sha256Blocks FastestSha256Blocks();
// Whether FastestSha256Blocks uses the processor's SHA instructions.
bool Sha256UsesShaInstructions();

class Sha256Digest {
 public:
  explicit Sha256Digest(Sha256Blocks blocks = FastestSha256Blocks());

  void Add(std::string_view bytes);
  // The digest of every byte added; the digest starts again empty.
  std::array<unsigned char, 32> Finish();
  // The same as 64 small hexadecimal digits.
  std::string FinishHex();

 private:
  void Reset();

  Sha256Blocks blocks_;
  std::uint32_t state_[8];
  unsigned char pending_[64];
  std::size_t pendingSize_ = 0;
  std::uint64_t length_ = 0;  // bytes added
};

}  // namespace pregao
