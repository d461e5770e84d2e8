#pragma once

// BackgroundDigest: a digest fed on a thread of its own, so that the work that gives the bytes
// does not wait for it.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace pregao {

// A SHA-256 digest of bytes given in parts.
class Sha256 {
 public:
  virtual ~Sha256() = default;
  virtual void Add(std::string_view bytes) = 0;
  // The digest of every byte added, as 64 small hexadecimal digits.
  virtual std::string Hex() = 0;
};

// Our own SHA-256 (Sha256Digest), on the processor's SHA instructions where it has them.
std::unique_ptr<Sha256> NewSha256();

// Take hands the caller's string to the thread, which adds the strings to the digest in order, and
// leaves a spare one in its place; it waits only when kBuffers strings are still waiting to be
// added.
// Hex waits for the thread to add every byte given and gives the digest; an error the digest threw
// on its thread is thrown there. Ended without Hex (by an error of the work giving the bytes), the
// thread stops and its digest is dropped.
class BackgroundDigest {
 public:
  // How many strings may wait for the thread at once: enough for the thread to catch up when it
  // had to wait for the processor.
  static constexpr std::size_t kBuffers = 16;

  explicit BackgroundDigest(std::unique_ptr<Sha256> digest);
  ~BackgroundDigest();
  BackgroundDigest(const BackgroundDigest&) = delete;
  BackgroundDigest& operator=(const BackgroundDigest&) = delete;

  // Takes the bytes; bytes is then an empty string (of some capacity) of the digest's.
  void Take(std::string& bytes);
  // Once: the digest of every byte added, as the digest's Hex gives it.
  std::string Hex();

 private:
  void Run();
  void Stop();

  std::unique_ptr<Sha256> digest_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> waiting_;  // taken, not yet added, in order
  std::vector<std::string> spare_;   // added, given back for the next bytes
  std::size_t inUse_ = 0;            // strings waiting or being added
  bool ending_ = false;              // no more bytes come
  bool failed_ = false;              // the digest threw: the thread adds nothing more
  std::exception_ptr error_;
  std::thread thread_;
};

}  // namespace pregao
