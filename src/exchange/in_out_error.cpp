// The run time's wording for the system's file errors.
#include "exchange/in_out_error.h"

#include <cerrno>

namespace pregao {

// The number is kept beside the text because several errors share one wording: EACCES and EROFS
// both read "Access denied", and only ErrorNumber() tells them apart.
InOutError::InOutError(int errorNumber)
    : Error(MessageFor(errorNumber)), errorNumber_(errorNumber) {}

InOutError::InOutError(int errorNumber, const std::string& text)
    : Error(text), errorNumber_(errorNumber) {}

std::string InOutError::MessageFor(int errorNumber) {
  switch (errorNumber) {
    case ENOENT:
      return "File not found";
    case EACCES:
    case EPERM:
    case EROFS:
      return "Access denied";
    case ENOSPC:
      return "Disk full";
    case ENOTDIR:
      return "Path not found";
    case EISDIR:
    case ENAMETOOLONG:
    case EINVAL:
      return "Invalid filename";
    case EMFILE:
    case ENFILE:
      return "Too many open files";
    default:
      // An error without a wording of its own shows its number: EIO, 5 on Linux, gives "I/O error
      // 5".
      return "I/O error " + std::to_string(errorNumber);
  }
}

}  // namespace pregao
