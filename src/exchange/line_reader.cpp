// Reading an exchange file line by line in large chunks: CR dropped, Ctrl-Z ending a line's text or
// the file.
#include "exchange/line_reader.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "exchange/byte_scan.h"
#include "exchange/in_out_error.h"
#include "platform/files.h"

namespace pregao {

namespace {

constexpr char kEndOfText = 26;

// Appends [begin, end) without its CR bytes.
void AppendWithoutCr(std::string& out, const char* begin, const char* end) {
  // Copies whole runs between CRs: "a\rb\r" is appended as "a", then "b".
  while (begin < end) {
    const auto* cr = static_cast<const char*>(std::memchr(begin, '\r', end - begin));
    const char* stop = cr ? cr : end;
    out.append(begin, stop);
    begin = cr ? cr + 1 : end;
  }
}

}  // namespace

ExchangeReader::ExchangeReader(const std::string& fileName, std::size_t chunkSize)
    : chunkSize_(chunkSize == 0 ? kDefaultChunkSize : chunkSize) {
  if (fileName.empty()) throw InOutError(ENOENT);
  // Only a plain file is read: a folder, a pipe or a device is refused like a folder's name.
  file_ = platform::OpenForReading(fileName);
  if (file_ == platform::kNoFile) throw InOutError(errno);
  // The bytes start out uninitialised; only those from pos_ up to len_ hold file data.
  buffer_ = std::make_unique_for_overwrite<char[]>(chunkSize_);
}

ExchangeReader::~ExchangeReader() {
  Close();
}

// Emptying the window and setting endOfFile_ keeps later reads off the closed handle: Eof gives
// true and a read gives an empty line. A second call changes nothing.
void ExchangeReader::Close() {
  if (file_ != platform::kNoFile) platform::Close(file_);
  file_ = platform::kNoFile;
  pos_ = len_ = 0;
  endOfFile_ = true;
}

// Overwrites the buffer from its start, so callers first use up what it holds (pos_ == len_), and
// views into it go stale.
bool ExchangeReader::Fill() {
  if (endOfFile_) return false;
  std::ptrdiff_t n;
  // A signal may interrupt the read before any byte arrives; that is retried, not reported.
  do {
    n = platform::Read(file_, buffer_.get(), chunkSize_);
  } while (n < 0 && errno == EINTR);
  if (n < 0) throw InOutError(errno);
  pos_ = 0;
  len_ = static_cast<std::size_t>(n);
  if (n == 0) endOfFile_ = true;
  bytesRead_ += len_;
  if (progress_ && n > 0) progress_(bytesRead_, size_);
  return n > 0;
}

void ExchangeReader::OnProgress(FileProgress progress) {
  progress_ = std::move(progress);
  // Taken once here, so each report carries the same total even if the file's size changes later.
  size_ = Size();
}

std::uint64_t ExchangeReader::Size() const {
  if (file_ == platform::kNoFile) return 0;
  const std::int64_t size = platform::FileSize(file_);
  return size > 0 ? static_cast<std::uint64_t>(size) : 0;
}

bool ExchangeReader::Eof() {
  // This test may refill the buffer, so a view from ReadLineView must be used up before it.
  if (pos_ == len_ && !Fill()) return true;
  return buffer_[pos_] == kEndOfText;
}

bool ExchangeReader::TakeSimpleLine(std::string_view& line) {
  if (pos_ == len_) return false;
  const char* begin = buffer_.get() + pos_;
  const char* end = buffer_.get() + len_;
  const char* special = detail::FindAnyOf3(begin, end, '\n', '\r', kEndOfText);
  const char* next;
  // No line end in this chunk: pos_ stays put, so ComposeLine starts again from the line's first
  // byte.
  if (special == end) return false;
  if (*special == '\n') {
    next = special + 1;
  } else if (*special == '\r' && end - special >= 2 && special[1] == '\n') {
    next = special + 2;
  } else {
    // Also reached by a CR that is the chunk's last byte, since its LF may open the next chunk.
    return false;
  }
  line = std::string_view(begin, static_cast<std::size_t>(special - begin));
  pos_ = static_cast<std::size_t>(next - buffer_.get());
  return true;
}

void ExchangeReader::ComposeLine(std::string& line) {
  line.clear();
  // Kept across chunks: with "ab", byte 26, "cd" and LF, the line is "ab" even when "cd" arrives
  // in a later chunk.
  bool skipping = false;  // after a byte 26: the rest of the line is not text
  for (;;) {
    // At the end of the file, what was gathered so far is the line, so a last line without LF is
    // kept.
    if (pos_ == len_ && !Fill()) return;
    const char* begin = buffer_.get() + pos_;
    const char* end = buffer_.get() + len_;
    const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', end - begin));
    const char* stop = lf ? lf : end;
    if (!skipping) {
      const auto* eot = static_cast<const char*>(std::memchr(begin, kEndOfText, stop - begin));
      AppendWithoutCr(line, begin, eot ? eot : stop);
      skipping = eot != nullptr;
    }
    if (lf) {
      pos_ = static_cast<std::size_t>(lf + 1 - buffer_.get());
      return;
    }
    pos_ = len_;
  }
}

std::string_view ExchangeReader::ReadLineView(std::string& scratch) {
  std::string_view simple;
  if (TakeSimpleLine(simple)) return simple;
  ComposeLine(scratch);
  return scratch;
}

}  // namespace pregao
