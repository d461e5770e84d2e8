#pragma once

// InOutError, a file that cannot be opened, read, written or closed.
#include <string>

#include "regional/run_time_errors.h"

namespace pregao {

// A file that cannot be opened, read, written or closed. what() is the run time's wording for
// the system error: "File not found", "Access denied", "Disk full", ..., "I/O error %d".
class InOutError : public Error {
 public:
  explicit InOutError(int errorNumber);
  // The same error told in a text of its own (one that adds the file's name, say).
  InOutError(int errorNumber, const std::string& text);
  int ErrorNumber() const { return errorNumber_; }

  static std::string MessageFor(int errorNumber);

 private:
  int errorNumber_;
};

}  // namespace pregao
