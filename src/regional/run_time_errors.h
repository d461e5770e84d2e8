#pragma once

// The errors every layer throws: Error, ConvertError, and the quoted wording of a conversion error.
#include <stdexcept>
#include <string>
#include <string_view>

namespace pregao {

// Every run-time error of the system: the top-level handler shows what() as it stands.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A text that does not convert to the date or number asked for.
class ConvertError : public Error {
 public:
  using Error::Error;
};

// "'%s' is not a valid date" and its kin: the quoted text followed by the rest of the message.
// A byte 0 in the text is shown as #0: the error box shows what() only up to its first byte 0.
inline std::string QuotedMessage(std::string_view text, std::string_view rest) {
  std::string m;
  m.reserve(text.size() + rest.size() + 3);
  m += '\'';
  for (std::size_t zero; (zero = text.find('\0')) != std::string_view::npos;) {
    m += text.substr(0, zero);
    m += "#0";
    text.remove_prefix(zero + 1);
  }
  m += text;
  m += '\'';
  m += ' ';
  m += rest;
  return m;
}

}  // namespace pregao
