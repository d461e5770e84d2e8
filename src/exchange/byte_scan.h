#pragma once

// Finding separator and line-end bytes in a buffer, several bytes at a time.
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pregao::detail {

// The first byte of [begin, end) equal to a, b or c; end when there is none. Sixty-four bytes at
// a time where the processor allows it, then sixteen.
inline const char* FindAnyOf3(const char* begin, const char* end, char a, char b, char c) {
  const char* p = begin;
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi8(a);
  const __m128i vb = _mm_set1_epi8(b);
  const __m128i vc = _mm_set1_epi8(c);
  const auto hits = [&](const char* q) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(x, vb)),
                        _mm_cmpeq_epi8(x, vc));
  };
  const auto mask = [](__m128i h) {
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(h)));
  };
  for (; end - p >= 64; p += 64) {
    const __m128i h0 = hits(p), h1 = hits(p + 16), h2 = hits(p + 32), h3 = hits(p + 48);
    if (mask(_mm_or_si128(_mm_or_si128(h0, h1), _mm_or_si128(h2, h3))) != 0) {
      return p + __builtin_ctzll(mask(h0) | mask(h1) << 16 | mask(h2) << 32 | mask(h3) << 48);
    }
  }
  for (; end - p >= 16; p += 16) {
    const std::uint64_t m = mask(hits(p));
    if (m != 0) return p + __builtin_ctzll(m);
  }
#endif
  for (; p < end; ++p) {
    if (*p == a || *p == b || *p == c) return p;
  }
  return end;
}

// The offsets of the first max bytes equal to sep in [begin, end), in order; gives their count.
// Sixty-four bytes at a time where the processor allows it, then sixteen.
inline std::size_t FindAll(const char* begin, const char* end, char sep, std::size_t* offsets,
                           std::size_t max) {
  std::size_t count = 0;
  if (max == 0) return 0;
  const char* p = begin;
#if defined(__SSE2__)
  const __m128i vs = _mm_set1_epi8(sep);
  const auto hits = [vs](const char* q) {
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)), vs))));
  };
  // Takes the places marked in mask, counted from base; true once max are found.
  const auto take = [&](std::uint64_t mask, const char* base) {
    while (mask != 0) {
      offsets[count++] =
          static_cast<std::size_t>(base - begin) + static_cast<std::size_t>(__builtin_ctzll(mask));
      if (count == max) return true;
      mask &= mask - 1;
    }
    return false;
  };
  for (; end - p >= 64; p += 64) {
    if (take(hits(p) | hits(p + 16) << 16 | hits(p + 32) << 32 | hits(p + 48) << 48, p)) {
      return count;
    }
  }
  for (; end - p >= 16; p += 16) {
    if (take(hits(p), p)) return count;
  }
  if (p < end && end - begin >= 16) {
    // The last bytes: the sixteen that end the range, without those already looked at.
    const char* q = end - 16;
    take(hits(q) & (~std::uint64_t{0} << (p - q)), q);
    return count;
  }
#endif
  for (; p < end && count < max; ++p) {
    if (*p == sep) offsets[count++] = static_cast<std::size_t>(p - begin);
  }
  return count;
}

}  // namespace pregao::detail
