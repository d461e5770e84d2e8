// A digest fed on a thread of its own, the bytes handed over in strings.
#include "app/background_digest.h"

#include <utility>

#include "common/sha256.h"

namespace pregao {

namespace {

class OwnSha256 : public Sha256 {
 public:
  void Add(std::string_view bytes) override { digest_.Add(bytes); }
  std::string Hex() override { return digest_.FinishHex(); }

 private:
  Sha256Digest digest_;
};

}  // namespace

std::unique_ptr<Sha256> NewSha256() {
  return std::make_unique<OwnSha256>();
}

// The thread starts in the body, once the digest and the other members it uses are in place.
BackgroundDigest::BackgroundDigest(std::unique_ptr<Sha256> digest) : digest_(std::move(digest)) {
  thread_ = std::thread([this] { Run(); });
}

BackgroundDigest::~BackgroundDigest() {
  Stop();
}

// Runs twice when Hex was called and the destructor follows: the second time the thread is no
// longer joinable and nothing is joined.
void BackgroundDigest::Stop() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void BackgroundDigest::Take(std::string& bytes) {
  std::string spare;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // A failure also ends the wait.
    changed_.wait(lock, [&] { return inUse_ < kBuffers || failed_; });
    if (failed_) {
      bytes.clear();  // Hex throws the digest's error
      return;
    }
    // Counted here and released in Run only after the add, so the string being added also takes
    // one of the kBuffers places.
    ++inUse_;
    if (!spare_.empty()) {
      spare = std::move(spare_.back());
      spare_.pop_back();
    }
    waiting_.push_back(std::move(bytes));
  }
  changed_.notify_all();
  // Done outside the lock; the caller gets an empty string, usually with the capacity of an
  // earlier one.
  spare.clear();
  bytes = std::move(spare);
}

void BackgroundDigest::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return !waiting_.empty() || ending_; });
    if (waiting_.empty()) return;  // ending, every buffer added
    std::string buffer = std::move(waiting_.front());
    waiting_.pop_front();
    if (!failed_) {
      // Unlocked while hashing, so that Take can queue more bytes meanwhile.
      lock.unlock();
      std::exception_ptr error;
      try {
        digest_->Add(buffer);
      } catch (...) {
        error = std::current_exception();
      }
      lock.lock();
      if (error) {
        failed_ = true;
        error_ = error;
      }
    }
    // Reached after a failure too: strings still waiting are given back without being added.
    spare_.push_back(std::move(buffer));
    --inUse_;
    changed_.notify_all();
  }
}

std::string BackgroundDigest::Hex() {
  Stop();
  // Read without the lock, as Stop has joined the thread.
  if (error_) std::rethrow_exception(error_);
  return digest_->Hex();
}

}  // namespace pregao
