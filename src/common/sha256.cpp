// SHA-256: the plain compression, the one on the processor's SHA instructions, and the digest of
// bytes given in parts.
#include "common/sha256.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Computes SHA-256 over bytes that arrive in pieces of any size. Sha256Digest gathers them into
// 64-byte blocks and passes these to a compression function held as a pointer; the plain and the
// instruction version read and write the state in the same layout, so either can serve. This macro
// only compiles the instruction version in, on x86-64 with GCC or Clang; cpuid decides at run time
// whether it is used. Finish pads the message, writes the state out and resets the object for the
// next message.
#define PREGAO_SHA_INSTRUCTIONS 1
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace pregao {

namespace {

// The 16-byte alignment is required: the instruction path reads four constants at a time with
// _mm_load_si128, which faults on an unaligned address.
alignas(16) constexpr std::uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

constexpr std::uint32_t kInitial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                       0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// n must be from 1 to 31; with 0 the left shift would be by 32, which is undefined for a 32-bit
// value.
constexpr std::uint32_t Rotr(std::uint32_t x, int n) {
  return (x >> n) | (x << (32 - n));
}

// Each byte is widened to unsigned before its shift, since as a plain int the top byte shifted by
// 24 could reach the sign bit.
std::uint32_t BigEndian32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

#ifdef PREGAO_SHA_INSTRUCTIONS

// The compression on the SHA extensions: each sha256rnds2 runs two rounds on the state held as
// the words ABEF and CDGH; sha256msg1 and sha256msg2 extend the message four words at a time.
__attribute__((target("sha,sse4.1,ssse3"))) void Sha256BlocksShaInstructions(
    std::uint32_t state[8], const unsigned char* data, std::size_t blocks) {
  // Reverses the four bytes within each 32-bit lane, because the message words are big-endian and
  // the processor loads them little-endian.
  const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
  // The register names list their words from the highest lane down, so state[0], a, sits in the
  // lowest lane of dcba. The shuffles below regroup the words into the ABEF and CDGH order that
  // sha256rnds2 demands.
  __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[0]));
  __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[4]));
  const __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
  const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
  __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
  __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);

  for (; blocks > 0; --blocks, data += 64) {
    // The state before the block is kept, since the compression ends by adding it to the result of
    // the 64 rounds.
    const __m128i abefBefore = abef;
    const __m128i cdghBefore = cdgh;
    __m128i w0 =
        _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data)), byteSwap);
    __m128i w1 =
        _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16)), byteSwap);
    __m128i w2 =
        _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 32)), byteSwap);
    __m128i w3 =
        _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 48)), byteSwap);
    // Sixteen steps of four rounds; w0 holds the step's four message words, w1..w3 the next ones.
    for (int step = 0; step < 16; ++step) {
      __m128i wk =
          _mm_add_epi32(w0, _mm_load_si128(reinterpret_cast<const __m128i*>(&kRound[4 * step])));
      // Two rounds produce a new ABEF while the old ABEF becomes the new CDGH. The result is
      // therefore stored in cdgh and the two variables trade roles; the second call trades them
      // back.
      cdgh = _mm_sha256rnds2_epu32(cdgh, abef, wk);
      // The instruction takes its two round inputs from the low half of wk, so the upper two words
      // are moved down for the second call.
      wk = _mm_shuffle_epi32(wk, 0x0E);
      abef = _mm_sha256rnds2_epu32(abef, cdgh, wk);
      // The words four steps on: w[t] = s1(w[t-2]) + w[t-7] + s0(w[t-15]) + w[t-16].
      __m128i next = w0;
      // Step 11 produces words 60 to 63, the last ones needed. From step 12 on, next is a filler
      // that never reaches w0 before the loop ends.
      if (step < 12) {
        // With w0 starting at t-16, the words from t-7 straddle w2 and w3; shifting the pair by 4
        // bytes lines them up.
        next = _mm_add_epi32(_mm_sha256msg1_epu32(w0, w1), _mm_alignr_epi8(w3, w2, 4));
        next = _mm_sha256msg2_epu32(next, w3);
      }
      w0 = w1;
      w1 = w2;
      w2 = w3;
      w3 = next;
    }
    abef = _mm_add_epi32(abef, abefBefore);
    cdgh = _mm_add_epi32(cdgh, cdghBefore);
  }

  // Undoes the regrouping done at entry, so the caller gets its state back in the order a to h.
  const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
  const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
  dcba = _mm_blend_epi16(feba, dchg, 0xF0);
  hgfe = _mm_alignr_epi8(dchg, feba, 8);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[0]), dcba);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[4]), hgfe);
}

// The processor's own answer (cpuid): SHA in leaf 7's EBX bit 29, SSSE3 and SSE4.1 in leaf 1's ECX
// bits 9 and 19.
bool HasShaInstructions() {
  unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return false;
  // Both bits are taken out now because the next cpuid call overwrites ecx.
  const bool ssse3 = (ecx >> 9) & 1, sse41 = (ecx >> 19) & 1;
  if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) return false;
  return ssse3 && sse41 && ((ebx >> 29) & 1) != 0;
}

#else

bool HasShaInstructions() {
  return false;
}

#endif

}  // namespace

void Sha256BlocksPlain(std::uint32_t state[8], const unsigned char* data, std::size_t blocks) {
  for (; blocks > 0; --blocks, data += 64) {
    std::uint32_t w[64];
    for (int t = 0; t < 16; ++t) w[t] = BigEndian32(data + 4 * t);
    for (int t = 16; t < 64; ++t) {
      const std::uint32_t s0 = Rotr(w[t - 15], 7) ^ Rotr(w[t - 15], 18) ^ (w[t - 15] >> 3);
      const std::uint32_t s1 = Rotr(w[t - 2], 17) ^ Rotr(w[t - 2], 19) ^ (w[t - 2] >> 10);
      w[t] = w[t - 16] + s0 + w[t - 7] + s1;
    }
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    for (int t = 0; t < 64; ++t) {
      const std::uint32_t s1 = Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25);
      const std::uint32_t choice = (e & f) ^ (~e & g);
      const std::uint32_t t1 = h + s1 + choice + kRound[t] + w[t];
      const std::uint32_t s0 = Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22);
      const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
      const std::uint32_t t2 = s0 + majority;
      // The variables move down one place, starting from h so that each is read before it is
      // overwritten. Only e and a receive newly computed values.
      h = g;
      g = f;
      f = e;
      e = d + t1;
      d = c;
      c = b;
      b = a;
      a = t1 + t2;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
  }
}

bool Sha256UsesShaInstructions() {
  // The local static runs cpuid at the first call only, and C++ guards its initialisation when
  // several threads arrive together.
  static const bool has = HasShaInstructions();
  return has;
}

Sha256Blocks FastestSha256Blocks() {
#ifdef PREGAO_SHA_INSTRUCTIONS
  if (Sha256UsesShaInstructions()) return Sha256BlocksShaInstructions;
#endif
  return Sha256BlocksPlain;
}

Sha256Digest::Sha256Digest(Sha256Blocks blocks) : blocks_(blocks) {
  Reset();
}

void Sha256Digest::Reset() {
  std::memcpy(state_, kInitial, sizeof state_);
  pendingSize_ = 0;
  length_ = 0;
}

void Sha256Digest::Add(std::string_view bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t size = bytes.size();
  length_ += size;
  // A block begun earlier must be completed first to keep the byte order. With 60 bytes pending
  // and 10 added, 4 fill the block, which is compressed, and the other 6 become pending.
  if (pendingSize_ > 0) {
    const std::size_t take = std::min(size, sizeof pending_ - pendingSize_);
    std::memcpy(pending_ + pendingSize_, data, take);
    pendingSize_ += take;
    data += take;
    size -= take;
    if (pendingSize_ < sizeof pending_) return;
    blocks_(state_, pending_, 1);
    pendingSize_ = 0;
  }
  const std::size_t whole = size / 64;
  // Whole blocks are compressed straight from the caller's memory, without passing through
  // pending_.
  if (whole > 0) blocks_(state_, data, whole);
  data += whole * 64;
  size -= whole * 64;
  if (size > 0) std::memcpy(pending_, data, size);
  // From here pendingSize_ is below 64, which the padding arithmetic in Finish depends on.
  pendingSize_ = size;
}

std::array<unsigned char, 32> Sha256Digest::Finish() {
  // The bit 1, zeros up to 8 bytes short of a block's end, then the length in bits.
  const std::uint64_t bits = length_ * 8;
  unsigned char tail[72] = {0x80};
  // The count includes the 0x80 byte. With 3 bytes pending it is 53, and 3 + 53 + 8 = 64 fills one
  // block; with 56 pending the length no longer fits, so it is 64 and the padding ends at 128.
  // That largest case sets the 72 bytes of tail.
  const std::size_t zeros = (pendingSize_ < 56 ? 56 : 120) - pendingSize_;
  for (int i = 0; i < 8; ++i)
    tail[zeros + static_cast<std::size_t>(i)] = static_cast<unsigned char>(bits >> (56 - 8 * i));
  // Add raises length_ as well, so bits has to be computed before this call. The padding ends on a
  // block boundary, leaving everything compressed into state_.
  Add(std::string_view(reinterpret_cast<const char*>(tail), zeros + 8));
  std::array<unsigned char, 32> digest{};
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 4; ++j) {
      digest[static_cast<std::size_t>(4 * i + j)] =
          static_cast<unsigned char>(state_[i] >> (24 - 8 * j));
    }
  }
  Reset();
  return digest;
}

std::string Sha256Digest::FinishHex() {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(64);
  for (const unsigned char byte : Finish()) {
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 15]);
  }
  return hex;
}

}  // namespace pregao
