/*
 * Checks SHA-256 digests against published values, and the fastest block function against the
 * plain one. Digest() runs a whole text through a Sha256Digest built on the given block function,
 * so the same input can be compared between the two; Noise() supplies repeatable input. One test
 * also calls the block functions directly on raw state words, without any padding.
 */
#include "common/sha256.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace pregao {
namespace {

std::string Digest(Sha256Blocks blocks, std::string_view bytes) {
  Sha256Digest digest(blocks);
  digest.Add(bytes);
  return digest.FinishHex();
}

// Bytes that look random, the same on every run.
std::string Noise(std::size_t size, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

TEST(Sha256Test, KnownDigestsOnBothPaths) {
  const struct {
    std::string bytes;
    const char* hex;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Sha256Blocks blocks : {Sha256BlocksPlain, FastestSha256Blocks()}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.bytes.size());
      EXPECT_EQ(Digest(blocks, c.bytes), c.hex);
    }
  }
}

// The fast path gives the plain path's digest for every length around the block and padding
// boundaries and beyond, and the same compressed state from any state.
TEST(Sha256Test, FastPathAgreesWithThePlainOne) {
  RecordProperty("sha_instructions", Sha256UsesShaInstructions() ? "yes" : "no");
  const std::string bytes = Noise(5000, 1);
  // Lengths 0 to 300 are taken one by one, which covers 55 and 56 bytes, where the padding and the
  // 8-byte length stop fitting in one block, and 63 to 65; from there steps of 97 reach 4956.
  for (std::size_t size = 0; size <= bytes.size(); size += size < 300 ? 1 : 97) {
    SCOPED_TRACE(size);
    const std::string_view part(bytes.data(), size);
    EXPECT_EQ(Digest(FastestSha256Blocks(), part), Digest(Sha256BlocksPlain, part));
  }
  for (std::uint32_t seed = 0; seed < 20; ++seed) {
    const std::string words = Noise(32, 100 + seed);
    std::uint32_t plain[8], fast[8];
    for (int i = 0; i < 8; ++i) {
      // Each state word is put together from four bytes, highest first. The casts to unsigned char
      // keep a byte such as 0xE0 from being sign-extended and setting the bits above it.
      plain[i] = static_cast<std::uint32_t>(static_cast<unsigned char>(words[4 * i])) << 24 |
                 static_cast<std::uint32_t>(static_cast<unsigned char>(words[4 * i + 1])) << 16 |
                 static_cast<std::uint32_t>(static_cast<unsigned char>(words[4 * i + 2])) << 8 |
                 static_cast<unsigned char>(words[4 * i + 3]);
      fast[i] = plain[i];
    }
    const std::string blocks = Noise(64 * 3, 200 + seed);
    const auto* data = reinterpret_cast<const unsigned char*>(blocks.data());
    Sha256BlocksPlain(plain, data, 3);
    FastestSha256Blocks()(fast, data, 3);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(fast[i], plain[i]) << "seed " << seed << " word " << i;
  }
}

// Bytes given in parts of any sizes give the digest of the whole; a finished digest starts again.
TEST(Sha256Test, PartsGiveTheDigestOfTheWhole) {
  const std::string bytes = Noise(3000, 7);
  const std::string whole = Digest(FastestSha256Blocks(), bytes);
  std::mt19937 random(3);
  for (int run = 0; run < 50; ++run) {
    Sha256Digest digest;
    for (std::size_t at = 0; at < bytes.size();) {
      // A size can be 0, so empty parts are added too; the minimum stops the last part at the end,
      // so the parts add up to exactly 3000 bytes.
      const std::size_t size = std::min<std::size_t>(random() % 150, bytes.size() - at);
      digest.Add(std::string_view(bytes).substr(at, size));
      at += size;
    }
    EXPECT_EQ(digest.FinishHex(), whole);
    // No reset is called in between: were state of the first digest left over, abc would not give
    // its standard value.
    digest.Add("abc");
    EXPECT_EQ(digest.FinishHex(),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  }
}

}  // namespace
}  // namespace pregao
