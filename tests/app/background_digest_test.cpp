#include "app/background_digest.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "common/sha256.h"

namespace pregao {
namespace {

// The real digest, its additions counted; throws at the addition numbered failAt (from 1).
class Digest : public Sha256 {
 public:
  explicit Digest(int failAt = 0) : failAt_(failAt) {}
  void Add(std::string_view bytes) override {
    if (++added_ == failAt_) throw std::runtime_error("digest failed");
    digest_.Add(bytes);
  }
  std::string Hex() override { return digest_.FinishHex(); }

 private:
  int failAt_;
  int added_ = 0;
  Sha256Digest digest_;
};

std::string Bytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131) >> 3);
  return bytes;
}

// Parts of every size, many more than the strings that may wait, the empty one too: the digest of
// the whole, in order, though the caller fills the string it is given back at once.
TEST(BackgroundDigestTest, GivesTheDigestOfTheWholeInOrder) {
  const std::string bytes = Bytes(300000);
  Sha256Digest whole;
  whole.Add(bytes);
  const std::string expected = whole.FinishHex();
  for (const std::size_t part :
       {std::size_t{1}, std::size_t{63}, std::size_t{4096}, std::size_t{65536}, bytes.size()}) {
    SCOPED_TRACE(part);
    BackgroundDigest digest(std::make_unique<Digest>());
    std::string chunk;
    digest.Take(chunk);
    for (std::size_t at = 0; at < bytes.size(); at += part) {
      EXPECT_EQ(chunk, "");
      chunk.append(bytes, at, part);
      digest.Take(chunk);
      chunk.assign(part, 'x');
      chunk.clear();
    }
    EXPECT_EQ(digest.Hex(), expected);
  }
}

// An error of the digest on its thread comes out of Hex; the parts given after it are taken
// without waiting for a thread that adds nothing more.
TEST(BackgroundDigestTest, AnErrorOfTheDigestComesOutOfHex) {
  for (const int failAt : {1, 3, 50}) {
    SCOPED_TRACE(failAt);
    BackgroundDigest digest(std::make_unique<Digest>(failAt));
    std::string chunk;
    for (int i = 0; i < 100; ++i) {
      chunk = "some bytes";
      digest.Take(chunk);
    }
    try {
      digest.Hex();
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "digest failed");
    }
  }
}

// Work that fails before its digest is asked for drops it: the thread ends with the object.
TEST(BackgroundDigestTest, EndsWithoutHex) {
  const std::string bytes = Bytes(100000);
  for (int i = 0; i < 20; ++i) {
    BackgroundDigest digest(std::make_unique<Digest>());
    std::string chunk;
    for (int j = 0; j < i; ++j) {
      chunk = bytes;
      digest.Take(chunk);
    }
  }
}

}  // namespace
}  // namespace pregao
